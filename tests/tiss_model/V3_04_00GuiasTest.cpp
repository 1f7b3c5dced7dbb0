/*
 * Holds the expected values of one fixture per guide kind and compares them with what the model
 * interfaces return. Each guide check first runs the common header check with its own batch
 * number, then confirms that there is one guide before reading it, and walks its groups down to
 * single values. Differences between versions go through two helpers that ask the version whether
 * it belongs to the 4.x group, so one body serves both layouts. The accessor at the end gives the
 * set of checks to the code that runs them.
 */
#include <gtest/gtest.h>

#include <string>

#include "MessageVersions.h"

// The expectations of the fixtures of 3.04.00 to 4.01.00, read through the model interfaces:
// one body per guide kind, shared by the six versions (MessageGuiasTest.cpp runs them).
using namespace message_test;

namespace {

// A value that the versions up to 3.05.00 bind and 4.00.00 on no longer have.
void ExpectUntil4(const TMessageVersion& version, const vexa::xml::Node<std::string>& node,
                  const std::string& value) {
  // The absent side checks HasNode alone and does not call Value, which may refuse a slot that has
  // no binding.
  if (version.Tiss4()) {
    EXPECT_FALSE(node.HasNode());
  } else {
    EXPECT_EQ(node.Value(), value);
  }
}

// A value that 4.00.00 on bind and the versions before do not have.
void ExpectFrom4(const TMessageVersion& version, const vexa::xml::Node<std::string>& node,
                 const std::string& value) {
  // The mirror of ExpectUntil4. A swapped helper fails in both groups of versions, since each
  // branch demands the opposite of the other helper.
  if (version.Tiss4()) {
    EXPECT_EQ(node.Value(), value);
  } else {
    EXPECT_FALSE(node.HasNode());
  }
}

// Uses only non-fatal checks, so a wrong header does not keep the calling check from going on to
// the guide. The batch number is a parameter because it differs by fixture, from 3401 to 3405.
void CheckHeader(const TBoundFile& file, const TMessageVersion& version, const std::string& lote) {
  // The version is checked twice: here as the message reports it and below as the header's own
  // value, so the two cannot drift apart unnoticed.
  EXPECT_EQ(file.Mensagem->Versao(), version.Versao);
  EXPECT_EQ(file.Mensagem->TipoArquivo(), vexa::tiss::taMensagemTISS);
  EXPECT_EQ(file.Mensagem->TipoTransacao(), vexa::tiss::tmEnvioLoteGuias);
  const auto cabecalho = file.Mensagem->Cabecalho();
  EXPECT_EQ(cabecalho->Versao().Value(), version.Versao) << "read from Padrao";
  // The same in all five fixtures, unlike the batch number: the SP/SADT file has transaction 3401
  // and batch 3402.
  EXPECT_EQ(cabecalho->IdentificacaoTransacao()->SequencialTransacao().Value(), "3401");
  EXPECT_EQ(cabecalho->IdentificacaoTransacao()->DataRegistroTransacao().Value(), "2019-06-10");
  EXPECT_EQ(cabecalho->Origem()->IdentificacaoPrestador()->CNPJ().Value(), "11222333000181");
  EXPECT_EQ(cabecalho->Destino()->RegistroANS().Value(), "345678");
  EXPECT_EQ(file.Lote()->NumeroLote().Value(), lote);
  // Agrees with the count of one that each guide check asserts on its own list.
  EXPECT_EQ(file.Lote()->QtdGuias(), 1);
  EXPECT_EQ(file.Mensagem->Hash().Value(), "fedcba9876543210fedcba9876543210");
}

// ASSERT returns from the function it stands in, so these checks must return void, and a fatal
// failure skips the rest of that guide only.
void CheckConsulta(const TBoundFile& file, const TMessageVersion& version) {
  CheckHeader(file, version, "3401");
  // Fatal, because the guide is fetched next and everything below dereferences it.
  ASSERT_EQ(file.Guias()->GuiasConsulta()->Count(), 1);
  const auto guia = Consulta(file);
  EXPECT_EQ(guia->TipoGuia(), vexa::tiss::tgConsulta);
  EXPECT_EQ(guia->NumeroGuia(), "C-3401");
  // The consultation has a single procedure, so the guide's total must equal the 120.50 read from
  // that procedure further down.
  EXPECT_DOUBLE_EQ(guia->ValorTotalGuia(), 120.50);
  EXPECT_EQ(guia->Cabecalho()->RegistroAns().Value(), "345678");
  EXPECT_EQ(guia->NumeroGuiaOperadora().Value(), "OP-3401");

  const auto beneficiario = guia->DadosBeneficiario();
  EXPECT_EQ(beneficiario->NumeroCarteira().Value(), "000111222");
  EXPECT_EQ(beneficiario->AtendimentoRN().Value(), "N");
  // The accented letters also test the character conversion: the text must arrive as UTF-8, the
  // encoding of this literal. The other names in these checks are plain ASCII and would not show a
  // slip.
  ExpectUntil4(version, beneficiario->NomeBeneficiario(), "Maria da Conceição");
  ExpectUntil4(version, beneficiario->NumeroCNS(), "898001234567890");

  const auto contratado = guia->ContratadoExecutante();
  // The contractor is identified in one way per fixture, here by CNPJ. The two alternatives must
  // then report no node, so that a caller can tell which one was used.
  EXPECT_EQ(contratado->Cnpj().Value(), "11222333000181");
  EXPECT_FALSE(contratado->Cpf().HasNode());
  EXPECT_FALSE(contratado->CodigoPrestadorNaOperadora().HasNode());
  ExpectUntil4(version, contratado->Nome(), "Clinica Boa Saude");
  EXPECT_EQ(contratado->CNES().Value(), "1234567");

  const auto profissional = guia->ProfissionalExecutante();
  EXPECT_EQ(profissional->Nome().Value(), "Dr. Paulo Lima");
  EXPECT_EQ(profissional->Conselho().Value(), "06");
  EXPECT_EQ(profissional->NumeroConselho().Value(), "54321");
  EXPECT_EQ(profissional->UF().Value(), "35");
  EXPECT_EQ(profissional->CBOS().Value(), "225125");
  EXPECT_EQ(guia->IndicacaoAcidente().Value(), "9");

  const auto atendimento = guia->DadosAtendimento();
  // These three are read from the same group in every version; before 4.00.00 the group is still
  // there and only these slots are empty.
  ExpectFrom4(version, atendimento->CoberturaEspecial(), "02");
  ExpectFrom4(version, atendimento->RegimeAtendimento(), "01");
  ExpectFrom4(version, atendimento->SaudeOcupacional(), "03");
  // Text turns the date into year-month-day, so a failure prints something readable. The header's
  // registration date needs no such step because it is bound as text.
  EXPECT_EQ(Text(atendimento->DataAtendimento().Value()), "2019-06-05");
  EXPECT_EQ(atendimento->TipoConsulta().Value(), "1");
  EXPECT_EQ(atendimento->Procedimento()->CodigoTabela().Value(), "22");
  EXPECT_EQ(atendimento->Procedimento()->CodigoProcedimento().Value(), "10101012");
  EXPECT_DOUBLE_EQ(atendimento->Procedimento()->ValorProcedimento().Value(), 120.50);
  EXPECT_EQ(guia->Observacao().Value(), "Retorno em 30 dias");
}

void CheckSpSadt(const TBoundFile& file, const TMessageVersion& version) {
  CheckHeader(file, version, "3402");
  ASSERT_EQ(file.Guias()->GuiasSpSadt()->Count(), 1);
  const auto guia = SpSadt(file);
  EXPECT_EQ(guia->TipoGuia(), vexa::tiss::tgSPSADT);
  EXPECT_EQ(guia->NumeroGuia(), "S-3402");
  // The sum of the three groups checked at the end: 50.25 for procedures, 4.25 for materials and
  // 7.50 for medicines make 62.00.
  EXPECT_DOUBLE_EQ(guia->ValorTotalGuia(), 62.00);
  // The number of the main guide, S-3400, is different from this guide's own S-3402, so a mix-up
  // of the two would fail.
  EXPECT_EQ(guia->Cabecalho()->GuiaPrincipal().Value(), "S-3400");

  const auto autorizacao = guia->DadosAutorizacao();
  EXPECT_EQ(autorizacao->NumeroGuiaOperadora().Value(), "OP-3402");
  EXPECT_EQ(Text(autorizacao->DataAutorizacao().Value()), "2019-06-01");
  EXPECT_EQ(autorizacao->Senha().Value(), "SENHA-34");
  EXPECT_EQ(Text(autorizacao->DataValidadeSenha().Value()), "2019-07-01");

  const auto beneficiario = guia->DadosBeneficiario();
  EXPECT_EQ(beneficiario->NumeroCarteira().Value(), "000333444");
  ExpectUntil4(version, beneficiario->NomeBeneficiario(), "Joao Souza");
  ExpectUntil4(version, beneficiario->NumeroCNS(), "700000000000002");

  // From 4.00.00 the requester is identified by CNPJ and its name stands beside the group.
  const auto solicitante = guia->DadosSolicitante();
  const auto contratado = solicitante->ContratadoSolicitante();
  // Exactly one of the two identifiers is present in any version: CPF before 4.00.00, CNPJ from
  // then on.
  ExpectUntil4(version, contratado->Cpf(), "12345678909");
  ExpectFrom4(version, contratado->Cnpj(), "44555666000177");
  // The name stays readable in both layouts, so neither helper fits; only the expected text
  // depends on the version.
  EXPECT_EQ(contratado->Nome().Value(), version.Tiss4() ? "Clinica Reis" : "Dra. Ana Reis");
  EXPECT_EQ(solicitante->ProfissionalSolicitante()->Nome().Value(), "Ana Reis");
  EXPECT_EQ(solicitante->ProfissionalSolicitante()->UF().Value(), "33");

  const auto solicitacao = guia->DadosSolicitacao();
  EXPECT_EQ(Text(solicitacao->DataSolicitacao().Value()), "2019-05-30");
  EXPECT_EQ(solicitacao->CaraterAtendimento().Value(), "1");
  EXPECT_EQ(solicitacao->IndicacaoClinica().Value(), "Dor lombar");

  const auto executante = guia->DadosExecutante();
  // Here the contractor has an element of its own, unlike the groups in the fees and dental guides
  // that are read from the guide itself.
  EXPECT_TRUE(executante->ContratadoExecutante()->HasNode());
  EXPECT_EQ(executante->ContratadoExecutante()->CodigoPrestadorNaOperadora().Value(), "EXEC-42");
  ExpectUntil4(version, executante->ContratadoExecutante()->Nome(), "Laboratorio Central");
  // Read from the executing group, beside the contractor and not inside it.
  EXPECT_EQ(executante->CNES().Value(), "7654321");

  const auto atendimento = guia->DadosAtendimento();
  EXPECT_EQ(atendimento->TipoAtendimento().Value(), "04");
  EXPECT_EQ(atendimento->IndicacaoAcidente().Value(), "9");
  EXPECT_EQ(atendimento->TipoConsulta().Value(), "2");
  EXPECT_EQ(atendimento->MotivoEncerramento().Value(), "41");
  ExpectFrom4(version, atendimento->RegimeAtendimento(), "02");
  ExpectFrom4(version, atendimento->SaudeOcupacional(), "01");

  const auto procedimentos = guia->ProcedimentosExecutados();
  // Fatal, because entries 0 and 1 are read below.
  ASSERT_EQ(procedimentos->Count(), 2);
  // Must agree with ValorProcedimentos in the totals group below. The first procedure accounts for
  // 20 of the 50.25.
  EXPECT_DOUBLE_EQ(procedimentos->TotalProcedimentos(), 50.25);
  const auto primeiro = procedimentos->GetProcedimento(0);
  // Item numbers run on from procedures to expenses in this guide: procedures are 1 and 2,
  // expenses 3 and 4.
  EXPECT_EQ(primeiro->SequencialItem().Value(), 1);
  EXPECT_EQ(Text(primeiro->DataExecucao().Value()), "2019-06-02");
  // The times of a procedure are bound as text and compared as they stand, unlike the billing
  // hours of the hospital summary, which are time values passed through Text.
  EXPECT_EQ(primeiro->HoraInicial().Value(), "08:00:00");
  EXPECT_EQ(primeiro->HoraFinal().Value(), "08:30:00");
  EXPECT_EQ(primeiro->Procedimento()->CodigoTabela().Value(), "22");
  EXPECT_EQ(primeiro->Procedimento()->CodigoProcedimento().Value(), "40304361");
  EXPECT_EQ(primeiro->Procedimento()->DescricaoProcedimento().Value(), "Hemograma");
  EXPECT_DOUBLE_EQ(primeiro->QuantidadeExecutada().Value(), 2);
  EXPECT_EQ(primeiro->ViaAcesso().Value(), "1");
  EXPECT_EQ(primeiro->TecnicaUtilizada().Value(), "1");
  EXPECT_DOUBLE_EQ(primeiro->ReducaoAcrescimo().Value(), 1);
  EXPECT_DOUBLE_EQ(primeiro->ValorUnitario().Value(), 10);
  // Consistent with the fields above: 2 units at 10 each with a factor of 1 give 20.
  EXPECT_DOUBLE_EQ(primeiro->ValorTotal().Value(), 20);
  ASSERT_EQ(primeiro->Equipe()->Count(), 1);
  const auto membro = primeiro->Equipe()->GetItem(0);
  EXPECT_EQ(membro->GrauParticipacao().Value(), "12");
  // The team member is identified by CPF, so the operator's code beside it must have no node.
  EXPECT_EQ(membro->CodigoProfissional()->CpfContratado().Value(), "98765432100");
  EXPECT_FALSE(membro->CodigoProfissional()->CodigoPrestadorNaOperadora().HasNode());
  EXPECT_EQ(membro->NomeProfissional().Value(), "Carlos Dias");
  EXPECT_EQ(membro->Conselho().Value(), "06");
  EXPECT_EQ(membro->NumeroConselho().Value(), "22222");
  EXPECT_EQ(membro->UF().Value(), "35");
  EXPECT_EQ(membro->CBOS().Value(), "225125");
  const auto segundo = procedimentos->GetProcedimento(1);
  EXPECT_EQ(segundo->SequencialItem().Value(), 2);
  // The second procedure leaves out what the first one has. A missing hour has no node, and a
  // missing team is an empty list, not a null one.
  EXPECT_FALSE(segundo->HoraInicial().HasNode());
  EXPECT_EQ(segundo->Equipe()->Count(), 0);

  const auto despesas = guia->OutrasDespesas();
  ASSERT_EQ(despesas->Count(), 2);
  // The totals are split by kind of expense. The first entry alone gives the medicines' 7.50, as 3
  // units at 2.50, and the same figures return in the totals group.
  EXPECT_DOUBLE_EQ(despesas->TotalMedicamentos(), 7.50);
  EXPECT_DOUBLE_EQ(despesas->TotalMateriais(), 4.25);
  const auto medicamento = despesas->GetDespesa(0);
  EXPECT_EQ(medicamento->SequencialItem().Value(), 3);
  EXPECT_EQ(medicamento->CodigoDespesa().Value(), "02");
  // Points to the item number of a procedure, not to an index: 1 is the first procedure, at index
  // 0.
  EXPECT_EQ(medicamento->ItemVinculado().Value(), 1);
  const auto servico = medicamento->DespesaExecutada();
  EXPECT_EQ(Text(servico->DataExecucao().Value()), "2019-06-02");
  EXPECT_EQ(servico->CodigoTabela().Value(), "20");
  EXPECT_EQ(servico->CodigoProcedimento().Value(), "90000001");
  EXPECT_DOUBLE_EQ(servico->QuantidadeExecutada().Value(), 3);
  EXPECT_EQ(servico->UnidadeMedida().Value(), "001");
  EXPECT_DOUBLE_EQ(servico->ValorUnitario().Value(), 2.50);
  EXPECT_DOUBLE_EQ(servico->ValorTotal().Value(), 7.50);
  EXPECT_EQ(servico->DescricaoProcedimento().Value(), "Dipirona");
  EXPECT_EQ(servico->RegistroANVISA().Value(), "100000001");
  const auto material = despesas->GetDespesa(1);
  EXPECT_EQ(material->SequencialItem().Value(), 4);
  // An expense need not be linked. The lenient read then gives 0, which no item in this guide uses
  // since the numbers start at 1.
  EXPECT_FALSE(material->ItemVinculado().HasNode());
  EXPECT_EQ(material->ItemVinculado().ValueOrDefault(), 0);
  // The reference and the authorisation are checked on the material only; the medicine is checked
  // for its ANVISA registration instead.
  EXPECT_EQ(material->DespesaExecutada()->CodigoReferenciaFabricante().Value(), "REF-9");
  EXPECT_EQ(material->DespesaExecutada()->AutorizacaoFuncionamento().Value(), "AF-1");

  EXPECT_EQ(guia->Observacao().Value(), "Exames de rotina");
  const auto total = guia->ValorTotal();
  EXPECT_DOUBLE_EQ(total->ValorProcedimentos().Value(), 50.25);
  EXPECT_DOUBLE_EQ(total->ValorMateriais().Value(), 4.25);
  EXPECT_DOUBLE_EQ(total->ValorMedicamentos().Value(), 7.50);
  // Must equal ValorTotalGuia at the top, which reaches the same 62.00 through the guide's common
  // interface.
  EXPECT_DOUBLE_EQ(total->ValorTotalGeral().Value(), 62.00);
}

void CheckResumoInternacao(const TBoundFile& file, const TMessageVersion& version) {
  CheckHeader(file, version, "3403");
  ASSERT_EQ(file.Guias()->GuiasResumoInternacao()->Count(), 1);
  const auto guia = Internacao(file);
  EXPECT_EQ(guia->TipoGuia(), vexa::tiss::tgResumoInternacao);
  EXPECT_EQ(guia->NumeroGuia(), "R-3403");
  // Made up of 900 for the procedure, 400 for daily rates and 1250 for OPME, each checked below.
  EXPECT_DOUBLE_EQ(guia->ValorTotalGuia(), 2550.00);
  EXPECT_EQ(guia->NumeroGuiaSolicitacaoInternacao().Value(), "SI-34");
  EXPECT_EQ(guia->DadosAutorizacao()->Senha().Value(), "S-343");

  const auto beneficiario = guia->DadosBeneficiario();
  EXPECT_EQ(beneficiario->NumeroCarteira().Value(), "000555666");
  ExpectUntil4(version, beneficiario->NomeBeneficiario(), "Pedro Alves");
  // Stated without a helper because it holds in all versions: this beneficiary has no CNS even
  // where the versions before 4.00.00 could bind one.
  EXPECT_FALSE(beneficiario->NumeroCNS().HasNode());

  const auto executante = guia->DadosExecutante();
  EXPECT_TRUE(executante->ContratadoExecutante()->HasNode());
  // Identified by CNPJ, where the SP/SADT guide uses the operator's code, so between them the two
  // fixtures cover both ways.
  EXPECT_EQ(executante->ContratadoExecutante()->Cnpj().Value(), "99888777000166");
  ExpectUntil4(version, executante->ContratadoExecutante()->Nome(), "Hospital Santa Luzia");
  EXPECT_EQ(executante->CNES().Value(), "2223334");

  const auto internacao = guia->DadosInternacao();
  EXPECT_EQ(internacao->CaraterAtendimento().Value(), "2");
  EXPECT_EQ(internacao->TipoFaturamento().Value(), "4");
  EXPECT_EQ(Text(internacao->DataInicioFaturamento().Value()), "2019-05-21");
  EXPECT_EQ(Text(internacao->HoraInicioFaturamento().Value()), "10:30:00");
  EXPECT_EQ(Text(internacao->DataFinalFaturamento().Value()), "2019-05-25");
  // The odd seconds show that the time is read in full; 16:45:00 would mean that they were
  // dropped.
  EXPECT_EQ(Text(internacao->HoraFinalFaturamento().Value()), "16:45:30");
  EXPECT_EQ(internacao->TipoInternacao().Value(), "1");
  EXPECT_EQ(internacao->RegimeInternacao().Value(), "1");
  ASSERT_EQ(internacao->Declaracoes()->Count(), 1);
  // Each declaration is an object with a field of its own, while a diagnosis below is itself the
  // value, so its item is read directly with Value.
  EXPECT_EQ(internacao->Declaracoes()->GetItem(0)->DeclaracaoNascido().Value(), "12345678901");

  const auto saida = guia->DadosSaidaInternacao();
  ASSERT_EQ(saida->Diagnosticos()->Count(), 1);
  EXPECT_EQ(saida->Diagnosticos()->GetItem(0).Value(), "K800");
  EXPECT_EQ(saida->IndicadorAcidente().Value(), "2");
  EXPECT_EQ(saida->MotivoEncerramento().Value(), "12");

  // The team is in identEquipe, one level down in identificacaoEquipe.
  const auto procedimentos = guia->ProcedimentosExecutados();
  ASSERT_EQ(procedimentos->Count(), 1);
  // With a single procedure the list's total is that procedure's amount.
  EXPECT_DOUBLE_EQ(procedimentos->TotalProcedimentos(), 900);
  const auto procedimento = procedimentos->GetProcedimento(0);
  EXPECT_EQ(procedimento->SequencialItem().Value(), 1);
  EXPECT_EQ(procedimento->Procedimento()->DescricaoProcedimento().Value(), "Colecistectomia");
  const auto equipe = procedimento->Equipe();
  // Fatal, because both members are read. They cover the two ways to identify a professional: the
  // first by operator code, the second by CPF.
  ASSERT_EQ(equipe->Count(), 2);
  EXPECT_EQ(equipe->GetItem(0)->GrauParticipacao().Value(), "00");
  EXPECT_EQ(equipe->GetItem(0)->CodigoProfissional()->CodigoPrestadorNaOperadora().Value(),
            "MED-7");
  EXPECT_EQ(equipe->GetItem(0)->NomeProfissional().Value(), "Rita Nunes");
  EXPECT_EQ(equipe->GetItem(1)->CodigoProfissional()->CpfContratado().Value(), "11122233344");
  EXPECT_EQ(equipe->GetItem(1)->NomeProfissional().Value(), "Luis Prado");

  const auto total = guia->ValorTotal();
  EXPECT_DOUBLE_EQ(total->ValorDiarias().Value(), 400);
  EXPECT_DOUBLE_EQ(total->ValorOPME().Value(), 1250);
  // Includes the 900 of the procedure, which is not read from this group here: 900 + 400 + 1250 =
  // 2550.
  EXPECT_DOUBLE_EQ(total->ValorTotalGeral().Value(), 2550);

  const auto despesas = guia->OutrasDespesas();
  ASSERT_EQ(despesas->Count(), 2);
  // The expense list must come to the same 400 and 1250 as the totals group above, although they
  // are read by different paths.
  EXPECT_DOUBLE_EQ(despesas->TotalDiarias(), 400);
  EXPECT_DOUBLE_EQ(despesas->TotalOPME(), 1250);
  // The numbering goes on after the only procedure, which is item 1, so the expenses are 2 and 3.
  EXPECT_EQ(despesas->GetDespesa(0)->SequencialItem().Value(), 2);
  EXPECT_FALSE(despesas->GetDespesa(0)->ItemVinculado().HasNode());
  EXPECT_EQ(despesas->GetDespesa(1)->SequencialItem().Value(), 3);
  // The second expense is linked to item 1, the procedure; the first one has no link.
  EXPECT_EQ(despesas->GetDespesa(1)->ItemVinculado().Value(), 1);
  EXPECT_EQ(guia->Observacao().Value(), "Alta melhorado");
}

void CheckHonorarios(const TBoundFile& file, const TMessageVersion& version) {
  CheckHeader(file, version, "3404");
  ASSERT_EQ(file.Guias()->GuiasHonorarios()->Count(), 1);
  const auto guia = Honorarios(file);
  EXPECT_EQ(guia->TipoGuia(), vexa::tiss::tgHonorarios);
  EXPECT_EQ(guia->NumeroGuia(), "H-3404");
  // One procedure of 650 makes up the whole guide, so the same amount is expected from the guide,
  // the list, the procedure and the fees total.
  EXPECT_DOUBLE_EQ(guia->ValorTotalGuia(), 650);
  EXPECT_EQ(guia->Cabecalho()->RegistroAns().Value(), "345678");
  EXPECT_EQ(Text(guia->DataEmissaoGuia().Value()), "2019-05-26");
  EXPECT_EQ(guia->GuiaSolicitacaoInternacao().Value(), "SI-34");

  // The authorisation still stands in the guide itself.
  const auto autorizacao = guia->DadosAutorizacao();
  // The group has no element of its own, so HasNode is false although its values can be read.
  // Callers must not take a false here to mean that there is no authorisation.
  EXPECT_FALSE(autorizacao->HasNode());
  // Compares pointers: repeated calls must give the same object, not a new one each time.
  EXPECT_EQ(autorizacao, guia->DadosAutorizacao());
  EXPECT_EQ(autorizacao->NumeroGuiaOperadora().Value(), "OP-3404");
  EXPECT_EQ(autorizacao->Senha().Value(), "S-344");

  const auto beneficiario = guia->DadosBeneficiario();
  // In contrast to the authorisation, the beneficiary is a real element in this guide.
  EXPECT_TRUE(beneficiario->HasNode());
  EXPECT_EQ(beneficiario->NumeroCarteira().Value(), "000777888");
  EXPECT_EQ(beneficiario->AtendimentoRN().Value(), "N");
  ExpectUntil4(version, beneficiario->NomeBeneficiario(), "Lucia Matos");

  const auto local = guia->LocalContratado();
  EXPECT_EQ(local->Cnpj().Value(), "99888777000166");
  // The name of the place is kept in every version, while that of the executing contractor below
  // ends with 4.00.00. The two must not share one helper.
  EXPECT_EQ(local->Nome().Value(), "Hospital Santa Luzia");
  EXPECT_EQ(local->CNES().Value(), "2223334");

  const auto executante = guia->ContratadoExecutante();
  EXPECT_EQ(executante->CodigoPrestadorNaOperadora().Value(), "MED-7");
  ExpectUntil4(version, executante->Nome(), "Rita Nunes ME");
  EXPECT_EQ(executante->CNES().Value(), "5556667");

  // The fees guide has only the dates of the billing period checked, with no hours as in the
  // hospital summary.
  EXPECT_EQ(Text(guia->DadosInternacao()->DataInicioFaturamento().Value()), "2019-05-21");
  EXPECT_EQ(Text(guia->DadosInternacao()->DataFimFaturamento().Value()), "2019-05-25");

  const auto procedimentos = guia->ProcedimentosRealizados();
  ASSERT_EQ(procedimentos->Count(), 1);
  // The sum over a list of one must equal ValorTotal of its only entry.
  EXPECT_DOUBLE_EQ(procedimentos->TotalProcedimentos(), 650);
  const auto procedimento = procedimentos->GetProcedimento(0);
  EXPECT_EQ(procedimento->SequencialItem().Value(), 1);
  EXPECT_EQ(Text(procedimento->DataExecucao().Value()), "2019-05-22");
  EXPECT_EQ(procedimento->Procedimento()->CodigoProcedimento().Value(), "31005497");
  EXPECT_DOUBLE_EQ(procedimento->ValorTotal().Value(), 650);
  // The professionals are in profissionais, their code in codProfissional.
  ASSERT_EQ(procedimento->Equipe()->Count(), 1);
  const auto profissional = procedimento->Equipe()->GetItem(0);
  EXPECT_EQ(profissional->GrauParticipacao().Value(), "00");
  // The same operator code as the executing contractor above, but read from the team member's own
  // group.
  EXPECT_EQ(profissional->CodigoProfissional()->CodigoPrestadorNaOperadora().Value(), "MED-7");
  EXPECT_EQ(profissional->NomeProfissional().Value(), "Rita Nunes");
  EXPECT_EQ(profissional->Conselho().Value(), "06");
  EXPECT_EQ(profissional->NumeroConselho().Value(), "33333");
  EXPECT_EQ(profissional->UF().Value(), "31");
  EXPECT_EQ(profissional->CBOS().Value(), "225125") << "written CBO in this guide";

  EXPECT_EQ(guia->Observacao().Value(), "Cirurgia eletiva");
  EXPECT_DOUBLE_EQ(guia->ValorTotalHonorarios().Value(), 650);
}

void CheckOdonto(const TBoundFile& file, const TMessageVersion& version) {
  CheckHeader(file, version, "3405");
  ASSERT_EQ(file.Guias()->GuiasOdonto()->Count(), 1);
  const auto guia = Odonto(file);
  EXPECT_EQ(guia->TipoGuia(), vexa::tiss::tgOdonto);
  EXPECT_EQ(guia->NumeroGuia(), "O-3405");
  // The procedures' total alone: the 10 of the patient's share, checked near the end, is neither
  // added nor taken off.
  EXPECT_DOUBLE_EQ(guia->ValorTotalGuia(), 120);

  // The header and the authorisation stand in the guide itself.
  const auto cabecalho = guia->Cabecalho();
  // A placeholder without an element; the values below must still be found through it, in the
  // guide.
  EXPECT_FALSE(cabecalho->HasNode());
  EXPECT_EQ(cabecalho->RegistroAns().Value(), "345678");
  EXPECT_EQ(cabecalho->NumeroGuiaPrestador().Value(), "O-3405");
  // Asked of the guide and not of the header, and different from the guide's own number O-3405.
  EXPECT_EQ(guia->NumeroGuiaPrincipal().Value(), "O-3400");
  const auto autorizacao = guia->DadosAutorizacao();
  EXPECT_FALSE(autorizacao->HasNode());
  EXPECT_EQ(autorizacao->NumeroGuiaOperadora().Value(), "OP-3405");
  EXPECT_EQ(Text(autorizacao->DataAutorizacao().Value()), "2019-06-03");
  EXPECT_EQ(autorizacao->Senha().Value(), "SO-34");
  EXPECT_EQ(Text(autorizacao->DataValidadeSenha().Value()), "2019-08-03");

  // The plan and the company are read from the guide in every version.
  const auto beneficiario = guia->DadosBeneficiario();
  // The beneficiary has an element, yet not all that its interface offers is inside it, so a true
  // HasNode does not tell where each value is stored.
  EXPECT_TRUE(beneficiario->HasNode());
  EXPECT_EQ(beneficiario->NumeroCarteira().Value(), "000999000");
  EXPECT_EQ(beneficiario->AtendimentoRN().Value(), "N");
  EXPECT_EQ(beneficiario->Plano().Value(), "Plano Sorriso");
  EXPECT_EQ(beneficiario->NomeEmpresa().Value(), "Empresa Exemplo");
  ExpectUntil4(version, beneficiario->NomeBeneficiario(), "Bruno Castro");
  ExpectUntil4(version, beneficiario->NumeroCNS(), "700000000000001");
  ExpectUntil4(version, beneficiario->NumeroTelefone(), "1133334444");
  ExpectUntil4(version, beneficiario->NomeTitular(), "Carla Castro");

  const auto profissionais = guia->ProfissionaisResponsaveis();
  EXPECT_EQ(profissionais->NomeProfissionalSolicitante().Value(), "Davi Rocha");
  EXPECT_EQ(profissionais->CroSolicitante().Value(), "CRO-1");
  EXPECT_EQ(profissionais->UfSolicitante().Value(), "35");
  EXPECT_EQ(profissionais->CbosSolicitante().Value(), "223208");
  EXPECT_EQ(profissionais->CodigoProfissionalExecutante().Value(), "ODO-3");
  // Only this name is dropped from 4.00.00. The requester's name above and the second
  // professional's name below are expected in every version.
  ExpectUntil4(version, profissionais->NomeProfissionalExecutante(), "Eva Lopes");
  EXPECT_EQ(profissionais->CroExecutante().Value(), "CRO-2");
  EXPECT_EQ(profissionais->UfExecutante().Value(), "35");
  EXPECT_EQ(profissionais->CnesExecutante().Value(), "8889990");
  // The second executing professional has separate accessors ending in 2, and its values differ
  // from the first one's in name, CRO and state, so crossed bindings would show.
  EXPECT_EQ(profissionais->NomeProfissionalExecutante2().Value(), "Fabio Melo");
  EXPECT_EQ(profissionais->CroExecutante2().Value(), "CRO-3");
  EXPECT_EQ(profissionais->UfExecutante2().Value(), "33");
  EXPECT_EQ(profissionais->CbosExecutante2().Value(), "223208");

  const auto procedimentos = guia->ProcedimentosExecutados();
  // Fatal, because both entries are read. They are chosen to differ: one is for a tooth and the
  // other for a region.
  ASSERT_EQ(procedimentos->Count(), 2);
  const auto restauracao = procedimentos->GetItem(0);
  EXPECT_EQ(restauracao->SequencialItem().Value(), 1);
  EXPECT_EQ(restauracao->ProcedimentoSolicitado()->CodigoProcedimento().Value(), "85100196");
  EXPECT_EQ(restauracao->ProcedimentoSolicitado()->DescricaoProcedimento().Value(), "Restauracao");
  // Tooth and region are alternatives. This entry gives tooth 11 and no region; the next one gives
  // region AS and no face.
  EXPECT_EQ(restauracao->DenteRegiao()->CodigoDente().Value(), "11");
  EXPECT_FALSE(restauracao->DenteRegiao()->CodigoRegiao().HasNode());
  EXPECT_EQ(restauracao->DenteFace().Value(), "OV");
  EXPECT_DOUBLE_EQ(restauracao->QuantidadeProcedimento().Value(), 1);
  // Part of the 3.50 units that the guide reports in total below.
  EXPECT_DOUBLE_EQ(restauracao->QuantidadeUS().Value(), 2.50);
  EXPECT_DOUBLE_EQ(restauracao->ValorProcedimento().Value(), 80);
  EXPECT_DOUBLE_EQ(restauracao->ValorFanquia().Value(), 10) << "read from valorFranquia";
  // The two entries have opposite flags, so a reader that gave the same answer for both would
  // fail.
  EXPECT_TRUE(restauracao->Autorizado().Value());
  EXPECT_EQ(Text(restauracao->DataRealizacao().Value()), "2019-06-12");
  const auto profilaxia = procedimentos->GetItem(1);
  EXPECT_EQ(profilaxia->SequencialItem().Value(), 2);
  EXPECT_EQ(profilaxia->DenteRegiao()->CodigoRegiao().Value(), "AS");
  EXPECT_FALSE(profilaxia->DenteFace().HasNode());
  EXPECT_FALSE(profilaxia->Autorizado().Value());
  EXPECT_EQ(Text(profilaxia->DataRealizacao().Value()), "2019-06-14");

  EXPECT_EQ(Text(guia->DataTerminoTratamento().Value()), "2019-06-20");
  EXPECT_EQ(guia->TipoAtendimento().Value(), "1");
  EXPECT_EQ(guia->TipoFaturamento().Value(), "4");
  EXPECT_DOUBLE_EQ(guia->QuantidadeTotalUS().Value(), 3.50);
  // The same 120 as ValorTotalGuia above; 80 of it comes from the first procedure.
  EXPECT_DOUBLE_EQ(guia->ValorTotalProc().Value(), 120);
  EXPECT_DOUBLE_EQ(guia->ValorTotalFranquia().Value(), 10);
  EXPECT_EQ(guia->Observacao().Value(), "Tratamento concluido");
  // The fixture has no initial situation, but the accessor must still return an object that can be
  // asked for its node.
  EXPECT_FALSE(guia->SituacaoInicial()->HasNode());
}

}  // namespace

// The fixtures' expectations, for the table of message versions.
const message_test::TGuiaChecks& message_test::V3_04_00Checks() {
  // A local static is built once, on the first call, and lives until the program ends, so the
  // returned reference stays valid. The five checks share one signature, so the compiler would not
  // notice a swapped order: consultation, SP/SADT, hospital summary, fees, dental.
  static const TGuiaChecks checks =
      ChecksOf(CheckConsulta, CheckSpSadt, CheckResumoInternacao, CheckHonorarios, CheckOdonto);
  return checks;
}
