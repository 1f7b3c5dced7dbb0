/*
 * Tests the monitoring batch rules as a group, mostly on texts cut and joined from one valid file.
 * Small helpers split that file into head, guide and tail, so a test can repeat or alter guides
 * and still know the line each one starts on. The tests then bind the text, run the group or a
 * single rule, and check messages, positions, rule tree and clock use. Several compare the
 * rendered file before and after a run, since reading an absent element must not create it. The
 * last ones look at how the file's TISS version changes what is checked.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "MonitoramentoTestFixtures.h"
#include "tiss/validation/ValidationExceptions.h"
#include "tiss/validation/Validator.h"

// The monitoring batch group: the batch-size rule, the guide group's reference date and
// competence, the order of the messages, the tree it builds, and that it never changes the file.
namespace vexa::tiss::validation {
namespace {

namespace fs = std::filesystem;

using test::Drop;
using test::Set;
using test::TTweak;

// Prefix shared by the names of the guide rules, such as the one ending in campo010. The full
// validation test uses it to tell their messages from those of the schema, the hash and the batch
// size.
constexpr std::string_view kGuiaKey = "tiss.monitoramento.loteguias.guia";

// The valid file up to its operator element (which starts on line 15, column 5) and from the
// element's end.
std::string Cabeca() {
  const std::string text = test::GuiaValida();
  const std::string open = "<ans:operadoraParaANS>\n";
  return text.substr(0, text.find(open) + open.size());
}
std::string Cauda() {
  const std::string text = test::GuiaValida();
  // Starts at the indentation of the closing tag, not at the tag itself, so that head, guides and
  // tail join without a broken line.
  return text.substr(text.find("    </ans:operadoraParaANS>"));
}

// The one guide of a text derived from the valid file.
std::string GuiaDe(const std::string& text) {
  // Both cuts fall on line borders: the start includes the six spaces of indentation and the end
  // includes the line feed. Guides can therefore be placed one after another. The search takes the
  // first match, which is enough because the text holds a single guide.
  const std::size_t begin = text.find("      <ans:guiaMonitoramento>");
  const std::string last = "</ans:guiaMonitoramento>\n";
  return text.substr(begin, text.find(last) + last.size() - begin);
}

// count guides holding only their record type, one per line from line 16.
std::string GuiasMinimas(int count) {
  std::string text = Cabeca();
  for (int i = 0; i < count; ++i) {
    text +=
        "      <ans:guiaMonitoramento><ans:tipoRegistro>1</ans:tipoRegistro>"
        "</ans:guiaMonitoramento>\n";
  }
  return text + Cauda();
}

std::shared_ptr<TGuiaMonitoramentoValidation> GuiaGroupOf(
    const std::shared_ptr<TMonitoramentoLoteValidation>& lote) {
  // Index 1 is the guide group because the batch-size rule is registered first. If that order
  // changed, the cast would give null here, and the callers use the result without checking it.
  return std::dynamic_pointer_cast<TGuiaMonitoramentoValidation>(lote->Validations().at(1));
}

// ---- the batch size ----

struct TSizeCase {
  int Guias;
  xml::TMessageType Type;
  std::string Reason;
  int Line;
  int LinePos;
};

// Tests both sides of the limit: 10,000 guides are still allowed, and 10,001 are one too many. The
// numbers in the texts are written with a point between the thousands.
TEST(MonitoramentoLoteTest, BatchOfTenThousandGuidesPassesAndOneMoreFails) {
  const TSizeCase cases[] = {
      {10000, xml::mtSuccess, "O lote não excede o limite máximo permitido de 10.000 guias.", 15,
       5},
      {10001, xml::mtError,
       "De acordo com o padrão TISS, um lote de monitoramento pode conter no máximo 10.000 guias. "
       "Porém, 10.001 guias foram encontradas no XML.",
       15 + 10001, 7},
  };
  for (const TSizeCase& kase : cases) {
    SCOPED_TRACE(kase.Guias);
    const auto arquivoTiss = test::Bind(GuiasMinimas(kase.Guias));
    // The rule is built and visited on its own and not through the batch group, so the thousands
    // of minimal guides do not add messages of their own and the count below can be exactly one.
    const auto rule = TValidation::New<TLoteComMaisDeDezMilGuiasValidation>();
    rule->Visit(std::dynamic_pointer_cast<binding::IMonitoramento>(arquivoTiss));
    const TValidationMessages& messages = rule->ValidationMessages();
    // The rule reports success as well as failure, so one message is expected in both cases.
    ASSERT_EQ(messages.Count(), 1u);
    const auto& message = messages[0];
    EXPECT_EQ(message->Validation()->Name(),
              "tiss.monitoramento.loteguias.lotecommaisdedezmilguias");
    EXPECT_EQ(message->MsgType(), kase.Type);
    EXPECT_EQ(message->Reason(), kase.Reason);
    EXPECT_EQ(message->Line(), kase.Line);
    EXPECT_EQ(message->LinePos(), kase.LinePos);
    EXPECT_EQ(message->SrcText(), "");
    // The size message is about the batch and not about a guide. It must not be of the message
    // type that carries a guide number.
    EXPECT_FALSE(dynamic_cast<const TLoteGuiasMonitoramentoValidationMessage*>(message.get()));
  }
}

TEST(MonitoramentoLoteTest, BatchWithoutGuidesGetsTheSizeMessageAlone) {
  const auto messages = test::RunLote(
      test::BindFixture(test::kFixtures / "tiss" / "monitoramento-1.00.00" / "sem-movimento.xml"));
  ASSERT_EQ(messages.Count(), 1u);
  EXPECT_EQ(messages[0]->MsgType(), xml::mtSuccess);
  // The operator element gives the success message a place even when it has no guides. The next
  // test has no such element, and there the line is 0.
  EXPECT_NE(messages[0]->Line(), 0);
}

TEST(MonitoramentoLoteTest, FileWithoutOperatorElementKeepsWithoutIt) {
  // Cuts the head just before the operator element and closes the two elements still open by hand,
  // so the text remains well-formed XML.
  const auto arquivoTiss =
      test::Bind(Cabeca().substr(0, Cabeca().find("    <ans:operadoraParaANS>")) +
                 "  </ans:Mensagem>\n</ans:mensagemEnvioANS>\n");
  // Rendered before the run, to be compared afterwards. If a rule created the missing operator
  // element while looking for it, the two texts would differ.
  const std::string before = test::Render(arquivoTiss);
  const auto messages = test::RunLote(arquivoTiss);
  ASSERT_EQ(messages.Count(), 1u);
  EXPECT_EQ(messages[0]->MsgType(), xml::mtSuccess);
  EXPECT_EQ(messages[0]->Line(), 0);
  EXPECT_EQ(test::Render(arquivoTiss), before);
}

// ---- order and identity of the messages ----

TEST(MonitoramentoLoteTest, MessagesFollowTheGuidesAndTheRegistrationOrder) {
  // The first guide breaks two rules: a quantity of -1 in a package item gives 079, and the
  // missing version gives 010. The quantity tweak is listed first on purpose of the check: 010
  // still has to come first in the result.
  const std::string primeira = GuiaDe(
      test::Tweaked(test::GuiaValida(), {test::InItemPacote(1, Set("quantidade", "0.5000", "-1")),
                                         Drop("versaoTISSPrestador", "023")}));
  // Has another operator guide number, so the messages of the two guides can be told apart.
  const std::string segunda = GuiaDe(test::Tweaked(
      test::GuiaValida(), {Set("numeroGuia_operadora", "OP-2024-0001", "OP-2024-0002"),
                           Drop("versaoTISSPrestador", "023")}));
  const auto messages = test::RunLote(test::Bind(Cabeca() + primeira + segunda + Cauda()));

  std::vector<std::string> seen;
  for (const auto& message : messages) {
    const auto* campo =
        dynamic_cast<const TLoteGuiasMonitoramentoValidationMessage*>(message.get());
    // Shortens each rule name to the part after its last point and adds the guide number if the
    // message has one. The size message has none and so appears as the bare name.
    seen.push_back(
        message->Validation()->Name().substr(message->Validation()->Name().rfind('.') + 1) +
        (campo ? " " + campo->NumeroGuia() : ""));
  }
  // The outer order is that of the guides in the file, the inner one that of the registered rules.
  // The second guide's 010 therefore comes after the first guide's 079 and is not grouped with the
  // other 010.
  EXPECT_EQ(seen, (std::vector<std::string>{"lotecommaisdedezmilguias", "campo010 OP-2024-0001",
                                            "campo079 OP-2024-0001", "campo010 OP-2024-0002"}));
  // "[Linha: n] [Guia: g] [Campo: f] reason"; 010 points at the operator's guide number (one
  // line up, the version's line being gone).
  EXPECT_EQ(messages[1]->Msg(),
            "[Linha: 36] [Guia: OP-2024-0001] [Campo: 010] A versão TISS utilizada pelo prestador "
            "não foi informada, conforme tabela de domínio nº 69. ");
  EXPECT_EQ(messages[1]->LinePos(), 9);
  EXPECT_EQ(messages[1]->SrcText(), "");
  // The rule is not marked as required, although a missing version is reported for this guide.
  // Whether it is due depends on other data of the guide, such as its origin.
  EXPECT_FALSE(messages[1]->Validation()->Required());
  EXPECT_EQ(messages[1]->Validation()->Description(), "Versão TISS Utilizada pelo Prestador");
}

// The same finding in guide after guide keeps one text and one rule identity for all of its
// messages; each is still a message of its own.
TEST(MonitoramentoLoteTest, RepeatedFindingsShareTheirTextAndRule) {
  const std::string guia =
      GuiaDe(test::Tweaked(test::GuiaValida(), {Drop("versaoTISSPrestador", "023")}));
  std::vector<IValidationMessagePtr> found;
  for (const auto& message : test::RunLote(test::Bind(Cabeca() + guia + guia + guia + Cauda()))) {
    if (message->Validation()->Name() == "tiss.monitoramento.loteguias.guia.campo010") {
      found.push_back(message);
    }
  }
  ASSERT_EQ(found.size(), 3u);
  for (std::size_t i = 1; i < found.size(); ++i) {
    // Compares addresses, not text: the messages must refer to the same string object. A batch can
    // hold 10,000 guides, and a copy of the text for each would add up.
    EXPECT_EQ(&found[i]->Reason(), &found[0]->Reason());
    EXPECT_EQ(found[i]->Validation(), found[0]->Validation());
    // Sharing stops at the text and the rule. Each message keeps its own id and its own line, so
    // the three stay distinct although the guides are identical.
    EXPECT_NE(found[i]->Id(), found[0]->Id());
    EXPECT_NE(found[i]->Line(), found[0]->Line());
  }
  EXPECT_EQ(found[0]->Reason(),
            "A versão TISS utilizada pelo prestador não foi informada, conforme tabela de domínio "
            "nº 69. ");
}

TEST(MonitoramentoLoteTest, GuideWithoutOperatorNumberHasNoGuideInItsMessages) {
  const auto messages = test::RunLote(
      test::Bind(test::Tweaked(test::GuiaValida(), {Drop("numeroGuia_operadora", "OP-2024-0001"),
                                                    Drop("versaoTISSPrestador", "023")})));
  // The size message and 010. Dropping the operator number adds no message of its own.
  ASSERT_EQ(messages.Count(), 2u);
  // Both the line and the guide part are left out of the text. The finding would point at the
  // operator number, and with that element gone it has neither a position nor a number to show.
  EXPECT_EQ(messages[1]->Msg(),
            "[Campo: 010] A versão TISS utilizada pelo prestador não foi informada, conforme "
            "tabela de domínio nº 69. ");
  EXPECT_EQ(messages[1]->Line(), 0);
}

// ---- reference date and competence ----

const xml::TDateTime kTarde{{2024, 5, 2}, {15, 30, 0, 0}};

TEST(MonitoramentoLoteTest, ReferenceDateAndCompetenceComeFromTheHeader) {
  int read = 0;
  // The clock only counts its calls and returns 15:30 of the same day as the header. Since the
  // days agree, the time is what shows which source was used.
  const auto lote = test::NewLote(test::Bind(test::GuiaValida()), [&read] {
    ++read;
    return kTarde;
  });
  // The header holds a date only, so the reference is midnight. The clock's value would be 15:30
  // and fail here.
  EXPECT_EQ(GuiaGroupOf(lote)->DataAtual(), (xml::TDateTime{{2024, 5, 2}, {}}));
  EXPECT_EQ(GuiaGroupOf(lote)->Competencia(), "202404");
  // With a date in the header, the clock must not be read at all.
  EXPECT_EQ(read, 0);
}

TEST(MonitoramentoLoteTest, WithoutTheHeaderDateTheClockGivesTheReferenceOnce) {
  const std::string text = test::Tweaked(
      test::GuiaValida(),
      {Drop("dataRegistroTransacao", "2024-05-02"), Drop("competenciaLote", "202404")});
  int read = 0;
  const auto lote = test::NewLote(test::Bind(text), [&read] {
    ++read;
    return kTarde;
  });
  // The clock's value is kept with its time of day and not cut to midnight. A later test shows
  // what follows from this for dates of today.
  EXPECT_EQ(GuiaGroupOf(lote)->DataAtual(), kTarde);
  EXPECT_EQ(GuiaGroupOf(lote)->Competencia(), "");
  EXPECT_EQ(read, 1);
  // Two more files are visited with the same group. The reference must stay the one already taken,
  // so that guides in one run are not measured against different moments.
  lote->Visit(std::dynamic_pointer_cast<binding::IMonitoramento>(test::Bind(text)));
  lote->Visit(std::dynamic_pointer_cast<binding::IMonitoramento>(test::Bind(text)));
  EXPECT_EQ(read, 1);
}

// The clock reads 15:30 on 2024-05-02. A payment that day counts as midnight, which is earlier, so
// it passes; one on 2024-05-03 does not. With a header date the reference is itself midnight, and
// a payment on that same day is reported.
TEST(MonitoramentoLoteTest, WithTheClockTodayPassesAndTomorrowFails) {
  const std::vector<std::string> campos = {"029", "030", "031", "032", "033", "080"};
  // Drops the transaction date so that the clock is used, and sets the payment date under test.
  // The other dates stay as in the valid guide.
  const auto pago = [&](const std::string& data) {
    const auto arquivoTiss =
        test::Bind(test::Tweaked(test::GuiaValida(), {Drop("dataRegistroTransacao", "2024-05-02"),
                                                      Set("dataPagamento", "2024-04-25", data)}));
    return test::CampoFindings(test::RunLote(arquivoTiss, test::FixedClock(kTarde)), campos);
  };
  EXPECT_EQ(pago("2024-05-02"), std::vector<test::TCampoFinding>{});
  EXPECT_EQ(pago("2024-05-03"), std::vector<test::TCampoFinding>{test::At(
                                    "033", "A data do pagamento deve ser anterior à data atual.",
                                    test::Element("dataPagamento", "2024-05-03"))});
}

// ---- the tree ----

TEST(MonitoramentoLoteTest, TreeWithoutFileHoldsTheCatalogueBranchInOrder) {
  // Without a file there is no header to read, so the reference comes from the clock and the
  // competence is empty. The tree of rules must be complete all the same.
  const auto lote =
      TValidation::New<TMonitoramentoLoteValidation>(nullptr, nullptr, test::FixedClock(kTarde));
  EXPECT_EQ(GuiaGroupOf(lote)->DataAtual(), kTarde);
  EXPECT_EQ(GuiaGroupOf(lote)->Competencia(), "");

  std::vector<std::string> expected;
  bool inBranch = false;
  // Collects the entries between the batch group and the hash rule. The flag is set after the
  // push, so the group's own key is left out, matching a list that holds only its descendants.
  for (const TValidationEntry& entry : TValidationCatalogue::Entries()) {
    if (entry.Key == "tiss.monitoramento.hash") break;
    if (inBranch) expected.emplace_back(entry.Key);
    inBranch = inBranch || entry.Key == "tiss.monitoramento.loteguias";
  }
  std::vector<std::string> listed;
  // Passing true lists the rules of all levels in one sequence, so it can be compared with the
  // flat catalogue.
  for (const auto& identity : lote->Validations(true)) listed.push_back(identity->Name());
  EXPECT_EQ(listed, expected);
  // The 56 rules listed plus the batch group itself. A rule added to the branch changes this
  // number, and the one below if it sits directly in the guide group.
  EXPECT_EQ(listed.size() + 1, 57u);
  EXPECT_EQ(GuiaGroupOf(lote)->Validations().size(), 21u);
}

TEST(MonitoramentoLoteTest, LookUpWithoutDatabaseRaisesManagerNotDefined) {
  const auto arquivoTiss = test::Bind(test::GuiaValida());
  // Built outside the try block, so creating the group without a database has to succeed. Only the
  // visit, which needs to look something up, may raise the exception.
  const auto lote = TValidation::New<TMonitoramentoLoteValidation>(arquivoTiss, nullptr);
  try {
    lote->Visit(std::dynamic_pointer_cast<binding::IMonitoramento>(arquivoTiss));
    // Reached only if the visit returns normally. Without it, the test would pass when nothing is
    // thrown.
    ADD_FAILURE() << "no exception";
  } catch (const EValidationException& e) {
    EXPECT_STREQ(e.what(), "Manager not defined.");
  }
}

// ---- the file is read, never written ----

const std::string kGruposAusentes = R"(<?xml version="1.0" encoding="ISO-8859-1"?>
<ans:mensagemEnvioANS xmlns:ans="http://www.ans.gov.br/padroes/tiss/schemas">
  <ans:cabecalho>
    <ans:identificacaoTransacao>
      <ans:tipoTransacao>MONITORAMENTO</ans:tipoTransacao>
    </ans:identificacaoTransacao>
    <ans:versaoPadrao>1.02.00</ans:versaoPadrao>
  </ans:cabecalho>
  <ans:Mensagem>
    <ans:operadoraParaANS>
      <ans:guiaMonitoramento>
        <ans:tipoRegistro>1</ans:tipoRegistro>
        <ans:tipoEventoAtencao>3</ans:tipoEventoAtencao>
        <ans:origemEventoAtencao>1</ans:origemEventoAtencao>
        <ans:dataRealizacao>2024-04-01</ans:dataRealizacao>
      </ans:guiaMonitoramento>
      <ans:guiaMonitoramento>
        <ans:tipoRegistro>1</ans:tipoRegistro>
        <ans:dadosContratadoExecutante/>
        <ans:dadosBeneficiario/>
        <ans:tipoEventoAtencao>2</ans:tipoEventoAtencao>
        <ans:origemEventoAtencao>4</ans:origemEventoAtencao>
        <ans:dataRealizacao>2024-04-01</ans:dataRealizacao>
        <ans:valoresGuia/>
        <ans:procedimentos/>
        <ans:procedimentos><ans:identProcedimento/><ans:detalhePacote/></ans:procedimentos>
        <ans:procedimentos><ans:identProcedimento><ans:codigoTabela>98</ans:codigoTabela></ans:identProcedimento><ans:detalhePacote/></ans:procedimentos>
      </ans:guiaMonitoramento>
      <ans:guiaMonitoramento>
        <ans:tipoRegistro>1</ans:tipoRegistro>
        <ans:dadosBeneficiario><ans:identBeneficiario/></ans:dadosBeneficiario>
      </ans:guiaMonitoramento>
    </ans:operadoraParaANS>
  </ans:Mensagem>
  <ans:epilogo>
    <ans:hash>0</ans:hash>
  </ans:epilogo>
</ans:mensagemEnvioANS>
)";

// A monitoring file of TISS 3.03.03: the valid guide with the beneficiary's no-card data in its
// own group.
std::string Monitoramento3_03_03(std::vector<TTweak> more = {}) {
  // Sets the version and wraps the content of the beneficiary's identification in the group for
  // data without a card, turning the flat layout of the valid guide into the nested one.
  std::vector<TTweak> tweaks = {
      Set("versaoPadrao", "1.02.00", "3.03.03"),
      {"<ans:identBeneficiario>", "<ans:identBeneficiario><ans:dadosSemCartao>"},
      {"</ans:identBeneficiario>", "</ans:dadosSemCartao></ans:identBeneficiario>"}};
  // The caller's tweaks have to follow, since some of them search for the group tags that the
  // three above put in.
  tweaks.insert(tweaks.end(), more.begin(), more.end());
  return test::Tweaked(test::GuiaValida(), tweaks);
}

// Removes the group tags and the three fields within them, which leaves the identification element
// empty.
const std::vector<TTweak> kSemDadosSemCartao = {{"<ans:dadosSemCartao>", ""},
                                                {"</ans:dadosSemCartao>", ""},
                                                Drop("sexo", "3"),
                                                Drop("dataNascimento", "1980-02-29"),
                                                Drop("municipioResidencia", "3304557")};

// The second file is the hard one for this check: its guides lack whole groups or have them empty,
// so the rules meet many elements they might create by reading them. The third lacks only the
// group for data without a card.
TEST(MonitoramentoLoteTest, FullValidationLeavesTheFileAsItWas) {
  const fs::path schemas(ZEZ_SCHEMA_DIR);
  const struct {
    std::string Name;
    std::string Text;
    fs::path Schema;
  } files[] = {
      {"valid", test::GuiaValida(),
       schemas / "monitoramento-1.02.00" / "tissMonitoramentoV1_02_00.xsd"},
      {"absent groups", kGruposAusentes,
       schemas / "monitoramento-1.02.00" / "tissMonitoramentoV1_02_00.xsd"},
      {"3.03.03 without no-card data", Monitoramento3_03_03(kSemDadosSemCartao),
       schemas / "3.03.03" / "tissMonitoramentoV3_03_03.xsd"},
  };
  for (const auto& file : files) {
    SCOPED_TRACE(file.Name);
    const auto arquivoTiss = test::Bind(file.Text);
    const std::string before = test::Render(arquivoTiss);
    // Runs the complete validation with a schema and a TUSS source, not just the batch group, so
    // the comparison below covers those steps as well.
    TTissValidator validator(arquivoTiss, file.Schema.string(), &test::MonitoramentoTuss());
    const TValidationMessages messages = validator.Validate();
    int monitoring = 0;
    for (const auto& message : messages) {
      monitoring += message->Validation()->Name().starts_with(kGuiaKey);
    }
    EXPECT_EQ(test::Render(arquivoTiss), before);
    if (file.Name == "valid") {
      // Schema, hash and every rule pass.
      EXPECT_EQ(messages.ErrorCount(), 0);
    } else {
      // At least one message must come from the guide rules. Otherwise an unchanged file could
      // simply mean that they never ran.
      EXPECT_GT(monitoring, 0);
    }
  }
}

// ---- TISS 3.x monitoring files ----

TEST(MonitoramentoLoteTest, TissThreeKeepsTheNoCardDataInItsOwnGroup) {
  const std::vector<std::string> campos = {"016", "017", "018", "019"};
  const auto findings = [&](const std::vector<TTweak>& tweaks) {
    return test::CampoFindings(test::RunLote(test::Bind(Monitoramento3_03_03(tweaks))), campos);
  };
  // The fields sit one level deeper here, and finding nothing to report shows that the rules look
  // for them there.
  EXPECT_EQ(findings({}), std::vector<test::TCampoFinding>{});
  // With the group missing altogether, each of the three fields is reported, and there is no group
  // to quote.
  EXPECT_EQ(findings(kSemDadosSemCartao),
            (std::vector<test::TCampoFinding>{
                test::AtNoExcerpt("017",
                                  "Caso o cartão nacional de saúde não seja informado, é "
                                  "necessário informar o sexo do beneficiário."),
                test::AtNoExcerpt("018",
                                  "Caso o cartão nacional de saúde não seja informado, é "
                                  "necessário informar a data de nascimento do beneficiário."),
                test::AtNoExcerpt("019",
                                  "Caso o cartão nacional de saúde não seja informado, é "
                                  "necessário informar o município de residência do "
                                  "beneficiário.")}));
  // Here the group exists and lacks only the sex, so the finding quotes what is left of it. The
  // excerpt is rendered anew, with two spaces of indentation and CR LF line ends, and does not
  // copy the layout of the source.
  EXPECT_EQ(findings({Drop("sexo", "3")}),
            std::vector<test::TCampoFinding>{test::At(
                "017",
                "Caso o cartão nacional de saúde não seja informado, é necessário informar o "
                "sexo do beneficiário.",
                "<ans:dadosSemCartao>\r\n"
                "  <ans:dataNascimento>1980-02-29</ans:dataNascimento>\r\n"
                "  <ans:municipioResidencia>3304557</ans:municipioResidencia>\r\n"
                "</ans:dadosSemCartao>")});
}

TEST(MonitoramentoLoteTest, TissThreeBeforeCoParticipationHasNoField084) {
  // A total of 99.99 in place of 25.75 gives a finding under 084 where that field is checked.
  const std::vector<TTweak> tweaks = {Set("valorTotalCoParticipacao", "25.75", "99.99")};
  for (const std::string versao : {"3.02.02", "1.02.00"}) {
    SCOPED_TRACE(versao);
    const auto arquivoTiss = test::Bind(test::Tweaked(
        test::GuiaValida(), {Set("versaoPadrao", "1.02.00", versao), tweaks.front()}));
    // Makes sure the bound file has the version meant. Otherwise an empty result for 3.02.02 could
    // come from a tweak that had no effect.
    ASSERT_EQ(arquivoTiss->Versao(), versao);
    // The same wrong total gives no finding in 3.02.02 and one in 1.02.00. The lower number is the
    // one with the field, so whether 084 applies cannot be decided by asking for a minimum version
    // alone.
    EXPECT_EQ(test::CampoFindings(test::RunLote(arquivoTiss), {"084"}).size(),
              versao == "3.02.02" ? 0u : 1u);
  }
}

}  // namespace
}  // namespace vexa::tiss::validation
