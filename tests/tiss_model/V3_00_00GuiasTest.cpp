/*
 * Five check functions compare a bound 3.00.00 message with literal values, each starting with
 * CheckHeader and its own batch number. V3_00_00Checks wraps them in one table, the way out of the
 * unnamed namespace, while the prefix test calls CheckConsulta directly. The other tests edit
 * fixture text before binding it, using Element to cut out the piece to move or replace, and then
 * read the model. The reads rely on absent elements still giving usable objects whose HasNode is
 * false, so long getter chains need no null checks.
 */
#include <gtest/gtest.h>

#include <string>

#include "MessageVersions.h"
#include "V3_00_00TestSupport.h"

// The expectations of the 3.00.00 fixtures, which MessageGuiasTest.cpp runs with the other
// versions', and what only this version's tests show: prefixes, the order of the guides, empty
// guides and the operator's message.
using namespace v3_00_00_test;
using vexa::xml::TDate;
using vexa::xml::TTime;

namespace {

// ---- expected values of the five fixtures, read through the model interfaces ----

void CheckHeader(const TBoundFile& file, const std::string& numeroLote) {
  // These are expectations, not assertions, so one wrong header value is reported and the rest of
  // the header, and then the caller's guide checks, still run.
  EXPECT_EQ(file.Mensagem->Versao(), "3.00.00");
  EXPECT_EQ(file.Mensagem->TipoArquivo(), vexa::tiss::taMensagemTISS);
  EXPECT_EQ(file.Mensagem->TipoTransacao(), vexa::tiss::tmEnvioLoteGuias);

  const auto cabecalho = file.Mensagem->Cabecalho();
  const auto transacao = cabecalho->IdentificacaoTransacao();
  EXPECT_EQ(transacao->TipoTransacao().Value(), "ENVIO_LOTE_GUIAS");
  EXPECT_EQ(transacao->SequencialTransacao().Value(), "1001");
  // The transaction's date and time are compared as plain strings, whereas the guides' dates pass
  // through Text first because their getters return a typed value.
  EXPECT_EQ(transacao->DataRegistroTransacao().Value(), "2014-03-10");
  EXPECT_EQ(transacao->HoraRegistroTransacao().Value(), "09:15:00");
  EXPECT_EQ(cabecalho->Origem()->IdentificacaoPrestador()->CodigoPrestadorNaOperadora().Value(),
            "PREST0001");
  // Only the provider's code at the operator identifies the origin. The alternatives that the file
  // leaves out must report no node rather than an empty value, and the destination is checked the
  // other way round: ANS register present, provider absent.
  EXPECT_FALSE(cabecalho->Origem()->IdentificacaoPrestador()->CNPJ().HasNode());
  EXPECT_FALSE(cabecalho->Origem()->RegistroANS().HasNode());
  EXPECT_EQ(cabecalho->Destino()->RegistroANS().Value(), "123456");
  EXPECT_FALSE(cabecalho->Destino()->IdentificacaoPrestador()->HasNode());
  EXPECT_EQ(cabecalho->Versao().Value(), "3.00.00");

  // The opposite direction's body is absent, yet its getter still gives an object that can be
  // asked for HasNode.
  EXPECT_FALSE(file.Mensagem->OperadoraParaPrestador()->HasNode());
  // The batch number is the one header value that differs between the fixtures, running from 501
  // to 505, so a check run on the wrong fixture fails here. Every fixture holds exactly one guide.
  EXPECT_EQ(file.Lote()->NumeroLote().Value(), numeroLote);
  EXPECT_EQ(file.Lote()->QtdGuias(), 1);
  // The hash can be read through the epilogue and directly from the message, and both ways must
  // give the same text.
  EXPECT_EQ(file.Mensagem->Epilogo()->Hash().Value(), "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(file.Mensagem->Hash().Value(), "0123456789abcdef0123456789abcdef");
}

void CheckConsulta(const TBoundFile& file) {
  CheckHeader(file, "501");
  // ASSERT_EQ leaves this function at once when the count is wrong, so GetItem(0) is not reached
  // on an empty list. It ends only the check and not the test that called it, which is also why
  // the check functions have to return void.
  ASSERT_EQ(file.Guias()->GuiasConsulta()->Count(), 1);
  const auto guia = file.Guias()->GuiasConsulta()->GetItem(0);
  EXPECT_EQ(guia->TipoGuia(), vexa::tiss::tgConsulta);
  EXPECT_EQ(guia->NumeroGuia(), "C-0001");
  // A consultation has a single procedure, so the guide's total equals that procedure's
  // ValorProcedimento, 120.50, checked further down.
  EXPECT_DOUBLE_EQ(guia->ValorTotalGuia(), 120.50);

  EXPECT_EQ(guia->Cabecalho()->RegistroAns().Value(), "123456");
  EXPECT_EQ(guia->Cabecalho()->NumeroGuiaPrestador().Value(), "C-0001");
  // The operator's number is read from the guide, not from its header, which carries the
  // provider's number C-0001.
  EXPECT_EQ(guia->NumeroGuiaOperadora().Value(), "OP-77");

  const auto beneficiario = guia->DadosBeneficiario();
  EXPECT_EQ(beneficiario->NumeroCarteira().Value(), "000111222");
  EXPECT_EQ(beneficiario->AtendimentoRN().Value(), "N");
  // The accented name is compared byte for byte, so this literal has to be stored in the same
  // encoding as the strings the model returns.
  EXPECT_EQ(beneficiario->NomeBeneficiario().Value(), "Maria da Conceição");
  EXPECT_EQ(beneficiario->NumeroCNS().Value(), "898001234567890");

  const auto contratado = guia->ContratadoExecutante();
  // The contractor is identified by one of three alternatives. Here it is the CNPJ, so CPF and
  // operator code must have no node; the other guides' checks cover the remaining choices.
  EXPECT_EQ(contratado->Cnpj().Value(), "11222333000181");
  EXPECT_FALSE(contratado->Cpf().HasNode());
  EXPECT_FALSE(contratado->CodigoPrestadorNaOperadora().HasNode());
  EXPECT_EQ(contratado->Nome().Value(), "Clinica Boa Saude");
  EXPECT_EQ(contratado->CNES().Value(), "1234567");

  const auto profissional = guia->ProfissionalExecutante();
  EXPECT_EQ(profissional->Nome().Value(), "Dr. Paulo Lima");
  EXPECT_EQ(profissional->Conselho().Value(), "6");
  EXPECT_EQ(profissional->NumeroConselho().Value(), "54321");
  EXPECT_EQ(profissional->UF().Value(), "35");
  EXPECT_EQ(profissional->CBOS().Value(), "225125");

  EXPECT_EQ(guia->IndicacaoAcidente().Value(), "9");
  const auto atendimento = guia->DadosAtendimento();
  EXPECT_EQ(Text(atendimento->DataAtendimento().Value()), "2014-03-05");
  EXPECT_EQ(atendimento->TipoConsulta().Value(), "1");
  EXPECT_EQ(atendimento->Procedimento()->CodigoTabela().Value(), "22");
  EXPECT_EQ(atendimento->Procedimento()->CodigoProcedimento().Value(), "10101012");
  EXPECT_DOUBLE_EQ(atendimento->Procedimento()->ValorProcedimento().Value(), 120.50);
  EXPECT_EQ(guia->Observacao().Value(), "Retorno em 30 dias");
}

void CheckSpSadt(const TBoundFile& file) {
  CheckHeader(file, "502");
  ASSERT_EQ(file.Guias()->GuiasSpSadt()->Count(), 1);
  const auto guia = file.Guias()->GuiasSpSadt()->GetItem(0);
  EXPECT_EQ(guia->TipoGuia(), vexa::tiss::tgSPSADT);
  EXPECT_EQ(guia->NumeroGuia(), "S-0002");
  // The total is made of the procedures' 50.25, the materials' 4.25 and the medicines' 8.70, which
  // gives 63.20. A change to one of these amounts in the fixture must be carried through to the
  // guide's own totals below.
  EXPECT_DOUBLE_EQ(guia->ValorTotalGuia(), 63.20);

  EXPECT_EQ(guia->Cabecalho()->NumeroGuiaPrestador().Value(), "S-0002");
  // This guide refers to a principal guide, S-0001, whose number differs from its own in the last
  // digit only, so a mix-up of the two getters shows.
  EXPECT_EQ(guia->Cabecalho()->GuiaPrincipal().Value(), "S-0001");

  const auto autorizacao = guia->DadosAutorizacao();
  EXPECT_EQ(autorizacao->NumeroGuiaOperadora().Value(), "OP-88");
  // The authorisation date and the password's expiry date differ, so a getter that reads its
  // neighbour's element fails.
  EXPECT_EQ(Text(autorizacao->DataAutorizacao().Value()), "2014-03-01");
  EXPECT_EQ(autorizacao->Senha().Value(), "SENHA-9");
  EXPECT_EQ(Text(autorizacao->DataValidadeSenha().Value()), "2014-04-01");

  EXPECT_EQ(guia->DadosBeneficiario()->AtendimentoRN().Value(), "S");
  EXPECT_FALSE(guia->DadosBeneficiario()->NumeroCNS().HasNode());

  const auto solicitante = guia->DadosSolicitante();
  // The requester is identified by CPF, the second of the alternatives for a contractor.
  EXPECT_EQ(solicitante->ContratadoSolicitante()->Cpf().Value(), "12345678909");
  EXPECT_EQ(solicitante->ContratadoSolicitante()->Nome().Value(), "Dra. Ana Reis");
  EXPECT_EQ(solicitante->ProfissionalSolicitante()->UF().Value(), "33");

  const auto solicitacao = guia->DadosSolicitacao();
  EXPECT_EQ(Text(solicitacao->DataSolicitacao().Value()), "2014-02-28");
  EXPECT_EQ(solicitacao->CaraterAtendimento().Value(), "1");
  EXPECT_EQ(solicitacao->IndicacaoClinica().Value(), "Dor lombar");

  // The executant's code and name stand in dadosExecutante itself.
  const auto executante = guia->DadosExecutante();
  const auto contratado = executante->ContratadoExecutante();
  // No group element backs this object, so HasNode is false although its code and name can be
  // read. A second call must return an equal pointer, which means callers may fetch it again
  // instead of keeping it.
  EXPECT_FALSE(contratado->HasNode());
  EXPECT_EQ(contratado, executante->ContratadoExecutante());
  EXPECT_EQ(contratado->CodigoPrestadorNaOperadora().Value(), "EXEC-42");
  EXPECT_EQ(contratado->Nome().Value(), "Laboratorio Central");
  EXPECT_EQ(executante->CNES().Value(), "7654321");

  const auto atendimento = guia->DadosAtendimento();
  EXPECT_EQ(atendimento->TipoAtendimento().Value(), "05");
  EXPECT_EQ(atendimento->IndicacaoAcidente().Value(), "0");
  EXPECT_EQ(atendimento->TipoConsulta().Value(), "2");
  EXPECT_EQ(atendimento->MotivoEncerramento().Value(), "41");

  const auto procedimentos = guia->ProcedimentosExecutados();
  // Both procedures must be there before they are read by index. The first is worth 20 of the
  // 50.25, so the total cannot come from the first entry alone.
  ASSERT_EQ(procedimentos->Count(), 2);
  EXPECT_DOUBLE_EQ(procedimentos->TotalProcedimentos(), 50.25);
  const auto primeiro = procedimentos->GetProcedimento(0);
  EXPECT_EQ(Text(primeiro->DataExecucao().Value()), "2014-03-02");
  EXPECT_EQ(primeiro->HoraInicial().Value(), "08:00:00");
  EXPECT_EQ(primeiro->HoraFinal().Value(), "08:30:00");
  EXPECT_EQ(primeiro->Procedimento()->CodigoProcedimento().Value(), "40301010");
  EXPECT_EQ(primeiro->Procedimento()->DescricaoProcedimento().Value(), "Hemograma");
  // Quantity 2 at a unit value of 10 with a factor of 1 gives the total of 20 checked below.
  EXPECT_DOUBLE_EQ(primeiro->QuantidadeExecutada().Value(), 2);
  EXPECT_EQ(primeiro->ViaAcesso().Value(), "1");
  EXPECT_EQ(primeiro->TecnicaUtilizada().Value(), "1");
  EXPECT_DOUBLE_EQ(primeiro->ReducaoAcrescimo().Value(), 1);
  EXPECT_DOUBLE_EQ(primeiro->ValorUnitario().Value(), 10);
  EXPECT_DOUBLE_EQ(primeiro->ValorTotal().Value(), 20);
  ASSERT_EQ(primeiro->Equipe()->Count(), 1);
  const auto membro = primeiro->Equipe()->GetItem(0);
  EXPECT_EQ(membro->GrauParticipacao().Value(), "12");
  // A team member is identified by CPF or by the operator's code. This one has the CPF, so the
  // code must have no node.
  EXPECT_EQ(membro->CodigoProfissional()->CpfContratado().Value(), "98765432100");
  EXPECT_FALSE(membro->CodigoProfissional()->CodigoPrestadorNaOperadora().HasNode());
  EXPECT_EQ(membro->NomeProfissional().Value(), "Carlos Dias");
  EXPECT_EQ(membro->Conselho().Value(), "6");
  EXPECT_EQ(membro->NumeroConselho().Value(), "22222");
  EXPECT_EQ(membro->UF().Value(), "35");
  EXPECT_EQ(membro->CBOS().Value(), "225125");
  // A procedure without a team gives an empty list that can still be counted, not a null pointer.
  EXPECT_EQ(procedimentos->GetProcedimento(1)->Equipe()->Count(), 0);

  const auto despesas = guia->OutrasDespesas();
  ASSERT_EQ(despesas->Count(), 3);
  // The totals are kept apart by kind of expense. The first expense is worth 7.50, less than the
  // 8.70 for medicines, so more than one entry counts towards that kind, and a kind without
  // entries, such as the daily rates, gives 0.
  EXPECT_DOUBLE_EQ(despesas->TotalMedicamentos(), 8.70);
  EXPECT_DOUBLE_EQ(despesas->TotalMateriais(), 4.25);
  EXPECT_DOUBLE_EQ(despesas->TotalDiarias(), 0);
  const auto medicamento = despesas->GetDespesa(0);
  EXPECT_EQ(medicamento->CodigoDespesa().Value(), "02");
  const auto servico = medicamento->DespesaExecutada();
  EXPECT_EQ(Text(servico->DataExecucao().Value()), "2014-03-02");
  EXPECT_EQ(servico->HoraInicial().Value(), "08:00:00");
  EXPECT_EQ(servico->HoraFinal().Value(), "09:00:00");
  EXPECT_EQ(servico->CodigoTabela().Value(), "20");
  EXPECT_EQ(servico->CodigoProcedimento().Value(), "90000001");
  // Quantity 3 at 2.50 with a factor of 1 gives the 7.50 expected as this expense's total.
  EXPECT_DOUBLE_EQ(servico->QuantidadeExecutada().Value(), 3);
  EXPECT_EQ(servico->UnidadeMedida().Value(), "001");
  EXPECT_DOUBLE_EQ(servico->ReducaoAcrescimo().Value(), 1);
  EXPECT_DOUBLE_EQ(servico->ValorUnitario().Value(), 2.50);
  EXPECT_DOUBLE_EQ(servico->ValorTotal().Value(), 7.50);
  EXPECT_EQ(servico->DescricaoProcedimento().Value(), "Dipirona");
  EXPECT_EQ(servico->RegistroANVISA().Value(), "100000001");
  const auto material = despesas->GetDespesa(1)->DespesaExecutada();
  // The manufacturer's reference and the operating authorisation are checked on the material, the
  // second expense, while the ANVISA register is checked on the medicine.
  EXPECT_EQ(material->CodigoReferenciaFabricante().Value(), "REF-9");
  EXPECT_EQ(material->AutorizacaoFuncionamento().Value(), "AF-1");

  EXPECT_EQ(guia->Observacao().Value(), "Exames de rotina");
  const auto total = guia->ValorTotal();
  // The guide's own totals group has to agree with the sums taken from the lists above: 50.25 for
  // procedures, 4.25 for materials and 8.70 for medicines.
  EXPECT_DOUBLE_EQ(total->ValorProcedimentos().Value(), 50.25);
  EXPECT_DOUBLE_EQ(total->ValorDiarias().Value(), 0);
  EXPECT_DOUBLE_EQ(total->ValorTaxasAlugueis().Value(), 0);
  EXPECT_DOUBLE_EQ(total->ValorMateriais().Value(), 4.25);
  EXPECT_DOUBLE_EQ(total->ValorMedicamentos().Value(), 8.70);
  EXPECT_DOUBLE_EQ(total->ValorOPME().Value(), 0);
  EXPECT_DOUBLE_EQ(total->ValorGasesMedicinais().Value(), 0);
  EXPECT_DOUBLE_EQ(total->ValorTotalGeral().Value(), 63.20);
}

void CheckResumoInternacao(const TBoundFile& file) {
  CheckHeader(file, "503");
  ASSERT_EQ(file.Guias()->GuiasResumoInternacao()->Count(), 1);
  const auto guia = file.Guias()->GuiasResumoInternacao()->GetItem(0);
  EXPECT_EQ(guia->TipoGuia(), vexa::tiss::tgResumoInternacao);
  EXPECT_EQ(guia->NumeroGuia(), "R-0003");
  // The total is 900 for the procedure, 400 for daily rates, 35.50 for fees and rentals, 1250 for
  // OPME and 12.30 for gases, together 2597.80.
  EXPECT_DOUBLE_EQ(guia->ValorTotalGuia(), 2597.80);

  EXPECT_EQ(guia->NumeroGuiaSolicitacaoInternacao().Value(), "SI-10");
  EXPECT_EQ(guia->DadosAutorizacao()->Senha().Value(), "S-123");
  EXPECT_EQ(guia->DadosBeneficiario()->NomeBeneficiario().Value(), "Pedro Alves");

  // The hospitalisation summary's executant has its own contratadoExecutante group.
  const auto executante = guia->DadosExecutante();
  EXPECT_TRUE(executante->ContratadoExecutante()->HasNode());
  EXPECT_EQ(executante->ContratadoExecutante()->CodigoPrestadorNaOperadora().Value(), "HOSP-1");
  EXPECT_EQ(executante->ContratadoExecutante()->Nome().Value(), "Hospital Santa Luzia");
  EXPECT_EQ(executante->CNES().Value(), "2223334");

  const auto internacao = guia->DadosInternacao();
  EXPECT_EQ(internacao->CaraterAtendimento().Value(), "2");
  EXPECT_EQ(internacao->TipoFaturamento().Value(), "4");
  // Start and end of the billing period are four separate values, date and time apart. The end
  // time has 30 seconds, so a reader that drops the seconds fails here.
  EXPECT_EQ(Text(internacao->DataInicioFaturamento().Value()), "2014-02-21");
  EXPECT_EQ(Text(internacao->HoraInicioFaturamento().Value()), "10:30:00");
  EXPECT_EQ(Text(internacao->DataFinalFaturamento().Value()), "2014-02-25");
  EXPECT_EQ(Text(internacao->HoraFinalFaturamento().Value()), "16:45:30");
  EXPECT_EQ(internacao->TipoInternacao().Value(), "1");
  EXPECT_EQ(internacao->RegimeInternacao().Value(), "1");
  const auto declaracoes = internacao->Declaracoes();
  // The two declarations use different fields: the first is a birth with no death number, the
  // second carries the death's diagnosis and number. An optional field missing in one entry must
  // not be filled from the other.
  ASSERT_EQ(declaracoes->Count(), 2);
  EXPECT_EQ(declaracoes->GetItem(0)->DeclaracaoNascido().Value(), "12345678901");
  EXPECT_FALSE(declaracoes->GetItem(0)->DeclaracaoObito().HasNode());
  EXPECT_EQ(declaracoes->GetItem(1)->DiagnosticoObito().Value(), "I219");
  EXPECT_EQ(declaracoes->GetItem(1)->DeclaracaoObito().Value(), "10987654321");
  EXPECT_EQ(declaracoes->GetItem(1)->IndicadorDORN().Value(), "S");

  const auto saida = guia->DadosSaidaInternacao();
  ASSERT_EQ(saida->Diagnosticos()->Count(), 2);
  // This list returns values directly, hence the dot after GetItem, where the other lists return
  // pointers to interfaces. The diagnoses keep the order of these expectations.
  EXPECT_EQ(saida->Diagnosticos()->GetItem(0).Value(), "J180");
  EXPECT_EQ(saida->Diagnosticos()->GetItem(1).Value(), "E119");
  EXPECT_EQ(saida->IndicadorAcidente().Value(), "2");
  EXPECT_EQ(saida->MotivoEncerramento().Value(), "12");

  // The team is in identEquipe, one level down in identificacaoEquipe.
  const auto procedimentos = guia->ProcedimentosExecutados();
  ASSERT_EQ(procedimentos->Count(), 1);
  EXPECT_DOUBLE_EQ(procedimentos->TotalProcedimentos(), 900);
  const auto procedimento = procedimentos->GetProcedimento(0);
  EXPECT_EQ(procedimento->Procedimento()->DescricaoProcedimento().Value(), "Colecistectomia");
  EXPECT_EQ(procedimento->TecnicaUtilizada().Value(), "2");
  const auto equipe = procedimento->Equipe();
  // Two members cover both ways of identifying a professional inside the nested element: the first
  // has the operator's code, the second a CPF.
  ASSERT_EQ(equipe->Count(), 2);
  EXPECT_EQ(equipe->GetItem(0)->GrauParticipacao().Value(), "00");
  EXPECT_EQ(equipe->GetItem(0)->CodigoProfissional()->CodigoPrestadorNaOperadora().Value(),
            "MED-7");
  EXPECT_EQ(equipe->GetItem(0)->NomeProfissional().Value(), "Rita Nunes");
  EXPECT_EQ(equipe->GetItem(0)->Conselho().Value(), "6");
  EXPECT_EQ(equipe->GetItem(0)->NumeroConselho().Value(), "33333");
  EXPECT_EQ(equipe->GetItem(0)->UF().Value(), "31");
  EXPECT_EQ(equipe->GetItem(1)->CodigoProfissional()->CpfContratado().Value(), "11122233344");
  EXPECT_EQ(equipe->GetItem(1)->CBOS().Value(), "225125");

  const auto total = guia->ValorTotal();
  EXPECT_DOUBLE_EQ(total->ValorDiarias().Value(), 400);
  EXPECT_DOUBLE_EQ(total->ValorTaxasAlugueis().Value(), 35.50);
  EXPECT_DOUBLE_EQ(total->ValorOPME().Value(), 1250);
  EXPECT_DOUBLE_EQ(total->ValorGasesMedicinais().Value(), 12.30);

  const auto despesas = guia->OutrasDespesas();
  // The four expenses fall under daily rates, fees and rentals, OPME and gases, and each sum must
  // match the value in the totals group above. Materials have no entry here and so give 0.
  ASSERT_EQ(despesas->Count(), 4);
  EXPECT_DOUBLE_EQ(despesas->TotalDiarias(), 400);
  EXPECT_DOUBLE_EQ(despesas->TotalTaxasAlugueis(), 35.50);
  EXPECT_DOUBLE_EQ(despesas->TotalOPME(), 1250);
  EXPECT_DOUBLE_EQ(despesas->TotalGasesMedicinais(), 12.30);
  EXPECT_DOUBLE_EQ(despesas->TotalMateriais(), 0);
  EXPECT_EQ(guia->Observacao().Value(), "Alta melhorado");
}

void CheckHonorarios(const TBoundFile& file) {
  CheckHeader(file, "504");
  ASSERT_EQ(file.Guias()->GuiasHonorarios()->Count(), 1);
  const auto guia = file.Guias()->GuiasHonorarios()->GetItem(0);
  EXPECT_EQ(guia->TipoGuia(), vexa::tiss::tgHonorarios);
  EXPECT_EQ(guia->NumeroGuia(), "H-0004");
  EXPECT_DOUBLE_EQ(guia->ValorTotalGuia(), 650);

  EXPECT_EQ(guia->Cabecalho()->RegistroAns().Value(), "123456");
  EXPECT_EQ(Text(guia->DataEmissaoGuia().Value()), "2014-02-26");
  EXPECT_EQ(guia->GuiaSolicitacaoInternacao().Value(), "SI-10");

  // Authorisation and beneficiary stand directly in the guide.
  const auto autorizacao = guia->DadosAutorizacao();
  // The object has no element of its own and reads its fields from the guide, so HasNode tells
  // nothing about whether the fields are present. Ask the fields themselves, as the missing
  // authorisation date shows.
  EXPECT_FALSE(autorizacao->HasNode());
  EXPECT_EQ(autorizacao, guia->DadosAutorizacao());
  EXPECT_EQ(autorizacao->NumeroGuiaOperadora().Value(), "OP-55");
  EXPECT_EQ(autorizacao->Senha().Value(), "S-456");
  EXPECT_FALSE(autorizacao->DataAutorizacao().HasNode());
  const auto beneficiario = guia->DadosBeneficiario();
  EXPECT_FALSE(beneficiario->HasNode());
  EXPECT_EQ(beneficiario, guia->DadosBeneficiario());
  EXPECT_EQ(beneficiario->NumeroCarteira().Value(), "000777888");
  EXPECT_EQ(beneficiario->NomeBeneficiario().Value(), "Lucia Matos");
  EXPECT_EQ(beneficiario->AtendimentoRN().Value(), "N");
  EXPECT_FALSE(beneficiario->NumeroCNS().HasNode());

  // The location's code is one level down, in codigoContratado; its CNES is written cnes.
  const auto local = guia->LocalContratado();
  // The location is identified by CNPJ and the executant below by the operator's code, so each
  // contractor has to read its own element within the same guide.
  EXPECT_EQ(local->Cnpj().Value(), "99888777000166");
  EXPECT_FALSE(local->CodigoPrestadorNaOperadora().HasNode());
  EXPECT_EQ(local->Nome().Value(), "Hospital Santa Luzia");
  EXPECT_EQ(local->CNES().Value(), "2223334");

  const auto executante = guia->ContratadoExecutante();
  EXPECT_EQ(executante->CodigoPrestadorNaOperadora().Value(), "MED-7");
  EXPECT_EQ(executante->Nome().Value(), "Rita Nunes ME");
  EXPECT_EQ(executante->CNES().Value(), "5556667");

  EXPECT_EQ(Text(guia->DadosInternacao()->DataInicioFaturamento().Value()), "2014-02-21");
  // The end date is called DataFimFaturamento here and DataFinalFaturamento in the hospitalisation
  // summary, and this guide's period is checked without times.
  EXPECT_EQ(Text(guia->DadosInternacao()->DataFimFaturamento().Value()), "2014-02-25");

  const auto procedimentos = guia->ProcedimentosRealizados();
  ASSERT_EQ(procedimentos->Count(), 1);
  // With a single procedure, the list's total, the procedure's value, the guide's total and
  // ValorTotalHonorarios are all 650.
  EXPECT_DOUBLE_EQ(procedimentos->TotalProcedimentos(), 650);
  const auto procedimento = procedimentos->GetProcedimento(0);
  EXPECT_EQ(Text(procedimento->DataExecucao().Value()), "2014-02-22");
  EXPECT_EQ(procedimento->Procedimento()->CodigoProcedimento().Value(), "31003079");
  EXPECT_DOUBLE_EQ(procedimento->ValorTotal().Value(), 650);
  EXPECT_EQ(procedimento->Equipe()->Count(), 0);

  EXPECT_EQ(guia->Observacao().Value(), "Cirurgia eletiva");
  EXPECT_DOUBLE_EQ(guia->ValorTotalHonorarios().Value(), 650);
}

void CheckOdonto(const TBoundFile& file) {
  CheckHeader(file, "505");
  ASSERT_EQ(file.Guias()->GuiasOdonto()->Count(), 1);
  const auto guia = file.Guias()->GuiasOdonto()->GetItem(0);
  EXPECT_EQ(guia->TipoGuia(), vexa::tiss::tgOdonto);
  EXPECT_EQ(guia->NumeroGuia(), "O-0005");
  EXPECT_DOUBLE_EQ(guia->ValorTotalGuia(), 120);

  // The header and the authorisation stand directly in the guide.
  const auto cabecalho = guia->Cabecalho();
  EXPECT_FALSE(cabecalho->HasNode());
  EXPECT_EQ(cabecalho, guia->Cabecalho());
  EXPECT_EQ(cabecalho->RegistroAns().Value(), "123456");
  EXPECT_EQ(cabecalho->NumeroGuiaPrestador().Value(), "O-0005");
  EXPECT_EQ(guia->NumeroGuiaPrincipal().Value(), "O-0001");
  const auto autorizacao = guia->DadosAutorizacao();
  EXPECT_FALSE(autorizacao->HasNode());
  EXPECT_EQ(autorizacao->NumeroGuiaOperadora().Value(), "OP-66");
  EXPECT_EQ(Text(autorizacao->DataAutorizacao().Value()), "2014-03-03");
  EXPECT_EQ(autorizacao->Senha().Value(), "SO-1");
  EXPECT_EQ(Text(autorizacao->DataValidadeSenha().Value()), "2014-05-03");

  // Plan, company, telephone and holder are the guide's own children.
  const auto beneficiario = guia->DadosBeneficiario();
  // Unlike the header and the authorisation, the beneficiary does have its own element, so HasNode
  // is true even though part of its fields come from the guide.
  EXPECT_TRUE(beneficiario->HasNode());
  EXPECT_EQ(beneficiario->NumeroCarteira().Value(), "000999000");
  // The same field is read again through the base interface, to show that code knowing only
  // IDadosBeneficiario gets the same card number as code using the dental beneficiary.
  EXPECT_EQ(static_cast<IDadosBeneficiario&>(*beneficiario).NumeroCarteira().Value(), "000999000");
  EXPECT_EQ(beneficiario->AtendimentoRN().Value(), "N");
  EXPECT_EQ(beneficiario->NomeBeneficiario().Value(), "Bruno Castro");
  EXPECT_EQ(beneficiario->NumeroCNS().Value(), "700000000000001");
  EXPECT_EQ(beneficiario->Plano().Value(), "Plano Sorriso");
  EXPECT_EQ(beneficiario->NomeEmpresa().Value(), "Empresa Exemplo");
  EXPECT_EQ(beneficiario->NumeroTelefone().Value(), "1133334444");
  EXPECT_EQ(beneficiario->NomeTitular().Value(), "Carla Castro");

  const auto profissionais = guia->ProfissionaisResponsaveis();
  EXPECT_EQ(profissionais->NomeProfissionalSolicitante().Value(), "Davi Rocha");
  EXPECT_EQ(profissionais->CroSolicitante().Value(), "CRO-1");
  EXPECT_EQ(profissionais->UfSolicitante().Value(), "35");
  EXPECT_EQ(profissionais->CbosSolicitante().Value(), "223208");
  // Requester, executant and second executant lie side by side in one object. Their names and CRO
  // numbers all differ, so a getter bound to another person's element is caught.
  EXPECT_EQ(profissionais->CodigoProfissionalExecutante().Value(), "ODO-3");
  EXPECT_EQ(profissionais->NomeProfissionalExecutante().Value(), "Eva Lopes");
  EXPECT_EQ(profissionais->CroExecutante().Value(), "CRO-2");
  EXPECT_EQ(profissionais->UfExecutante().Value(), "35");
  EXPECT_EQ(profissionais->CnesExecutante().Value(), "8889990");
  EXPECT_EQ(profissionais->NomeProfissionalExecutante2().Value(), "Fabio Melo");
  EXPECT_EQ(profissionais->CroExecutante2().Value(), "CRO-3");
  EXPECT_EQ(profissionais->UfExecutante2().Value(), "33");
  EXPECT_EQ(profissionais->CbosExecutante2().Value(), "223208");

  const auto procedimentos = guia->ProcedimentosExecutados();
  ASSERT_EQ(procedimentos->Count(), 2);
  const auto restauracao = procedimentos->GetItem(0);
  EXPECT_EQ(restauracao->ProcedimentoSolicitado()->CodigoProcedimento().Value(), "81000065");
  EXPECT_EQ(restauracao->ProcedimentoSolicitado()->DescricaoProcedimento().Value(), "Restauracao");
  // A procedure names either a tooth or a region. This one has tooth 11 and must have no region,
  // while the second procedure has region AS.
  EXPECT_EQ(restauracao->DenteRegiao()->CodigoDente().Value(), "11");
  EXPECT_FALSE(restauracao->DenteRegiao()->CodigoRegiao().HasNode());
  EXPECT_EQ(restauracao->DenteFace().Value(), "OV");
  EXPECT_DOUBLE_EQ(restauracao->QuantidadeProcedimento().Value(), 1);
  EXPECT_DOUBLE_EQ(restauracao->QuantidadeUS().Value(), 2.50);
  EXPECT_DOUBLE_EQ(restauracao->ValorProcedimento().Value(), 80);
  EXPECT_DOUBLE_EQ(restauracao->ValorFanquia().Value(), 10);
  EXPECT_TRUE(restauracao->Autorizado().Value());
  EXPECT_EQ(Text(restauracao->DataRealizacao().Value()), "2014-03-12");
  const auto profilaxia = procedimentos->GetItem(1);
  EXPECT_EQ(profilaxia->DenteRegiao()->CodigoRegiao().Value(), "AS");
  // A procedure that was not authorised stays in the list with the flag false, so code that counts
  // or walks the list has to look at the flag itself.
  EXPECT_FALSE(profilaxia->Autorizado().Value());

  EXPECT_EQ(Text(guia->DataTerminoTratamento().Value()), "2014-03-20");
  EXPECT_EQ(guia->TipoAtendimento().Value(), "1");
  EXPECT_EQ(guia->TipoFaturamento().Value(), "4");
  // The first procedure accounts for 2.50 of these 3.50, for 80 of the 120 and for the whole
  // franchise of 10.
  EXPECT_DOUBLE_EQ(guia->QuantidadeTotalUS().Value(), 3.50);
  EXPECT_DOUBLE_EQ(guia->ValorTotalProc().Value(), 120);
  EXPECT_DOUBLE_EQ(guia->ValorTotalFranquia().Value(), 10);
  EXPECT_EQ(guia->Observacao().Value(), "Tratamento concluido");

  // The clinical situation is read through ct_situacaoInicial and situacaoClinica.
  const auto situacao = guia->SituacaoInicial();
  EXPECT_EQ(situacao->NumeroGuiaAnexo().Value(), "A-1");
  EXPECT_EQ(situacao->NumeroGuiaReferenciada().Value(), "O-0005");
  EXPECT_EQ(situacao->NumeroGuiaOperadora().Value(), "OP-66");
  const auto dentes = situacao->SituacaoClinicaDentes();
  // Each entry pairs a tooth with its condition. Tooth 11 with C and tooth 21 with R differ in
  // both halves, so pairs that are crossed or read twice show up.
  ASSERT_EQ(dentes->Count(), 2);
  EXPECT_EQ(dentes->GetItem(0)->ElementoDentario().Value(), "11");
  EXPECT_EQ(dentes->GetItem(0)->CondicaoClinica().Value(), "C");
  EXPECT_EQ(dentes->GetItem(1)->ElementoDentario().Value(), "21");
  EXPECT_EQ(dentes->GetItem(1)->CondicaoClinica().Value(), "R");
  EXPECT_TRUE(situacao->DoencaoPeriodontal().Value());
  EXPECT_FALSE(situacao->AlteracaoTecidoMole().Value());
  EXPECT_EQ(situacao->Observacao().Value(), "Gengivite leve");
}

// ---- binding without regard to prefixes ----

TEST(V3_00_00Binding, BindsTheSameWithAnotherPrefixOrNone) {
  const std::string text = FixtureText("consulta.xml");
  // Each tag changes only its prefix, so <ans:guiaConsulta> becomes <tiss:guiaConsulta>, and every
  // value that CheckConsulta expects stays as it is.
  const std::string other = vexa::test::ReplacedAll(text, "ans:", "tiss:");
  // The inner replacement strips the prefix from the tags but leaves the declaration, where ans is
  // followed by an equals sign and not a colon. The outer one then turns that declaration into the
  // default namespace.
  const std::string none =
      vexa::test::ReplacedAll(vexa::test::ReplacedAll(text, "ans:", ""), "xmlns:ans=", "xmlns=");
  for (const std::string& variant : {other, none}) {
    // The first 120 characters of the variant are added to every failure in this round, including
    // those raised inside CheckConsulta, which tells the two variants apart.
    SCOPED_TRACE(variant.substr(0, 120));
    CheckConsulta(BindText(variant));
  }
}

// ---- the batch ----

std::string Element(const std::string& text, const std::string& name) {
  // Cuts the first element of that name, both tags included, by plain text search. It finds only
  // opening tags with the ans prefix and no attributes, and stops at the first matching closing
  // tag. For <ans:a>x</ans:a> the start is 0, the end 8 and the closing tag 8 long, giving 16
  // characters. If the name does not occur, substr throws std::out_of_range.
  const auto start = text.find("<ans:" + name + ">");
  const std::string close = "</ans:" + name + ">";
  const auto end = text.find(close, start);
  return text.substr(start, end + close.size() - start);
}

TEST(V3_00_00Binding, GuidesComeInKindOrderWhateverTheirOrderInTheFile) {
  const std::string consulta = Element(FixtureText("consulta.xml"), "guiaConsulta");
  std::string text = FixtureText("spsadt.xml");
  // The position is taken before the text changes and stays valid because the first insertion lies
  // behind it. Inserting at the front first would shift it. The file then holds consultation,
  // SP-SADT, consultation.
  const auto sadt = text.find("<ans:guiaSP-SADT>");
  text.insert(text.find("</ans:guiasTISS>"), consulta);
  text.insert(sadt, consulta);

  const TBoundFile file = BindText(text);
  const auto guias = file.Lote()->Guias();
  // Both copies carry the number C-0001, so a count of three also shows that guides with equal
  // numbers are not merged.
  ASSERT_EQ(guias.size(), 3u);
  EXPECT_EQ(guias[0]->TipoGuia(), vexa::tiss::tgConsulta);
  EXPECT_EQ(guias[1]->TipoGuia(), vexa::tiss::tgConsulta);
  EXPECT_EQ(guias[2]->TipoGuia(), vexa::tiss::tgSPSADT);
  // A batch of mixed kinds reports a single kind, here the consultation, but its total covers all
  // three guides: 304.20.
  EXPECT_EQ(file.Lote()->TipoGuia(), vexa::tiss::tgConsulta);
  EXPECT_DOUBLE_EQ(file.Lote()->ValorTotal(), 120.50 + 120.50 + 63.20);
}

// Guides whose elements are all absent: no number, no total, and nothing is created.
TEST(V3_00_00Binding, EmptyGuidesHaveNoNumberAndNoTotal) {
  std::string text = FixtureText("consulta.xml");
  const std::string consulta = Element(text, "guiaConsulta");
  // One empty element of each of the five kinds takes the consultation's place. They keep the ans
  // prefix, since they stand within the fixture's own tags.
  text.replace(text.find(consulta), consulta.size(),
               "<ans:guiaConsulta/><ans:guiaSP-SADT/><ans:guiaResumoInternacao/>"
               "<ans:guiaHonorarioIndividual/><ans:guiaOdonto/>");
  const TBoundFile file = BindText(text);
  // The text is rendered before the first read and compared again at the end. A getter that
  // created a missing element on access would change it.
  const std::string before = file.Render();

  const auto guias = file.Lote()->Guias();
  ASSERT_EQ(guias.size(), 5u);
  for (const auto& guia : guias) {
    EXPECT_EQ(guia->NumeroGuia(), "");
    EXPECT_EQ(guia->ValorTotalGuia(), 0);
  }
  const auto honorarios = file.Guias()->GuiasHonorarios()->GetItem(0);
  // ValueOrDefault gives an empty string for the missing field. These reads go through objects
  // without an element as well, such as the beneficiary that stands directly in the guide.
  EXPECT_EQ(honorarios->DadosBeneficiario()->NumeroCarteira().ValueOrDefault(), "");
  EXPECT_FALSE(honorarios->LocalContratado()->Cnpj().HasNode());
  const auto sadt = file.Guias()->GuiasSpSadt()->GetItem(0);
  // Two absent levels are crossed before the name is asked for, and neither may be null.
  EXPECT_FALSE(sadt->DadosExecutante()->ContratadoExecutante()->Nome().HasNode());
  EXPECT_EQ(sadt->ProcedimentosExecutados()->Count(), 0);
  EXPECT_EQ(sadt->OutrasDespesas()->TotalDiarias(), 0);
  const auto odonto = file.Guias()->GuiasOdonto()->GetItem(0);
  EXPECT_EQ(odonto->DadosBeneficiario()->Plano().ValueOrDefault(), "");
  EXPECT_EQ(odonto->SituacaoInicial()->SituacaoClinicaDentes()->Count(), 0);
  EXPECT_FALSE(odonto->SituacaoInicial()->DoencaoPeriodontal().HasNode());
  EXPECT_EQ(file.Render(), before);
}

// ---- roots ----

TEST(V3_00_00Binding, AMessageFromTheOperatorBindsWithoutABatch) {
  std::string text = FixtureText("consulta.xml");
  const std::string body = Element(text, "prestadorParaOperadora");
  // Only the body is exchanged, so the message now holds the operator's direction in place of the
  // provider's.
  text.replace(text.find(body), body.size(),
               "<ans:operadoraParaPrestador><ans:recebimentoLote/></ans:operadoraParaPrestador>");
  const TBoundFile file = BindText(text);
  EXPECT_TRUE(file.Mensagem->OperadoraParaPrestador()->HasNode());
  EXPECT_FALSE(file.Mensagem->PrestadorParaOperadora()->HasNode());
  // Lote can still be called when the provider's body is gone, and it then counts no guides.
  EXPECT_EQ(file.Lote()->QtdGuias(), 0);
}

}  // namespace

// The fixtures' expectations, for the table of message versions.
const message_test::TGuiaChecks& message_test::V3_00_00Checks() {
  // The 3.00.00 expectations need no version.
  const auto of = [](void (*check)(const TBoundFile&)) {
    // The function pointer is captured by value, because the wrapper is kept in the table below
    // after the outer lambda's parameter is gone. The version argument is accepted to fit the
    // table and then ignored.
    return [check](const TBoundFile& file, const TMessageVersion&) { check(file); };
  };
  // The table is built once, on the first call, and lives until the program ends, so the returned
  // reference stays valid. The five wrappers share one type, so the compiler does not notice
  // swapped arguments; each check must stay in the position of its kind of guide.
  static const TGuiaChecks checks =
      ChecksOf(of(CheckConsulta), of(CheckSpSadt), of(CheckResumoInternacao), of(CheckHonorarios),
               of(CheckOdonto));
  return checks;
}
