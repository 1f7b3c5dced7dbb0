/*
 * Reads and edits guide files of the 2.x versions through their bindings, and compares what comes
 * back with literal values. A test takes a fixture's text, may cut, replace or re-prefix parts of
 * it, binds the result into a TBoundFile, and steps from the message, batch or guide list down to
 * one guide. Tables of deferred reads then go through CheckReads. Tests about absent elements
 * often render the document before and after the reads, since equal renderings show that no getter
 * created an element; where such a test also writes, the write has to come after that comparison.
 * The last tests write values and check the name and place of the elements that this creates.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "LegacyV2TestSupport.h"
#include "MensagemReads.h"
#include "tiss/model/TissExceptions.h"
#include "xml/XmlExceptions.h"

using namespace legacy_v2_test;
using vexa::tiss::binding::test::MensagemReads;
using vexa::xml::EInexistentBinding;

namespace {

// One getter's value as text, for tables of getter -> expected value.
struct TRead {
  // Only a label for the failure message; the call itself is in Read, so a wrong label goes
  // unnoticed.
  std::string Getter;
  // The tables fill this with lambdas that capture locals by reference, so a table must be run
  // while those locals live. Each table here is a temporary passed straight to CheckReads, which
  // meets that.
  std::function<std::string()> Read;
  // Numbers are expected in the form of std::to_string, which writes a double with six decimals:
  // 123.45 is "123.450000".
  std::string Expected;
};

// Runs the reads in table order. A wrong value is reported with its label and the loop goes on,
// but a Read that throws leaves the loop and the rest of the table is not read. For that reason
// elements expected to be absent are checked with HasNode() outside the tables.
void CheckReads(const std::vector<TRead>& reads) {
  for (const TRead& read : reads) EXPECT_EQ(read.Read(), read.Expected) << read.Getter;
}

// Turns a node's value into text through Value(), not ValueOrDefault(). A missing element
// therefore surfaces as EInexistentBinding instead of passing as an empty string or a zero.
template <class T>
std::string Strict(const vexa::xml::Node<T>& node) {
  // The branches are chosen at compile time, so Text() needs an overload only for types that are
  // neither string, double nor int.
  if constexpr (std::is_same_v<T, std::string>) {
    return node.Value();
  } else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, int>) {
    // A double gets six decimals and an int none: 2.0 gives "2.000000", 2 gives "2". An expected
    // value in a table therefore also pins the getter's type.
    return std::to_string(node.Value());
  } else {
    return Text(node.Value());
  }
}

// ---- the version classes ----

class LegacyV2Version : public testing::TestWithParam<TVersao> {};

// Compares addresses, not contents: the factory must hand out the very class object that the test
// parameter names, and each bound message must point back to that same object. The null root
// classes for the two monitoring kinds are what leaves such files without a binding in these
// versions.
TEST_P(LegacyV2Version, IsRegisteredWithItsTextAndPrefix) {
  const TArquivoTissClass* registered = ArquivoTissFactory().GetArquivoTissClass(GetParam().Versao);
  // Stops here on null, because the lines below dereference the pointer.
  ASSERT_NE(registered, nullptr);
  EXPECT_EQ(registered, &GetParam().Class());
  EXPECT_EQ(registered->GetNamespace(), GetParam().Prefix);
  EXPECT_EQ(registered->RootClasses[vexa::tiss::taMonitoramento], nullptr);
  EXPECT_EQ(registered->RootClasses[vexa::tiss::taMonitoramentoQualidade], nullptr);
  for (const std::string& kind : Kinds()) {
    const TBoundFile file = BindFixture(GetParam().Versao, kind);
    EXPECT_EQ(file.Mensagem->Versao(), GetParam().Versao);
    // VersionClass() is reached through TArquivoTissBase, so this relies on each bound message
    // deriving from it; the cast gives null otherwise.
    EXPECT_EQ(&std::dynamic_pointer_cast<TArquivoTissBase>(file.Mensagem)->VersionClass(),
              registered);
  }
}

// A monitoring file whose header names a 2.x version is refused, naming the version.
TEST_P(LegacyV2Version, RefusesAMonitoringFile) {
  const std::string text =
      "<ans:mensagemEnvioANS xmlns:ans=\"http://www.ans.gov.br/padroes/tiss/schemas\">"
      "<ans:cabecalho><ans:identificacaoTransacao><ans:tipoTransacao>MONITORAMENTO"
      "</ans:tipoTransacao></ans:identificacaoTransacao><ans:versaoPadrao>" +
      GetParam().Versao + "</ans:versaoPadrao></ans:cabecalho></ans:mensagemEnvioANS>";
  // Written as try and catch, not EXPECT_THROW, because the message text is checked too.
  // ADD_FAILURE covers the path on which nothing is thrown, which would otherwise pass unnoticed.
  try {
    ArquivoTissFactory().GetNewArquivoTiss(vexa::xml::TXml::Create(text));
    ADD_FAILURE() << "bound";
  } catch (const vexa::tiss::ETissMessageNotImplemented& error) {
    EXPECT_STREQ(error.what(), ("Tipo de arquivo TISS não implementado na versão " +
                                GetParam().Versao + " do TISS.")
                                   .c_str());
  }
}

// Every getter leaves the document as it was, even where the guide lacks the groups that the
// getters step into: each fixture is read whole, and again without each group of its guide.
TEST_P(LegacyV2Version, ReadingEveryGetterLeavesTheDocumentUnchanged) {
  for (const std::string& kind : Kinds()) {
    const std::string text = FixtureText(GetParam().Versao, kind);
    // Entry 0 is the untouched fixture; each later entry lacks one group of the guide. The groups
    // are not removed cumulatively.
    std::vector<std::string> texts{text};
    const TBoundFile whole = BindText(text);
    // The guide interface is cast to IXmlBinding to reach its raw node. Only the batch's first
    // guide supplies the group names.
    const auto guia = std::dynamic_pointer_cast<vexa::xml::IXmlBinding>(whole.Lote()->Guias()[0]);
    for (const auto& child : guia->Node()->Childs()) {
      const auto& grandchildren = child->Childs();
      // A child counts as a group when at least one of its own children is an element. Children
      // that hold just text are skipped, since no getter steps into them. The names are taken from
      // the bound document, so a group added to a fixture is covered without a change here.
      if (std::any_of(grandchildren.begin(), grandchildren.end(),
                      [](const auto& node) { return node->IsTagNode(); })) {
        texts.push_back(Without(text, std::string(child->Name())));
      }
    }
    for (const std::string& each : texts) {
      // The trace shows the position in texts, with 0 for the whole file. The subtraction works
      // because a vector is contiguous and the loop variable refers to the element itself;
      // iterating by value would break it.
      SCOPED_TRACE(kind + ", " + std::to_string(&each - texts.data()));
      const TBoundFile file = BindText(each);
      // The baseline is the document's own rendering, taken after binding and before the first
      // getter. Comparing with the source text instead would also test whether rendering repeats
      // its layout.
      const std::string before = file.Render();
      // The results of both calls are dropped: what counts is that walking the getters and
      // collecting the message's information leaves no trace in the document.
      MensagemReads(file.Mensagem);
      file.Mensagem->Informations();
      EXPECT_EQ(file.Render(), before);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, LegacyV2Version, testing::ValuesIn(Versoes()), VersaoLabel);

// Pins the factory's first four entries, in the order of Versoes(), so a new version class must be
// registered behind them. Later entries are left open by the lower bound on the size.
TEST(LegacyV2Versions, AreTheFirstInTheFactorysSearchOrder) {
  const TArquivoTissFactory& factory = ArquivoTissFactory();
  const auto& classes = factory.ArquivoTissClasses();
  ASSERT_GE(classes.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(classes[i], &Versoes()[i].Class());
  // The lookup wants the exact version text. It neither pads numbers ("2.2.1" is not "2.02.01")
  // nor trims spaces, and a well-formed but unregistered version gives null, not the nearest one.
  for (const std::string versao : {"2.2.1", "2.02.01 ", " 2.02.01", "2.02.04"}) {
    EXPECT_EQ(factory.GetArquivoTissClass(versao), nullptr) << versao;
  }
}

// ---- the public 2.01.03 consultation batch ----

TEST(LegacyV2Consulta, ThePublicBatchOf2_01_03ReadsItsFiveGuides) {
  // Opened in binary mode so that the bytes reach the conversion below as they are on disk.
  std::ifstream sample(std::filesystem::path(ZEZ_SAMPLES_DIR) /
                           "2.01.03_loteGuias-consulta__gledstonprego_componentestiss__Demo_temp_"
                           "v2008-03-07.xml",
                       std::ios::binary);
  ASSERT_TRUE(sample);
  // The file's bytes are Windows-1252 and are converted to UTF-8 before binding. The clinic's name
  // depends on it: its "Í" is one byte in the file and two in the expected literal.
  const TBoundFile file = BindText(
      vexa::platform::windows1252::ToUtf8(std::string{std::istreambuf_iterator<char>(sample), {}}));
  EXPECT_EQ(file.Lote()->QtdGuias(), 5);
  EXPECT_EQ(file.Lote()->TipoGuia(), vexa::tiss::tgConsulta);
  const auto guia = file.Guias()->GuiasConsulta()->GetItem(0);
  EXPECT_EQ(guia->NumeroGuia(), "1");
  EXPECT_EQ(guia->Cabecalho()->RegistroAns().Value(), "0");
  EXPECT_EQ(guia->ContratadoExecutante()->Nome().Value(), "CLÍNICA");
  EXPECT_EQ(file.Mensagem->Cabecalho()->Origem()->IdentificacaoPrestador()->CNPJ().Value(),
            "02762719000195");
  // The consultation procedure has no value in 2.01.03.
  EXPECT_DOUBLE_EQ(file.Lote()->ValorTotal(), 0);
}

// ---- consultation (2.02.02, written with "ansTISS") ----

void CheckConsulta(const TBoundFile& file) {
  // ASSERT returns from this helper only, not from the calling test. It guards GetItem(0), which
  // needs at least one guide.
  ASSERT_EQ(file.Guias()->GuiasConsulta()->Count(), 1);
  EXPECT_EQ(file.Guias()->GuiasSpSadt()->Count(), 0);
  const auto guia = file.Guias()->GuiasConsulta()->GetItem(0);
  const auto beneficiario = guia->DadosBeneficiario();
  const auto contratado = guia->ContratadoExecutante();
  const auto profissional = guia->ProfissionalExecutante();
  const auto atendimento = guia->DadosAtendimento();
  // The lambdas read through the locals above, so each part of the guide is fetched once and then
  // asked for several values. The guide's total is expected as "0.000000": a consultation without
  // a value yields zero, not an error.
  CheckReads({
      {"NumeroLote", [&] { return file.Lote()->NumeroLote().Value(); }, "88"},
      {"NumeroGuia", [&] { return guia->NumeroGuia(); }, "CONS-1"},
      {"ValorTotalGuia", [&] { return std::to_string(guia->ValorTotalGuia()); }, "0.000000"},
      {"RegistroAns", [&] { return guia->Cabecalho()->RegistroAns().Value(); }, "123456"},
      {"NumeroGuiaOperadora", [&] { return guia->NumeroGuiaOperadora().Value(); }, "OP-CONS-1"},
      {"NumeroCarteira", [&] { return beneficiario->NumeroCarteira().Value(); }, "0005"},
      {"NomeBeneficiario", [&] { return beneficiario->NomeBeneficiario().Value(); }, "Cármen Dias"},
      {"NumeroCNS", [&] { return beneficiario->NumeroCNS().Value(); }, "987654321098765"},
      {"Cpf", [&] { return contratado->Cpf().Value(); }, "11144477735"},
      {"Nome", [&] { return contratado->Nome().Value(); }, "Consultorio Dias"},
      {"CNES", [&] { return contratado->CNES().Value(); }, "5555555"},
      {"Profissional.Nome", [&] { return profissional->Nome().Value(); }, "Dr. Clinico"},
      {"Conselho", [&] { return profissional->Conselho().Value(); }, "CRM"},
      {"NumeroConselho", [&] { return profissional->NumeroConselho().Value(); }, "777"},
      {"UF", [&] { return profissional->UF().Value(); }, "BA"},
      {"CBOS", [&] { return profissional->CBOS().Value(); }, "2232.08"},
      {"IndicacaoAcidente", [&] { return guia->IndicacaoAcidente().Value(); }, "1"},
      {"DataAtendimento", [&] { return Strict(atendimento->DataAtendimento()); }, "2009-05-04"},
      {"TipoConsulta", [&] { return atendimento->TipoConsulta().Value(); }, "1"},
      {"CodigoTabela", [&] { return atendimento->Procedimento()->CodigoTabela().Value(); }, "16"},
      {"CodigoProcedimento",
       [&] { return atendimento->Procedimento()->CodigoProcedimento().Value(); }, "00010014"},
      {"Observacao", [&] { return guia->Observacao().Value(); }, "Consulta de rotina"},
  });
  // The contracted party is identified by its CPF in this fixture, so the CNPJ has no element.
  EXPECT_FALSE(contratado->Cnpj().HasNode());
}

TEST(LegacyV2Consulta, ReadsEveryGetter) {
  CheckConsulta(BindFixture("2.02.02", "consulta"));
}

// The binding matches local names: the same file written with "ans" reads the same.
TEST(LegacyV2Consulta, AFileWrittenWithAnsReadsTheSame) {
  CheckConsulta(BindText(WithPrefix(FixtureText("2.02.02", "consulta"), "ansTISS", "ans")));
}

// ---- SP/SADT (2.01.03, and 2.02.03 written with "ansTISS") ----

class LegacyV2SpSadt : public testing::TestWithParam<std::string> {
 protected:
  TBoundFile File() const { return BindFixture(GetParam(), "spsadt"); }
  // Expects exactly one guide and returns it. The check is an EXPECT because ASSERT can only be
  // used in a function that returns void.
  IGuiaSpSadtPtr Guia(const TBoundFile& file) const {
    EXPECT_EQ(file.Guias()->GuiasSpSadt()->Count(), 1);
    return file.Guias()->GuiasSpSadt()->GetItem(0);
  }
};

// One set of expected values serves both versions, although their fixtures use different prefixes:
// the getters must hide the difference between the two layouts.
TEST_P(LegacyV2SpSadt, ReadsEveryGetter) {
  const TBoundFile file = File();
  const auto guia = Guia(file);
  const auto autorizacao = guia->DadosAutorizacao();
  const auto solicitante = guia->DadosSolicitante();
  const auto executante = guia->DadosExecutante();
  const auto atendimento = guia->DadosAtendimento();
  const auto valor = guia->ValorTotal();
  // The fixture's amounts agree with each other: procedures 100.00, materials 10.00 and OPME 13.45
  // make the guide's total of 123.45. Keep them in step when the fixture changes, even though the
  // total is read from its own element and not added up.
  CheckReads({
      {"NumeroGuia", [&] { return guia->NumeroGuia(); }, "SADT-1"},
      {"ValorTotalGuia", [&] { return std::to_string(guia->ValorTotalGuia()); }, "123.450000"},
      {"RegistroAns", [&] { return guia->Cabecalho()->RegistroAns().Value(); }, "123456"},
      {"GuiaPrincipal", [&] { return guia->Cabecalho()->GuiaPrincipal().Value(); }, "PRINC-1"},
      {"Autorizacao.NumeroGuiaOperadora",
       [&] { return autorizacao->NumeroGuiaOperadora().Value(); }, "OP-1"},
      {"Autorizacao.Senha", [&] { return autorizacao->Senha().Value(); }, "S123"},
      {"Solicitante.Cpf", [&] { return solicitante->ContratadoSolicitante()->Cpf().Value(); },
       "11144477735"},
      {"Solicitante.Nome", [&] { return solicitante->ContratadoSolicitante()->Nome().Value(); },
       "Clinica Solicitante"},
      {"Solicitante.Conselho",
       [&] { return solicitante->ProfissionalSolicitante()->Conselho().Value(); }, "CRM"},
      {"Executante.Codigo",
       [&] { return executante->ContratadoExecutante()->CodigoPrestadorNaOperadora().Value(); },
       "EXEC-9"},
      {"Executante.Nome", [&] { return executante->ContratadoExecutante()->Nome().Value(); },
       "Laboratorio Executante"},
      {"Executante.CNES", [&] { return executante->CNES().Value(); }, "7654321"},
      {"IndicacaoClinica", [&] { return guia->DadosSolicitacao()->IndicacaoClinica().Value(); },
       "Dor toracica"},
      {"CaraterAtendimento", [&] { return guia->DadosSolicitacao()->CaraterAtendimento().Value(); },
       "E"},
      {"TipoAtendimento", [&] { return atendimento->TipoAtendimento().Value(); }, "04"},
      {"IndicacaoAcidente", [&] { return atendimento->IndicacaoAcidente().Value(); }, "0"},
      {"ValorProcedimentos", [&] { return Strict(valor->ValorProcedimentos()); }, "100.000000"},
      {"ValorMateriais", [&] { return Strict(valor->ValorMateriais()); }, "10.000000"},
      {"ValorOPME", [&] { return Strict(valor->ValorOPME()); }, "13.450000"},
      {"Observacao", [&] { return guia->Observacao().Value(); }, "Guia de teste"},
  });
  EXPECT_FALSE(valor->ValorDiarias().HasNode());

  const auto procedimentos = guia->ProcedimentosExecutados();
  ASSERT_EQ(procedimentos->Count(), 1);
  const auto procedimento = procedimentos->GetProcedimento(0);
  // Two units at 50.00 give the line total of 100.00, which is also the ValorProcedimentos of the
  // value group.
  CheckReads({
      {"CodigoProcedimento",
       [&] { return procedimento->Procedimento()->CodigoProcedimento().Value(); }, "40301010"},
      {"DescricaoProcedimento",
       [&] { return procedimento->Procedimento()->DescricaoProcedimento().Value(); }, "Exame"},
      {"QuantidadeExecutada", [&] { return Strict(procedimento->QuantidadeExecutada()); },
       "2.000000"},
      {"ValorUnitario", [&] { return Strict(procedimento->ValorUnitario()); }, "50.000000"},
      {"ValorTotal", [&] { return Strict(procedimento->ValorTotal()); }, "100.000000"},
  });
  ASSERT_EQ(procedimento->Equipe()->Count(), 1);
  const auto membro = procedimento->Equipe()->GetItem(0);
  CheckReads({
      {"GrauParticipacao", [&] { return membro->GrauParticipacao().Value(); }, "00"},
      {"CodigoProfissional",
       [&] { return membro->CodigoProfissional()->CodigoPrestadorNaOperadora().Value(); }, "MED-3"},
      {"NomeProfissional", [&] { return membro->NomeProfissional().Value(); }, "Dr. Cirurgiao"},
      {"Conselho", [&] { return membro->Conselho().Value(); }, "CRM"},
      {"NumeroConselho", [&] { return membro->NumeroConselho().Value(); }, "1234"},
      {"UF", [&] { return membro->UF().Value(); }, "RJ"},
  });
  // The team member is identified by a code at the operator, so the CPF alternative has no
  // element.
  EXPECT_FALSE(membro->CodigoProfissional()->CpfContratado().HasNode());

  const auto despesas = guia->OutrasDespesas();
  ASSERT_EQ(despesas->Count(), 1);
  const auto despesa = despesas->GetDespesa(0);
  const auto executada = despesa->DespesaExecutada();
  // Four units at 2.50 give 10.00, the amount that the value group states as ValorMateriais and
  // that TotalMateriais() must return below.
  CheckReads({
      {"CodigoDespesa", [&] { return despesa->CodigoDespesa().Value(); }, "3"},
      {"CodigoProcedimento", [&] { return executada->CodigoProcedimento().Value(); }, "90000001"},
      {"CodigoTabela", [&] { return executada->CodigoTabela().Value(); }, "95"},
      {"DescricaoProcedimento", [&] { return executada->DescricaoProcedimento().Value(); },
       "Seringa"},
      {"QuantidadeExecutada", [&] { return Strict(executada->QuantidadeExecutada()); }, "4.000000"},
      {"ValorUnitario", [&] { return Strict(executada->ValorUnitario()); }, "2.500000"},
      {"ValorTotal", [&] { return Strict(executada->ValorTotal()); }, "10.000000"},
  });
  EXPECT_DOUBLE_EQ(despesas->TotalMateriais(), 10);
}

// The request adapter over the guide has no element of its own; the executant's party is a
// second binding of the executant's element. Each is the same object at every request.
TEST_P(LegacyV2SpSadt, TheAdaptersAreKeptAndThePartyHasTheExecutantsElement) {
  const TBoundFile file = File();
  const auto guia = Guia(file);
  // Compares the pointers of two requests, so an adapter built anew on each call would fail here.
  EXPECT_EQ(guia->DadosSolicitacao(), guia->DadosSolicitacao());
  EXPECT_FALSE(guia->DadosSolicitacao()->HasNode());
  const auto executante = guia->DadosExecutante();
  EXPECT_EQ(executante->ContratadoExecutante(), executante->ContratadoExecutante());
  EXPECT_TRUE(executante->ContratadoExecutante()->HasNode());
  EXPECT_EQ(executante->ContratadoExecutante()->Node(), executante->Node());
  EXPECT_TRUE(executante->ContratadoExecutante()->Nome().HasNode());

  // Without the executant's element, the party has none either, and reading creates none.
  const std::string prefix = GetParam() == "2.01.03" ? "ans" : "ansTISS";
  // Binds a second document without the executant's element, leaving the first one untouched for
  // comparison.
  const TBoundFile without =
      BindText(Without(FixtureText(GetParam(), "spsadt"), prefix + ":prestadorExecutante"));
  const std::string before = without.Render();
  const auto contratado = Guia(without)->DadosExecutante()->ContratadoExecutante();
  EXPECT_FALSE(contratado->HasNode());
  EXPECT_FALSE(contratado->Nome().HasNode());
  // Must stand before the SetValue below, which changes the document on purpose.
  EXPECT_EQ(without.Render(), before);
  // Writing the name creates the missing prestadorExecutante as well. The contratado object
  // fetched before the write sees the new element without being requested again, so a caller may
  // keep it across the edit.
  contratado->Nome().SetValue("Novo Executante");
  EXPECT_TRUE(contratado->HasNode());
  EXPECT_EQ(contratado->Node()->Name(), prefix + ":prestadorExecutante");
}

// The total comes from totalGeral alone. With that element removed the parts of 100.00, 10.00 and
// 13.45 still stand in the group, yet the result is 0, so nothing is summed as a fallback. A
// missing group and a text that is not a number also give 0 without throwing.
TEST_P(LegacyV2SpSadt, TheTotalIsTheValueGroupsGeneralTotal) {
  const std::string prefix = GetParam() == "2.01.03" ? "ans" : "ansTISS";
  const std::string total = "<" + prefix + ":totalGeral>123.45</" + prefix + ":totalGeral>";
  const std::string text = FixtureText(GetParam(), "spsadt");
  // The guide's value group: the one holding servicosExecutados.
  const std::size_t group = text.find("<" + prefix + ":valorTotal>\n              <" + prefix);
  const std::string close = "</" + prefix + ":valorTotal>";
  const std::size_t groupEnd = text.find(close, group) + close.size();
  // Needed before the cases are built: with npos, substr(0, group) would keep the whole text and
  // the case without the group would not test what it names.
  ASSERT_NE(group, std::string::npos);
  struct TCase {
    std::string Name;
    std::string Text;
    double Total;
  };
  const std::vector<TCase> cases = {
      {"as written", text, 123.45},
      {"no totalGeral", Replaced(text, total, ""), 0},
      {"no valorTotal", text.substr(0, group) + text.substr(groupEnd), 0},
      {"not a number", Replaced(text, ">123.45<", ">abc<"), 0},
  };
  for (const TCase& c : cases) {
    const TBoundFile file = BindText(c.Text);
    EXPECT_DOUBLE_EQ(Guia(file)->ValorTotalGuia(), c.Total) << c.Name;
  }
}

// The values that the version lacks are null values: no element, and never one to write.
TEST_P(LegacyV2SpSadt, FieldsTheVersionCannotHoldAreNullValues) {
  const TBoundFile file = File();
  const auto guia = Guia(file);
  const auto procedimento = guia->ProcedimentosExecutados()->GetProcedimento(0);
  const auto despesa = guia->OutrasDespesas()->GetDespesa(0);
  // The table holds the nodes themselves, not their values, so that one loop can check presence,
  // default and writing for each.
  const std::vector<std::pair<std::string, vexa::xml::Node<std::string>>> nulls = {
      {"AtendimentoRN", guia->DadosBeneficiario()->AtendimentoRN()},
      {"TipoConsulta", guia->DadosAtendimento()->TipoConsulta()},
      {"MotivoEncerramento", guia->DadosAtendimento()->MotivoEncerramento()},
      {"RegimeAtendimento", guia->DadosAtendimento()->RegimeAtendimento()},
      {"SaudeOcupacional", guia->DadosAtendimento()->SaudeOcupacional()},
      {"UnidadeMedida", despesa->DespesaExecutada()->UnidadeMedida()},
      {"RegistroANVISA", despesa->DespesaExecutada()->RegistroANVISA()},
      {"CodigoReferenciaFabricante", despesa->DespesaExecutada()->CodigoReferenciaFabricante()},
      {"AutorizacaoFuncionamento", despesa->DespesaExecutada()->AutorizacaoFuncionamento()},
  };
  // A null value reads as absent and falls back to an empty string, but a write throws. An edit
  // that the version cannot store is thus reported to the caller, not silently lost.
  for (const auto& [name, value] : nulls) {
    EXPECT_FALSE(value.HasNode()) << name;
    EXPECT_EQ(value.ValueOrDefault(), "") << name;
    EXPECT_THROW(value.SetValue("x"), EInexistentBinding) << name;
  }
  EXPECT_FALSE(guia->DadosSolicitacao()->DataSolicitacao().HasNode());
  EXPECT_FALSE(procedimento->SequencialItem().HasNode());
  EXPECT_FALSE(despesa->SequencialItem().HasNode());
  EXPECT_FALSE(despesa->ItemVinculado().HasNode());
  // Value() on a null value throws, where ValueOrDefault() above returns a default. Code that
  // handles several versions must ask HasNode() first or use the default.
  EXPECT_THROW(procedimento->SequencialItem().Value(), EInexistentBinding);
}

// Reading into groups that the guide lacks adds nothing to it.
TEST_P(LegacyV2SpSadt, ReadingAbsentGroupsAddsNoElement) {
  const std::string prefix = GetParam() == "2.01.03" ? "ans" : "ansTISS";
  std::string text = FixtureText(GetParam(), "spsadt");
  // The groups are removed one after another from the same text, so the file bound below lacks all
  // three at once.
  for (const std::string group :
       {"OPMUtilizada", "prestadorExecutante", "identificacaoGuiaSADTSP"}) {
    text = Without(text, prefix + ":" + group);
  }
  const TBoundFile file = BindText(text);
  const std::string before = file.Render();
  const auto guia = Guia(file);
  // The value group itself is still there; only OPMUtilizada, from which ValorOPME is read, is
  // gone. The same getter gives 13.45 on the whole fixture.
  EXPECT_FALSE(guia->ValorTotal()->ValorOPME().HasNode());
  EXPECT_DOUBLE_EQ(guia->ValorTotal()->ValorOPME().ValueOrDefault(), 0);
  EXPECT_FALSE(guia->DadosExecutante()->ContratadoExecutante()->Nome().HasNode());
  EXPECT_FALSE(guia->DadosExecutante()->CNES().HasNode());
  EXPECT_FALSE(guia->DadosAutorizacao()->NumeroGuiaOperadora().HasNode());
  // The guide number is a plain string, not a node, so a missing header shows as an empty text and
  // cannot be told from an empty number.
  EXPECT_EQ(guia->NumeroGuia(), "");
  EXPECT_EQ(file.Render(), before);
}

// A team member added to a procedure without team creates the team group as the procedure's
// first child, with the document's prefix.
TEST_P(LegacyV2SpSadt, AddingATeamMemberCreatesTheTeamFirst) {
  const std::string prefix = GetParam() == "2.01.03" ? "ans" : "ansTISS";
  const TBoundFile file = BindText(Without(FixtureText(GetParam(), "spsadt"), prefix + ":equipe"));
  const auto procedimento = Guia(file)->ProcedimentosExecutados()->GetProcedimento(0);
  // Without a team the getter still returns a list, with a count of 0, and never null. That list
  // is what Add() is called on.
  ASSERT_EQ(procedimento->Equipe()->Count(), 0);
  procedimento->Equipe()->Add()->GrauParticipacao().SetValue("01");
  ASSERT_EQ(procedimento->Equipe()->Count(), 1);
  const auto procedimentoNode =
      std::dynamic_pointer_cast<vexa::xml::IXmlBinding>(procedimento)->Node();
  // The procedure already has other children, so appending the new group would put it last. Being
  // first shows that the insertion follows the declared order of the elements.
  EXPECT_EQ(procedimentoNode->Childs().front()->Name(), prefix + ":equipe");
  // The getter and the element have different names: GrauParticipacao is written as
  // posicaoProfissional in these versions.
  EXPECT_EQ(procedimento->Equipe()->GetItem(0)->GrauParticipacao().XmlNode()->Name(),
            prefix + ":posicaoProfissional");
}

// Test names may hold only letters, digits and underscores, so the dots are replaced: "2.01.03"
// becomes "v2_01_03".
INSTANTIATE_TEST_SUITE_P(Versions, LegacyV2SpSadt, testing::Values("2.01.03", "2.02.03"),
                         [](const auto& testInfo) {
                           return "v" + vexa::test::ReplacedAll(testInfo.param, ".", "_");
                         });

// ---- fees (2.01.03) ----

TEST(LegacyV2Honorarios, ReadsEveryGetterAndItsAuthorisationFromTheHeader) {
  const TBoundFile file = BindFixture("2.01.03", "honorarios");
  ASSERT_EQ(file.Guias()->GuiasHonorarios()->Count(), 1);
  const auto guia = file.Guias()->GuiasHonorarios()->GetItem(0);
  const auto autorizacao = guia->DadosAutorizacao();
  // The operator's guide number is asked of the authorisation object, though this version keeps it
  // in the guide's header. ValorTotalGuia and ValorTotalHonorarios both give 80.00, once as a
  // plain number and once as a node.
  CheckReads({
      {"NumeroGuia", [&] { return guia->NumeroGuia(); }, "HON-1"},
      {"ValorTotalGuia", [&] { return std::to_string(guia->ValorTotalGuia()); }, "80.000000"},
      {"ValorTotalHonorarios", [&] { return Strict(guia->ValorTotalHonorarios()); }, "80.000000"},
      {"DataEmissaoGuia", [&] { return Strict(guia->DataEmissaoGuia()); }, "2008-03-11"},
      {"GuiaSolicitacaoInternacao", [&] { return guia->GuiaSolicitacaoInternacao().Value(); },
       "INT-5"},
      {"NumeroGuiaOperadora", [&] { return autorizacao->NumeroGuiaOperadora().Value(); }, "OP-7"},
      {"NumeroCNS", [&] { return guia->DadosBeneficiario()->NumeroCNS().Value(); },
       "123456789012345"},
      {"LocalContratado.Cnpj", [&] { return guia->LocalContratado()->Cnpj().Value(); },
       "11222333000181"},
      {"LocalContratado.CNES", [&] { return guia->LocalContratado()->CNES().Value(); }, "1111111"},
      {"ContratadoExecutante.Codigo",
       [&] { return guia->ContratadoExecutante()->CodigoPrestadorNaOperadora().Value(); },
       "MED-77"},
      {"ContratadoExecutante.Nome", [&] { return guia->ContratadoExecutante()->Nome().Value(); },
       "Dr. Honorario"},
      {"ContratadoExecutante.CNES", [&] { return guia->ContratadoExecutante()->CNES().Value(); },
       "2222222"},
  });
  // The authorisation is an adapter: it has no element of its own even though its operator number
  // was just read. HasNode() on it therefore says nothing about whether its fields have values.
  EXPECT_FALSE(autorizacao->HasNode());
  EXPECT_EQ(guia->DadosAutorizacao(), autorizacao);
  // Storing the results of HasNode() lets getters with different value types share one table.
  for (const auto& [name, hasNode] : std::vector<std::pair<std::string, bool>>{
           {"DataAutorizacao", autorizacao->DataAutorizacao().HasNode()},
           {"Senha", autorizacao->Senha().HasNode()},
           {"DataValidadeSenha", autorizacao->DataValidadeSenha().HasNode()}}) {
    EXPECT_FALSE(hasNode) << name;
  }
  // The exception's text is checked because it names the missing binding, here by its getter.
  try {
    autorizacao->Senha().Value();
    ADD_FAILURE() << "read";
  } catch (const EInexistentBinding& error) {
    EXPECT_STREQ(error.what(), "Binding \"Senha\" not exists.");
  }

  const auto procedimento = guia->ProcedimentosRealizados()->GetProcedimento(0);
  EXPECT_EQ(procedimento->Procedimento()->CodigoProcedimento().Value(), "31005497");
  EXPECT_EQ(procedimento->HoraInicial().Value(), "08:00");
  EXPECT_EQ(procedimento->Equipe()->Count(), 0);

  // The version has no hospitalisation data here: a new null object at every request.
  const auto internacao = guia->DadosInternacao();
  // Unlike the authorisation, which is kept, this object is not cached, so code must not compare
  // it by pointer. The variable keeps the first object alive, which stops the second from reusing
  // its address.
  EXPECT_NE(guia->DadosInternacao(), internacao);
  EXPECT_FALSE(internacao->HasNode());
  EXPECT_FALSE(internacao->DataInicioFaturamento().HasNode());
  EXPECT_FALSE(internacao->DataFimFaturamento().HasNode());
  // A date written to the null object throws like a text does, so the edit does not vanish
  // unnoticed.
  EXPECT_THROW(internacao->DataInicioFaturamento().SetValue({2008, 3, 1}), EInexistentBinding);
}

// The amount is read from totalGeralHonorario inside the procedure group. Taking away the element
// or its whole group gives 0, though in the first case the procedures are still there.
TEST(LegacyV2Honorarios, TheTotalIsTheProcedureGroupsTotalOfTheFees) {
  const std::string text = FixtureText("2.01.03", "honorarios");
  const std::string total = "<ans:totalGeralHonorario>80.00</ans:totalGeralHonorario>";
  struct TCase {
    std::string Name;
    std::string Text;
    double Total;
  };
  const std::vector<TCase> cases = {
      {"as written", text, 80},
      {"no total", Replaced(text, total, ""), 0},
      {"no procedure group", Without(text, "ans:procedimentosExamesRealizados"), 0},
  };
  for (const TCase& c : cases) {
    const TBoundFile file = BindText(c.Text);
    const auto guia = file.Guias()->GuiasHonorarios()->GetItem(0);
    const std::string before = file.Render();
    EXPECT_DOUBLE_EQ(guia->ValorTotalGuia(), c.Total) << c.Name;
    // Zero stands for "no element" in these cases, so a case with a real total of 0.00 would need
    // a field of its own for this check.
    EXPECT_EQ(guia->ValorTotalHonorarios().HasNode(), c.Total != 0) << c.Name;
    EXPECT_EQ(file.Render(), before) << c.Name;
  }
}

// ---- hospitalisation summary (2.02.01) ----

TEST(LegacyV2ResumoInternacao, ReadsEveryGetterAndSplitsTheDateTimes) {
  const TBoundFile file = BindFixture("2.02.01", "internacao");
  ASSERT_EQ(file.Guias()->GuiasResumoInternacao()->Count(), 1);
  const auto guia = file.Guias()->GuiasResumoInternacao()->GetItem(0);
  const auto internacao = guia->DadosInternacao();
  const auto autorizacao = guia->DadosAutorizacao();
  const auto executante = guia->DadosExecutante();
  // The start and end of the billing period are each one date-time in the file, offered as a date
  // getter and a time getter: the start gives "2008-03-10" and "14:30:00". The guide's total of
  // 240.00 matches its daily rates of 200.00 plus 40.00 of OPME.
  CheckReads({
      {"NumeroGuia", [&] { return guia->NumeroGuia(); }, "INT-1"},
      {"ValorTotalGuia", [&] { return std::to_string(guia->ValorTotalGuia()); }, "240.000000"},
      {"RegistroAns", [&] { return guia->Cabecalho()->RegistroAns().Value(); }, "123456"},
      {"NumeroGuiaSolicitacaoInternacao",
       [&] { return guia->NumeroGuiaSolicitacaoInternacao().Value(); }, "SOL-1"},
      {"NomeBeneficiario", [&] { return guia->DadosBeneficiario()->NomeBeneficiario().Value(); },
       "Ana Lúcia Lima"},
      {"Executante.Cnpj", [&] { return executante->ContratadoExecutante()->Cnpj().Value(); },
       "11222333000181"},
      {"Executante.CNES", [&] { return executante->CNES().Value(); }, "3333333"},
      {"NumeroGuiaOperadora", [&] { return autorizacao->NumeroGuiaOperadora().Value(); },
       "OP-INT-1"},
      {"DataAutorizacao", [&] { return Strict(autorizacao->DataAutorizacao()); }, "2008-03-09"},
      {"Senha", [&] { return autorizacao->Senha().Value(); }, "SI-9"},
      {"CaraterAtendimento", [&] { return internacao->CaraterAtendimento().Value(); }, "U"},
      {"TipoFaturamento", [&] { return internacao->TipoFaturamento().Value(); }, "T"},
      {"DataInicioFaturamento", [&] { return Strict(internacao->DataInicioFaturamento()); },
       "2008-03-10"},
      {"HoraInicioFaturamento", [&] { return Strict(internacao->HoraInicioFaturamento()); },
       "14:30:00"},
      {"DataFinalFaturamento", [&] { return Strict(internacao->DataFinalFaturamento()); },
       "2008-03-12"},
      {"HoraFinalFaturamento", [&] { return Strict(internacao->HoraFinalFaturamento()); },
       "09:15:00"},
      {"TipoInternacao", [&] { return internacao->TipoInternacao().Value(); }, "1"},
      {"RegimeInternacao", [&] { return internacao->RegimeInternacao().Value(); }, "1"},
      {"IndicadorAcidente",
       [&] { return guia->DadosSaidaInternacao()->IndicadorAcidente().Value(); }, "2"},
      {"MotivoEncerramento",
       [&] { return guia->DadosSaidaInternacao()->MotivoEncerramento().Value(); }, "11"},
      {"ValorDiarias", [&] { return Strict(guia->ValorTotal()->ValorDiarias()); }, "200.000000"},
      {"ValorOPME", [&] { return Strict(guia->ValorTotal()->ValorOPME()); }, "40.000000"},
  });
  EXPECT_FALSE(autorizacao->DataValidadeSenha().HasNode());
  // The hospitalisation data is another adapter without an element, although its getters returned
  // values above. It is kept, as the next line shows, in contrast to the null object of a fee
  // guide.
  EXPECT_FALSE(internacao->HasNode());
  EXPECT_EQ(guia->DadosInternacao(), internacao);
  // Lists with nothing behind them come back empty, not null, so callers can loop over them
  // without a check.
  EXPECT_EQ(internacao->Declaracoes()->Count(), 0);
  EXPECT_EQ(guia->DadosSaidaInternacao()->Diagnosticos()->Count(), 0);
  EXPECT_EQ(guia->ProcedimentosExecutados()->Count(), 0);
}

// A header of 2.02.01 identifies the paying source by its registration or by its CNPJ; the
// registration stands only inside the group.
TEST(LegacyV2ResumoInternacao, TheRegistrationIsReadInsideThePayingSource) {
  const std::string text = FixtureText("2.02.01", "internacao");
  // Has to equal the fixture's text to the character, line breaks and indentation included,
  // because it is the text to be replaced.
  const std::string group =
      "<ans:identificacaoFontePagadora>\n                <ans:registroANS>123456</ans:registroANS>"
      "\n              </ans:identificacaoFontePagadora>";
  struct TCase {
    std::string Name;
    std::string Header;
    bool HasRegistro;
  };
  // The last case puts registroANS directly in the header, where 2.01.03 has it. It must not be
  // found: the getter follows the path of its own version and does not search by name.
  const std::vector<TCase> cases = {
      {"registration", group, true},
      {"CNPJ",
       "<ans:identificacaoFontePagadora><ans:cnpjFontePagadora>44555666000199"
       "</ans:cnpjFontePagadora></ans:identificacaoFontePagadora>",
       false},
      {"2.01.03 layout", "<ans:registroANS>123456</ans:registroANS>", false},
  };
  for (const TCase& c : cases) {
    const TBoundFile file = BindText(Replaced(text, group, c.Header));
    const std::string before = file.Render();
    const auto registro =
        file.Guias()->GuiasResumoInternacao()->GetItem(0)->Cabecalho()->RegistroAns();
    EXPECT_EQ(registro.HasNode(), c.HasRegistro) << c.Name;
    EXPECT_EQ(registro.ValueOrDefault(), c.HasRegistro ? "123456" : "") << c.Name;
    EXPECT_EQ(file.Render(), before) << c.Name;
  }
}

// ---- dental (2.02.01) ----

TEST(LegacyV2Odonto, ReadsEveryGetterAndItsAuthorisationFromTheHeader) {
  const TBoundFile file = BindFixture("2.02.01", "odonto");
  ASSERT_EQ(file.Guias()->GuiasOdonto()->Count(), 1);
  const auto guia = file.Guias()->GuiasOdonto()->GetItem(0);
  const auto autorizacao = guia->DadosAutorizacao();
  const auto beneficiario = guia->DadosBeneficiario();
  // The guide has one procedure, so its amounts repeat in the guide's totals: 30 units, 60.00 of
  // value and 5.00 of franchise appear here and in the procedure's table below.
  CheckReads({
      {"NumeroGuia", [&] { return guia->NumeroGuia(); }, "ODO-1"},
      {"ValorTotalGuia", [&] { return std::to_string(guia->ValorTotalGuia()); }, "60.000000"},
      {"NumeroGuiaPrincipal", [&] { return guia->NumeroGuiaPrincipal().Value(); }, "ODO-P"},
      {"NumeroGuiaOperadora", [&] { return autorizacao->NumeroGuiaOperadora().Value(); },
       "OP-ODO-1"},
      {"DataAutorizacao", [&] { return Strict(autorizacao->DataAutorizacao()); }, "2008-03-11"},
      {"Senha", [&] { return autorizacao->Senha().Value(); }, "SO-1"},
      {"DataValidadeSenha", [&] { return Strict(autorizacao->DataValidadeSenha()); }, "2008-04-11"},
      {"Plano", [&] { return beneficiario->Plano().Value(); }, "Plano Odonto"},
      {"NomeEmpresa", [&] { return beneficiario->NomeEmpresa().Value(); }, "Empresa X"},
      {"NumeroTelefone", [&] { return beneficiario->NumeroTelefone().Value(); }, "2155550000"},
      {"NomeTitular", [&] { return beneficiario->NomeTitular().Value(); }, "Pedro Alves"},
      {"DataTerminoTratamento", [&] { return Strict(guia->DataTerminoTratamento()); },
       "2008-03-20"},
      {"TipoAtendimento", [&] { return guia->TipoAtendimento().Value(); }, "1"},
      {"TipoFaturamento", [&] { return guia->TipoFaturamento().Value(); }, "T"},
      {"QuantidadeTotalUS", [&] { return Strict(guia->QuantidadeTotalUS()); }, "30.000000"},
      {"ValorTotalFranquia", [&] { return Strict(guia->ValorTotalFranquia()); }, "5.000000"},
  });
  EXPECT_FALSE(guia->Cabecalho()->RegistroAns().HasNode());
  // The authorisation's four values were read above from the guide's header, so the object itself
  // has no element, as in a fee guide.
  EXPECT_FALSE(autorizacao->HasNode());
  EXPECT_EQ(guia->DadosAutorizacao(), autorizacao);

  ASSERT_EQ(guia->ProcedimentosExecutados()->Count(), 1);
  const auto procedimento = guia->ProcedimentosExecutados()->GetItem(0);
  CheckReads({
      {"CodigoProcedimento",
       [&] { return procedimento->ProcedimentoSolicitado()->CodigoProcedimento().Value(); },
       "81000065"},
      {"CodigoDente", [&] { return procedimento->DenteRegiao()->CodigoDente().Value(); }, "11"},
      {"DenteFace", [&] { return procedimento->DenteFace().Value(); }, "V"},
      {"QuantidadeUS", [&] { return Strict(procedimento->QuantidadeUS()); }, "30.000000"},
      {"ValorProcedimento", [&] { return Strict(procedimento->ValorProcedimento()); }, "60.000000"},
      {"ValorFanquia", [&] { return Strict(procedimento->ValorFanquia()); }, "5.000000"},
      {"DataRealizacao", [&] { return Strict(procedimento->DataRealizacao()); }, "2008-03-13"},
  });
  EXPECT_FALSE(procedimento->Autorizado().HasNode());
  EXPECT_FALSE(procedimento->DenteRegiao()->CodigoRegiao().HasNode());

  // The professionals and the initial situation are not in a 2.x dental guide.
  const auto profissionais = guia->ProfissionaisResponsaveis();
  const auto situacao = guia->SituacaoInicial();
  // Both objects exist, so code shared with other versions can step into them without a null
  // check. Their fields read as absent, and writing one throws.
  EXPECT_FALSE(profissionais->HasNode());
  EXPECT_FALSE(profissionais->NomeProfissionalExecutante().HasNode());
  EXPECT_THROW(profissionais->CroExecutante().SetValue("1"), EInexistentBinding);
  EXPECT_FALSE(situacao->HasNode());
  EXPECT_FALSE(situacao->NumeroGuiaAnexo().HasNode());
  EXPECT_FALSE(situacao->DoencaoPeriodontal().HasNode());
  EXPECT_EQ(situacao->SituacaoClinicaDentes()->Count(), 0);
}

TEST(LegacyV2Odonto, AGuideWithoutHeaderGetsNoHeaderFromItsNumber) {
  const TBoundFile file = BindText(Without(FixtureText("2.02.01", "odonto"), "ans:cabecalhoGuia"));
  // Rendered before the guide is fetched, so that an element created by any of the steps below
  // would show. The number, the authorisation and the main guide's number all lie in the removed
  // header.
  const std::string before = file.Render();
  const auto guia = file.Guias()->GuiasOdonto()->GetItem(0);
  EXPECT_EQ(guia->NumeroGuia(), "");
  EXPECT_FALSE(guia->DadosAutorizacao()->Senha().HasNode());
  EXPECT_FALSE(guia->NumeroGuiaPrincipal().HasNode());
  EXPECT_EQ(file.Render(), before);
}

// ---- writing ----

// An element that an edit creates takes the prefix of the document, whichever prefix the
// version's own files use, at its declared place.
TEST(LegacyV2Writes, ACreatedElementTakesTheDocumentsPrefix) {
  const std::string text =
      Without(FixtureText("2.02.02", "consulta"), "ansTISS:profissionalExecutante");
  // The first prefix is the fixture's own; the second shows that the new element's prefix is taken
  // from the document and not from the version.
  for (const std::string prefix : {"ansTISS", "ans"}) {
    SCOPED_TRACE(prefix);
    const TBoundFile file = BindText(WithPrefix(text, "ansTISS", prefix));
    const auto guia = file.Guias()->GuiasConsulta()->GetItem(0);
    // The getter returns an object even when its element is missing. The write below goes through
    // it and creates both profissionalExecutante and the name inside it.
    ASSERT_FALSE(guia->ProfissionalExecutante()->HasNode());
    guia->ProfissionalExecutante()->Nome().SetValue("Dra. Nova");
    const auto element = guia->ProfissionalExecutante()->Node();
    ASSERT_TRUE(element);
    EXPECT_EQ(element->Name(), prefix + ":profissionalExecutante");
    EXPECT_EQ(guia->ProfissionalExecutante()->Nome().XmlNode()->Name(),
              prefix + ":nomeProfissional");
    // ChildNames lists names without prefix, so one expected text serves both runs. The new
    // element stands between dadosContratado and hipoteseDiagnostica; at the end of the guide it
    // would break the schema's sequence.
    EXPECT_EQ(ChildNames(std::dynamic_pointer_cast<vexa::xml::IXmlBinding>(guia)->Node()),
              "identificacaoGuia,beneficiario,dadosContratado,profissionalExecutante,"
              "hipoteseDiagnostica,dadosAtendimento,observacao");
  }
}

// A version element written into a header that lacks one goes before the generating
// software.
TEST(LegacyV2Writes, TheHeaderVersionGoesBeforeTheGeneratingSoftware) {
  const std::string text = Replaced(FixtureText("2.02.02", "consulta"),
                                    "<ansTISS:versaoPadrao>2.02.02</ansTISS:versaoPadrao>", "");
  const auto xml = vexa::xml::TXml::Create(text);
  // The text no longer states its version, so the test binds it with the root class of 2.02.02
  // directly instead of having one chosen from the header.
  const auto root = vexa::xml::TXmlBinding::Create(Versao("2.02.02").Root(), xml->DocumentNode());
  const auto cabecalho = std::dynamic_pointer_cast<IMensagemTiss>(root)->Cabecalho();
  cabecalho->Versao().SetValue("2.02.02");
  // The new element is fourth, after destino. Appending it would put it behind
  // identificacaoSoftwareGerador, out of its declared order.
  EXPECT_EQ(ChildNames(cabecalho->Node()),
            "identificacaoTransacao,origem,destino,versaoPadrao,identificacaoSoftwareGerador");
}

}  // namespace
