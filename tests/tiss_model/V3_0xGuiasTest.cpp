/*
 * Checks the values read from bound message fixtures, with a function for each of five guide
 * kinds. Those functions first run CheckHeader for the envelope and batch, then walk the single
 * guide through its getters. What differs between versions comes from the version row passed
 * along: its version text, its council code, and Arvore, which selects the expected tree shape.
 * V3_0xChecks hands the five functions out as one table, and the test in this file uses that same
 * table to run them for 3.00.00.
 */
#include <gtest/gtest.h>

#include <string>

#include "MessageVersions.h"

// The expectations of the fixtures of 3.00.01 to 3.03.03, which MessageGuiasTest.cpp runs with
// the other versions': one body per guide kind, the same in every version but for its tree.
using namespace message_test;

namespace {

// ---- expected values of the fixtures, the same in every version but for each version's shape

void CheckHeader(const TBoundFile& file, const TMessageVersion& versao,
                 const std::string& numeroLote) {
  // The version is checked here as the message reports it and further down as the header element's
  // own text, so a disagreement between the two shows up.
  EXPECT_EQ(file.Mensagem->Versao(), versao.Versao);
  EXPECT_EQ(file.Mensagem->TipoArquivo(), vexa::tiss::taMensagemTISS);
  // The same fact as the ENVIO_LOTE_GUIAS text below, here after its conversion to the
  // enumeration.
  EXPECT_EQ(file.Mensagem->TipoTransacao(), vexa::tiss::tmEnvioLoteGuias);

  const auto cabecalho = file.Mensagem->Cabecalho();
  const auto transacao = cabecalho->IdentificacaoTransacao();
  EXPECT_EQ(transacao->TipoTransacao().Value(), "ENVIO_LOTE_GUIAS");
  EXPECT_EQ(transacao->SequencialTransacao().Value(), "2001");
  EXPECT_EQ(transacao->DataRegistroTransacao().Value(), "2016-05-18");
  EXPECT_EQ(transacao->HoraRegistroTransacao().Value(), "14:20:00");
  EXPECT_EQ(cabecalho->Origem()->IdentificacaoPrestador()->CNPJ().Value(), "45543915000181");
  // The provider is identified by CNPJ, so the alternative code must report that it has no node.
  // Checking HasNode tells an absent element from one that is present but empty.
  EXPECT_FALSE(
      cabecalho->Origem()->IdentificacaoPrestador()->CodigoPrestadorNaOperadora().HasNode());
  EXPECT_EQ(cabecalho->Destino()->RegistroANS().Value(), "654321");
  // The element behind this getter is versaoPadrao in some versions and Padrao in others; the
  // getter hides the difference, so no branch is needed.
  EXPECT_EQ(cabecalho->Versao().Value(), versao.Versao);

  // The getter for the opposite direction still returns an object that can be asked, and its
  // HasNode says that the branch is absent from the message.
  EXPECT_FALSE(file.Mensagem->OperadoraParaPrestador()->HasNode());
  // The batch number is the one header value that varies by guide kind, 701 to 705, so it also
  // shows that the right fixture was bound.
  EXPECT_EQ(file.Lote()->NumeroLote().Value(), numeroLote);
  EXPECT_EQ(file.Lote()->QtdGuias(), 1);
  EXPECT_EQ(file.Mensagem->Epilogo()->Hash().Value(), "fedcba9876543210fedcba9876543210");
}

void CheckConsulta(const TBoundFile& file, const TMessageVersion& versao) {
  CheckHeader(file, versao, "701");
  // ASSERT leaves this function when the count is wrong, so GetItem(0) below is not reached with
  // an empty list. It ends only this function; the caller carries on.
  ASSERT_EQ(file.Guias()->GuiasConsulta()->Count(), 1);
  const auto guia = file.Guias()->GuiasConsulta()->GetItem(0);
  EXPECT_EQ(guia->NumeroGuia(), "CONS-10");
  EXPECT_DOUBLE_EQ(guia->ValorTotalGuia(), 95);
  EXPECT_EQ(guia->Cabecalho()->RegistroAns().Value(), "654321");
  EXPECT_EQ(guia->NumeroGuiaOperadora().Value(), "OPC-1");

  const auto beneficiario = guia->DadosBeneficiario();
  EXPECT_EQ(beneficiario->NumeroCarteira().Value(), "0099887766");
  EXPECT_EQ(beneficiario->AtendimentoRN().Value(), "S");
  // The accented letters make this value sensitive to encoding: a fixture decoded with the wrong
  // character set would fail here while the plain ASCII names still passed.
  EXPECT_EQ(beneficiario->NomeBeneficiario().Value(), "José Araújo");
  EXPECT_EQ(beneficiario->NumeroCNS().Value(), "700123456789012");

  const auto contratado = guia->ContratadoExecutante();
  EXPECT_EQ(contratado->CodigoPrestadorNaOperadora().Value(), "CLI-33");
  // This contractor is identified by its operator code, the reverse of the header's provider,
  // which has a CNPJ and no code.
  EXPECT_FALSE(contratado->Cnpj().HasNode());
  EXPECT_EQ(contratado->Nome().Value(), "Clinica Vida Plena");
  EXPECT_EQ(contratado->CNES().Value(), "3334445");

  const auto profissional = guia->ProfissionalExecutante();
  EXPECT_EQ(profissional->Nome().Value(), "Dra. Helena Prado");
  // Taken from the version row and not written as a literal, because the fixtures do not all spell
  // the council code alike.
  EXPECT_EQ(profissional->Conselho().Value(), versao.Conselho);
  EXPECT_EQ(profissional->NumeroConselho().Value(), "77001");
  EXPECT_EQ(profissional->UF().Value(), "41");
  EXPECT_EQ(profissional->CBOS().Value(), "225125");

  EXPECT_EQ(guia->IndicacaoAcidente().Value(), "2");
  const auto atendimento = guia->DadosAtendimento();
  // Value() yields a typed date here, so Text turns it into characters first; the header's date
  // above is compared as a string directly.
  EXPECT_EQ(Text(atendimento->DataAtendimento().Value()), "2016-05-10");
  EXPECT_EQ(atendimento->TipoConsulta().Value(), "2");
  EXPECT_EQ(atendimento->Procedimento()->CodigoProcedimento().Value(), "10101012");
  EXPECT_EQ(guia->Observacao().Value(), "Primeira consulta");
}

void CheckSpSadt(const TBoundFile& file, const TMessageVersion& versao) {
  CheckHeader(file, versao, "702");
  ASSERT_EQ(file.Guias()->GuiasSpSadt()->Count(), 1);
  const auto guia = file.Guias()->GuiasSpSadt()->GetItem(0);
  EXPECT_EQ(guia->NumeroGuia(), "SADT-20");
  // The parts checked further down add up to this total: procedures 33.40, materials 6.60 and
  // medicines 2 make 42. Change one of these amounts in the fixture and the others have to follow.
  EXPECT_DOUBLE_EQ(guia->ValorTotalGuia(), 42);
  EXPECT_EQ(guia->Cabecalho()->GuiaPrincipal().Value(), "SADT-19");

  const auto autorizacao = guia->DadosAutorizacao();
  EXPECT_EQ(autorizacao->NumeroGuiaOperadora().Value(), "OPS-2");
  EXPECT_EQ(Text(autorizacao->DataAutorizacao().Value()), "2016-05-02");
  EXPECT_EQ(autorizacao->Senha().Value(), "PW-77");
  EXPECT_EQ(Text(autorizacao->DataValidadeSenha().Value()), "2016-06-02");
  EXPECT_EQ(guia->DadosBeneficiario()->NomeBeneficiario().Value(), "Marta Silva");

  const auto solicitante = guia->DadosSolicitante();
  EXPECT_EQ(solicitante->ContratadoSolicitante()->Cnpj().Value(), "45543915000181");
  EXPECT_EQ(solicitante->ProfissionalSolicitante()->Nome().Value(), "Dr. Igor Reis");
  EXPECT_EQ(guia->DadosSolicitacao()->IndicacaoClinica().Value(), "Check-up anual");

  // 3.00.01 keeps the executant's code and name in dadosExecutante itself; from 3.01.00 on they
  // are in its contratadoExecutante group.
  const auto executante = guia->DadosExecutante();
  const auto contratado = executante->ContratadoExecutante();
  // Compares pointers: a second call must return the same object, not a new wrapper. This has to
  // hold in 3.00.01 too, where no element of its own stands behind the object.
  EXPECT_EQ(contratado, executante->ContratadoExecutante());
  EXPECT_EQ(contratado->Nome().Value(), "Laboratorio Norte");
  // In the older tree the object has no node and still reads LAB-5, which it takes from
  // dadosExecutante. In the later ones the node exists and the fixture identifies the executant by
  // CPF, so the code must be absent. The name, checked before the branch, reads the same way in
  // both.
  if (versao.Arvore == TArvore::V3_00) {
    EXPECT_FALSE(contratado->HasNode());
    EXPECT_EQ(contratado->CodigoPrestadorNaOperadora().Value(), "LAB-5");
    EXPECT_FALSE(contratado->Cpf().HasNode());
  } else {
    EXPECT_TRUE(contratado->HasNode());
    EXPECT_EQ(contratado->Cpf().Value(), "52998224725");
    EXPECT_FALSE(contratado->CodigoPrestadorNaOperadora().HasNode());
  }
  EXPECT_EQ(executante->CNES().Value(), "4445556");

  // motivoSaida in 3.00.01, motivoEncerramento later: the same slot.
  const auto atendimento = guia->DadosAtendimento();
  EXPECT_EQ(atendimento->TipoAtendimento().Value(), "05");
  EXPECT_EQ(atendimento->IndicacaoAcidente().Value(), "9");
  EXPECT_EQ(atendimento->TipoConsulta().Value(), "1");
  EXPECT_EQ(atendimento->MotivoEncerramento().Value(), "41");

  const auto procedimentos = guia->ProcedimentosExecutados();
  // Both indexes are used below, so the count is asserted before the first item is fetched.
  ASSERT_EQ(procedimentos->Count(), 2);
  // EXPECT_DOUBLE_EQ allows a few units in the last place, which amounts like 33.40 need because
  // they have no exact binary form.
  EXPECT_DOUBLE_EQ(procedimentos->TotalProcedimentos(), 33.40);
  const auto primeiro = procedimentos->GetProcedimento(0);
  EXPECT_EQ(primeiro->Procedimento()->DescricaoProcedimento().Value(), "Colesterol total");
  EXPECT_DOUBLE_EQ(primeiro->ValorTotal().Value(), 15);
  ASSERT_EQ(primeiro->Equipe()->Count(), 1);
  const auto membro = primeiro->Equipe()->GetItem(0);
  EXPECT_EQ(membro->CodigoProfissional()->CodigoPrestadorNaOperadora().Value(), "MED-21");
  EXPECT_EQ(membro->NomeProfissional().Value(), "Otavio Luz");
  EXPECT_EQ(membro->Conselho().Value(), versao.Conselho);
  EXPECT_EQ(membro->CBOS().Value(), "225125");
  // A procedure without a team yields an empty list that can still be asked for its count; callers
  // need no separate null case for it.
  EXPECT_EQ(procedimentos->GetProcedimento(1)->Equipe()->Count(), 0);

  const auto despesas = guia->OutrasDespesas();
  ASSERT_EQ(despesas->Count(), 2);
  // The totals are split by kind of expense: the two expenses give 6.60 under materials and 2
  // under medicines.
  EXPECT_DOUBLE_EQ(despesas->TotalMateriais(), 6.60);
  EXPECT_DOUBLE_EQ(despesas->TotalMedicamentos(), 2);
  EXPECT_EQ(despesas->GetDespesa(0)->DespesaExecutada()->DescricaoProcedimento().Value(),
            "Tubo de coleta");
  EXPECT_EQ(guia->Observacao().Value(), "Coleta em jejum");
  // The same 6.60 as the expense list's total above, this time read from the guide's group of
  // totals, so the two sources are held against each other.
  EXPECT_DOUBLE_EQ(guia->ValorTotal()->ValorMateriais().Value(), 6.60);
}

void CheckResumoInternacao(const TBoundFile& file, const TMessageVersion& versao) {
  CheckHeader(file, versao, "703");
  ASSERT_EQ(file.Guias()->GuiasResumoInternacao()->Count(), 1);
  const auto guia = file.Guias()->GuiasResumoInternacao()->GetItem(0);
  EXPECT_EQ(guia->NumeroGuia(), "INT-30");
  EXPECT_DOUBLE_EQ(guia->ValorTotalGuia(), 1800);
  EXPECT_EQ(guia->NumeroGuiaSolicitacaoInternacao().Value(), "SOL-31");
  EXPECT_EQ(guia->DadosAutorizacao()->Senha().Value(), "PW-88");
  // No branch on the tree is needed here, unlike in CheckSpSadt: the executant reads the same way
  // in these versions.
  EXPECT_EQ(guia->DadosExecutante()->ContratadoExecutante()->Cnpj().Value(), "11444777000161");
  EXPECT_EQ(guia->DadosExecutante()->CNES().Value(), "5556667");
  EXPECT_EQ(Text(guia->DadosInternacao()->HoraFinalFaturamento().Value()), "12:30:00");
  EXPECT_EQ(guia->DadosInternacao()->Declaracoes()->GetItem(0)->DeclaracaoNascido().Value(),
            "22233344455");

  // motivoSaidaInternacao in 3.00.01, motivoEncerramento later: the same slot.
  const auto saida = guia->DadosSaidaInternacao();
  // Two diagnoses are asserted because the next line reads the second. These items carry their
  // value themselves, whereas a declaration above is an object with fields of its own.
  ASSERT_EQ(saida->Diagnosticos()->Count(), 2);
  EXPECT_EQ(saida->Diagnosticos()->GetItem(1).Value(), "R101");
  EXPECT_EQ(saida->IndicadorAcidente().Value(), "9");
  EXPECT_EQ(saida->MotivoEncerramento().Value(), "11");

  const auto procedimento = guia->ProcedimentosExecutados()->GetProcedimento(0);
  EXPECT_EQ(procedimento->Procedimento()->DescricaoProcedimento().Value(), "Apendicectomia");
  ASSERT_EQ(procedimento->Equipe()->Count(), 1);
  const auto membro = procedimento->Equipe()->GetItem(0);
  // This team member is identified by CPF, while the one in CheckSpSadt has an operator code, so
  // the two guide kinds together cover both forms.
  EXPECT_EQ(membro->CodigoProfissional()->CpfContratado().Value(), "39053344705");
  EXPECT_EQ(membro->Conselho().Value(), versao.Conselho);
  EXPECT_DOUBLE_EQ(guia->OutrasDespesas()->TotalDiarias(), 600);
  // The list's total for daily rates and the guide's group of totals must agree on 600.
  EXPECT_DOUBLE_EQ(guia->ValorTotal()->ValorDiarias().Value(), 600);
  EXPECT_EQ(guia->Observacao().Value(), "Alta curado");
}

void CheckHonorarios(const TBoundFile& file, const TMessageVersion& versao) {
  CheckHeader(file, versao, "704");
  // guiaHonorarioIndividual in 3.00.01, guiaHonorarios later.
  ASSERT_EQ(file.Guias()->GuiasHonorarios()->Count(), 1);
  const auto guia = file.Guias()->GuiasHonorarios()->GetItem(0);
  // The same list getter serves both element names, so the node's own name is checked to show
  // which one was bound.
  EXPECT_EQ(guia->Node()->LocalName(),
            versao.Arvore == TArvore::V3_00 ? "guiaHonorarioIndividual" : "guiaHonorarios");
  EXPECT_EQ(guia->NumeroGuia(), "HON-40");
  EXPECT_DOUBLE_EQ(guia->ValorTotalGuia(), 800);
  EXPECT_EQ(Text(guia->DataEmissaoGuia().Value()), "2016-04-15");
  EXPECT_EQ(guia->GuiaSolicitacaoInternacao().Value(), "SOL-31");

  // The authorisation stands in the guide in every one of these versions.
  const auto autorizacao = guia->DadosAutorizacao();
  // HasNode is false although the values below can be read: the object has no group element and
  // takes its fields from the guide. Code that treats a false HasNode as meaning no data would
  // miss them.
  EXPECT_FALSE(autorizacao->HasNode());
  // The object must be the same on every call even though no node backs it.
  EXPECT_EQ(autorizacao, guia->DadosAutorizacao());
  EXPECT_EQ(autorizacao->Senha().Value(), "PW-99");
  EXPECT_EQ(autorizacao->NumeroGuiaOperadora().Value(), "OPH-4");

  // The beneficiary stands in the guide in 3.00.01 and in its beneficiario group later.
  const auto beneficiario = guia->DadosBeneficiario();
  EXPECT_EQ(beneficiario, guia->DadosBeneficiario());
  // The expected result itself depends on the tree: false for 3.00.01, true for the later ones.
  // The values after it are the same in both cases.
  EXPECT_EQ(beneficiario->HasNode(), versao.Arvore != TArvore::V3_00);
  EXPECT_EQ(beneficiario->NumeroCarteira().Value(), "0077889900");
  EXPECT_EQ(beneficiario->NomeBeneficiario().Value(), "Ana Barros");
  EXPECT_EQ(beneficiario->AtendimentoRN().Value(), "N");

  EXPECT_EQ(guia->LocalContratado()->CodigoPrestadorNaOperadora().Value(), "HSL-1");
  EXPECT_EQ(guia->LocalContratado()->CNES().Value(), "5556667");
  EXPECT_EQ(guia->ContratadoExecutante()->CodigoPrestadorNaOperadora().Value(), "EQP-9");
  EXPECT_EQ(guia->ContratadoExecutante()->Nome().Value(), "Equipe Cirurgica Sul");
  EXPECT_EQ(Text(guia->DadosInternacao()->DataFimFaturamento().Value()), "2016-04-14");

  const auto procedimentos = guia->ProcedimentosRealizados();
  ASSERT_EQ(procedimentos->Count(), 1);
  // With a single procedure the list's total equals that procedure's value of 800, which is also
  // the guide's total.
  EXPECT_DOUBLE_EQ(procedimentos->TotalProcedimentos(), 800);
  const auto procedimento = procedimentos->GetProcedimento(0);
  EXPECT_EQ(Text(procedimento->DataExecucao().Value()), "2016-04-12");
  EXPECT_EQ(procedimento->Procedimento()->CodigoProcedimento().Value(), "31003010");
  EXPECT_DOUBLE_EQ(procedimento->ValorUnitario().Value(), 800);
  EXPECT_EQ(guia->Observacao().Value(), "Sem intercorrencias");

  // The procedure's professionals: none in 3.00.01; from 3.01.00 on in profissionais, the
  // occupation code written CBO; the code in codigoContratado (3.01.00) or codProfissional.
  const auto equipe = procedimento->Equipe();
  // Returns early because there is no professional to index. Checks added below this block do not
  // run for 3.00.01, so anything that holds for every version belongs above it.
  if (versao.Arvore == TArvore::V3_00) {
    EXPECT_EQ(equipe->Count(), 0);
    return;
  }
  // Guards both GetItem calls below.
  ASSERT_EQ(equipe->Count(), 2);
  const auto primeiro = equipe->GetItem(0);
  const auto segundo = equipe->GetItem(1);
  EXPECT_EQ(primeiro->GrauParticipacao().Value(), "00");
  EXPECT_EQ(primeiro->NomeProfissional().Value(), "Paula Dias");
  EXPECT_EQ(primeiro->Conselho().Value(), versao.Conselho);
  EXPECT_EQ(primeiro->NumeroConselho().Value(), "55004");
  EXPECT_EQ(primeiro->UF().Value(), "33");
  EXPECT_EQ(primeiro->CBOS().Value(), "225125");
  EXPECT_EQ(segundo->GrauParticipacao().Value(), "01");
  EXPECT_EQ(segundo->NomeProfissional().Value(), "Tiago Lima");

  const auto codigo = primeiro->CodigoProfissional();
  EXPECT_EQ(codigo, primeiro->CodigoProfissional());
  EXPECT_EQ(codigo->CodigoPrestadorNaOperadora().Value(), "MED-51");
  // In 3.01.00 the code is a plain element inside profissionais, so the object has no node yet
  // yields MED-51 and MED-52. From 3.02.00 on a real group stands there holding either form: the
  // first professional has a code and no CPF, the second a CPF and no code.
  if (versao.Arvore == TArvore::V3_01) {
    EXPECT_FALSE(codigo->HasNode());
    EXPECT_EQ(segundo->CodigoProfissional()->CodigoPrestadorNaOperadora().Value(), "MED-52");
  } else {
    EXPECT_TRUE(codigo->HasNode());
    EXPECT_FALSE(codigo->CpfContratado().HasNode());
    EXPECT_EQ(segundo->CodigoProfissional()->CpfContratado().Value(), "39053344705");
    EXPECT_FALSE(segundo->CodigoProfissional()->CodigoPrestadorNaOperadora().HasNode());
  }
}

// Nothing in this body depends on the version; the row is needed only for CheckHeader.
void CheckOdonto(const TBoundFile& file, const TMessageVersion& versao) {
  CheckHeader(file, versao, "705");
  ASSERT_EQ(file.Guias()->GuiasOdonto()->Count(), 1);
  const auto guia = file.Guias()->GuiasOdonto()->GetItem(0);
  EXPECT_EQ(guia->NumeroGuia(), "ODO-50");
  EXPECT_DOUBLE_EQ(guia->ValorTotalGuia(), 150);

  // The dental guide has no header group, but the header object still reads the ANS registration,
  // in the same way as the authorisation a few lines below.
  EXPECT_FALSE(guia->Cabecalho()->HasNode());
  EXPECT_EQ(guia->Cabecalho()->RegistroAns().Value(), "654321");
  EXPECT_EQ(guia->NumeroGuiaPrincipal().Value(), "ODO-49");
  EXPECT_FALSE(guia->DadosAutorizacao()->HasNode());
  EXPECT_EQ(guia->DadosAutorizacao()->Senha().Value(), "PW-11");
  EXPECT_EQ(Text(guia->DadosAutorizacao()->DataValidadeSenha().Value()), "2016-07-05");

  const auto beneficiario = guia->DadosBeneficiario();
  EXPECT_EQ(beneficiario->NumeroCarteira().Value(), "0033445566");
  EXPECT_FALSE(beneficiario->NumeroCNS().HasNode());
  EXPECT_EQ(beneficiario->Plano().Value(), "Plano Dental Mais");
  EXPECT_EQ(beneficiario->NumeroTelefone().Value(), "4133221100");

  const auto profissionais = guia->ProfissionaisResponsaveis();
  EXPECT_EQ(profissionais->CroSolicitante().Value(), "CRO-PR-1");
  EXPECT_EQ(profissionais->CodigoProfissionalExecutante().Value(), "ODX-7");
  EXPECT_EQ(profissionais->CnesExecutante().Value(), "7778889");
  // The second executant's name is absent while the occupation code is present, so the fields of
  // that professional must be read independently of each other.
  EXPECT_FALSE(profissionais->NomeProfissionalExecutante2().HasNode());
  EXPECT_EQ(profissionais->CbosExecutante2().Value(), "223208");

  ASSERT_EQ(guia->ProcedimentosExecutados()->Count(), 1);
  const auto procedimento = guia->ProcedimentosExecutados()->GetItem(0);
  EXPECT_EQ(procedimento->ProcedimentoSolicitado()->CodigoProcedimento().Value(), "85100196");
  EXPECT_EQ(procedimento->DenteRegiao()->CodigoDente().Value(), "36");
  EXPECT_DOUBLE_EQ(procedimento->QuantidadeUS().Value(), 3);
  // Value() is already a bool here, converted from the element's text, so the check does not
  // depend on how the fixture spells it.
  EXPECT_TRUE(procedimento->Autorizado().Value());
  EXPECT_EQ(Text(procedimento->DataRealizacao().Value()), "2016-05-12");

  EXPECT_EQ(Text(guia->DataTerminoTratamento().Value()), "2016-05-20");
  EXPECT_DOUBLE_EQ(guia->ValorTotalFranquia().Value(), 15);
  const auto situacao = guia->SituacaoInicial();
  EXPECT_EQ(situacao->NumeroGuiaAnexo().Value(), "ANX-2");
  ASSERT_EQ(situacao->SituacaoClinicaDentes()->Count(), 1);
  EXPECT_EQ(situacao->SituacaoClinicaDentes()->GetItem(0)->CondicaoClinica().Value(), "C");
  // One flag is expected false and the next true, so a getter that gave the same answer for both
  // could not pass.
  EXPECT_FALSE(situacao->DoencaoPeriodontal().Value());
  EXPECT_TRUE(situacao->AlteracaoTecidoMole().Value());
  EXPECT_FALSE(situacao->Observacao().HasNode());
}

// The same text as a 3.00.00 file gives the same values: 3.00.01 changes only the version.
TEST(V3_0xFixture3_00_00, TheFixturesOf3_00_01BindAlikeAs3_00_00) {
  // Starts from a copy of the 3.00.01 row, so the tree shape, council code and other settings stay
  // as they are; then the version text and the two bindings are replaced by those of 3.00.00.
  // Class and Root must be changed together with Versao, or the row would mix two versions.
  TMessageVersion v3_00_00 = Version("3.00.01");
  v3_00_00.Versao = "3.00.00";
  v3_00_00.Class = Version("3.00.00").Class;
  v3_00_00.Root = Version("3.00.00").Root;
  for (const std::string& kind : kGuias) {
    // The checks report failures at lines shared by every version and kind; the trace adds which
    // kind was running.
    SCOPED_TRACE(kind);
    // The changed row goes in twice: to choose and bind the fixture, and to tell the check which
    // version text to expect in the header.
    V3_0xChecks().at(kind)(BindFixture(v3_00_00, kind), v3_00_00);
  }
}

}  // namespace

// The fixtures' expectations, for the table of message versions.
const message_test::TGuiaChecks& message_test::V3_0xChecks() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // and other test files do not depend on the order of static initialisation. The five functions
  // share one signature, so swapping two arguments would compile and attach the wrong checks to a
  // guide kind.
  static const TGuiaChecks checks =
      ChecksOf(CheckConsulta, CheckSpSadt, CheckResumoInternacao, CheckHonorarios, CheckOdonto);
  return checks;
}
