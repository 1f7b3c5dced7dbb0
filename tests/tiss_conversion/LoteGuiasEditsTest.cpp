/*
 * Checks what individual steps change inside a guide batch, beyond the root attributes and version
 * text that all conversions touch. Most tests swap a piece of fixture text, convert it, bind the
 * result and read the values back through the binding interfaces. The swaps depend on the exact
 * text of the fixtures, such as a council code of 6 before 3.03.00 and 06 from then on. The last
 * test covers batches with parts missing, including the step from 3.05.00 to 4.00.00.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConversionTestSupport.h"
#include "xml/XmlExceptions.h"

// The steps' own edits of 3.02.01 to 3.04.00: the header's version element, the council codes
// and the item numbers.
namespace conversion_test {
namespace {

// Placed right behind the version element, so that the element has a follower and its position can
// be checked.
const std::string kLogin =
    "<ans:loginSenhaPrestador><ans:loginPrestador>usuario</ans:loginPrestador>"
    "<ans:senhaPrestador>segredo</ans:senhaPrestador></ans:loginSenhaPrestador>";

// ---- the header's version element ----

// The element of the other name goes, the target's takes its place; the source keeps its own.
TEST(VersionElementEditTest, VersaoPadraoAndPadraoTakeEachOthersPlace) {
  // VersionElement gives versaoPadrao for 3.02.01 and Padrao for 3.02.02, so this pair of versions
  // is where the name changes, once in each direction.
  for (const TStep& step :
       {TStep{"3.02.01", "3.02.02", true}, TStep{"3.02.02", "3.02.01", false}}) {
    SCOPED_TRACE(step.From + " -> " + step.To);
    const std::string text = Replaced(FixtureText(step.From, "consulta"), VersionTag(step.From),
                                      VersionTag(step.From) + kLogin);
    const IArquivoTissPtr source = Bind(text);
    const std::string converted = step.Up ? TVersionConverter().ConvertUp(source, step.To)
                                          : TVersionConverter().ConvertDown(source, step.To);
    const IMensagemTissPtr target = BindMensagem(converted);
    // Checks order as well as presence: a version element appended at the end of the header would
    // come after loginSenhaPrestador and fail here.
    EXPECT_EQ(ChildNames(target->Cabecalho()->Node()), "identificacaoTransacao,origem,destino," +
                                                           VersionElement(step.To) +
                                                           ",loginSenhaPrestador");
    EXPECT_EQ(target->Cabecalho()->Versao().Value(), step.To);
    // A fresh binding of the same text is the reference, so the source must still hold its old
    // version element in its old place.
    EXPECT_EQ(Render(source), Render(Bind(text)));
  }
}

// ---- council codes ----

TEST(ConselhoEditTest, UpwardOneCharacterCodesGetALeadingZero) {
  struct TCase {
    std::string Codigo;
    std::string Expected;
  };
  // Codes that are empty or longer than one character pass unchanged; the loop below adds 1 to 9,
  // for example "7" expecting "07".
  std::vector<TCase> cases{{"10", "10"}, {"", ""}, {"123", "123"}};
  for (char digit = '1'; digit <= '9'; ++digit) {
    // The std::string around "0" is needed: adding a char to the bare literal would move a pointer
    // instead of joining text.
    cases.push_back({std::string(1, digit), std::string("0") + digit});
  }
  for (const TCase& c : cases) {
    SCOPED_TRACE("[" + c.Codigo + "]");
    // The closing "<" in the search text ties the match to the complete value 6, so a longer code
    // starting with 6 would not match.
    const std::string source =
        Replaced(FixtureText("3.02.02", "consulta"), "<ans:conselhoProfissional>6<",
                 "<ans:conselhoProfissional>" + c.Codigo + "<");
    const auto guia = BindMensagem(Convert(source, "3.03.00", true))
                          ->PrestadorParaOperadora()
                          ->LoteGuias()
                          ->GuiasTiss()
                          ->GuiasConsulta()
                          ->GetItem(0);
    EXPECT_EQ(guia->ProfissionalExecutante()->Conselho().Value(), c.Expected);
  }
}

// Leading zeros go but other zeros stay: "01" becomes "1" while "10" is kept. An empty code stays
// empty and does not count as a failed number.
TEST(ConselhoEditTest, DownwardCodesBecomePlainIntegers) {
  struct TCase {
    std::string Codigo;
    std::string Expected;
  };
  for (const TCase& c : std::vector<TCase>{{"01", "1"}, {"10", "10"}, {"6", "6"}, {"", ""}}) {
    SCOPED_TRACE("[" + c.Codigo + "]");
    const std::string source =
        Replaced(FixtureText("3.03.00", "consulta"), "<ans:conselhoProfissional>06<",
                 "<ans:conselhoProfissional>" + c.Codigo + "<");
    const auto guia = BindMensagem(Convert(source, "3.02.02", false))
                          ->PrestadorParaOperadora()
                          ->LoteGuias()
                          ->GuiasTiss()
                          ->GuiasConsulta()
                          ->GetItem(0);
    EXPECT_EQ(guia->ProfissionalExecutante()->Conselho().Value(), c.Expected);
  }
}

// The conversion stops on the first code that is no integer, naming it and its guide.
TEST(ConselhoEditTest, DownwardACodeThatIsNoIntegerFailsNamingTheGuide) {
  // The SP/SADT fixture has its codes in conselho elements, where the consultation uses
  // conselhoProfissional.
  const std::string source =
      Replaced(FixtureText("3.03.03", "spsadt"), "<ans:conselho>06<", "<ans:conselho>CRM<");
  int calls = 0;
  TVersionConverter converter;
  // Counts the finished steps, which shows how far the chain came before the exception.
  converter.SetOnConverter([&calls](const std::string&, const IArquivoTissPtr&) { ++calls; });
  try {
    converter.ConvertDown(Bind(source), "3.02.00");
    ADD_FAILURE() << "converted";
  } catch (const vexa::xml::EXmlConversionError& e) {
    // The error is an EXmlConversionError, not the EConversionNotSupported of refused files: the
    // step accepted the file and failed on a value in it.
    EXPECT_STREQ(e.what(),
                 "O código de conselho profissional \"CRM\" da guia \"SADT-20\" não é um número "
                 "inteiro.");
  }
  // 3.03.03 to 3.03.02 to 3.03.01 to 3.03.00 ran; 3.03.00 to 3.02.02 failed.
  EXPECT_EQ(calls, 3);
}

// The requester's code is converted only in a guide with request data; team codes always.
TEST(ConselhoEditTest, TheSpSadtRequesterCountsOnlyWithRequestData) {
  std::string source = FixtureText("3.02.02", "spsadt");
  // Takes out the request data but leaves the requester, whose code then stays at "6". The team's
  // code in the same guide still becomes "06", so the step did run on this guide.
  source = Replaced(source, ElementText(source, "dadosSolicitacao"), "");
  const auto guia = BindMensagem(Convert(source, "3.03.00", true))
                        ->PrestadorParaOperadora()
                        ->LoteGuias()
                        ->GuiasTiss()
                        ->GuiasSpSadt()
                        ->GetItem(0);
  EXPECT_EQ(guia->DadosSolicitante()->ProfissionalSolicitante()->Conselho().Value(), "6");
  const auto equipe = guia->ProcedimentosExecutados()->GetProcedimento(0)->Equipe()->GetItem(0);
  EXPECT_EQ(equipe->Conselho().Value(), "06");
}

// ---- item numbers ----

std::vector<int> ItemNumbers(const IGuiaSpSadtPtr& guia) {
  // Reads the numbers in the order the step assigns them, procedures before expenses, without
  // sorting, so a wrong order shows in the comparison. A guide lacking one of the two groups adds
  // nothing for it.
  std::vector<int> numbers;
  for (const auto& procedimento :
       guia->ProcedimentosExecutados()->Procedimentos()->AsReadOnlyList()) {
    numbers.push_back(procedimento->SequencialItem().Value());
  }
  for (const auto& despesa : guia->OutrasDespesas()->Despesas()->AsReadOnlyList()) {
    numbers.push_back(despesa->SequencialItem().Value());
  }
  return numbers;
}

// Procedures, then expenses, from 1 in every guide: three procedures and two expenses, two
// expenses alone, two procedures alone.
TEST(ItemNumbersEditTest, ItemsAreNumberedFromOneInEveryGuide) {
  const std::string converted =
      Convert(ConversionFixtureText("3.03.03-spsadt-tres-guias.xml"), "3.04.00", true);
  const IMensagemTissPtr mensagem = BindMensagem(converted);
  const auto guias = mensagem->PrestadorParaOperadora()->LoteGuias()->GuiasTiss()->GuiasSpSadt();
  // Stops the test here if a guide is missing, before the lines below ask for guides by index.
  ASSERT_EQ(guias->Count(), 3);
  // The expenses carry on from the procedures, 1 to 3 and then 4 and 5; the next guide starts
  // again at 1.
  EXPECT_EQ(ItemNumbers(guias->GetItem(0)), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(ItemNumbers(guias->GetItem(1)), (std::vector<int>{1, 2}));
  EXPECT_EQ(ItemNumbers(guias->GetItem(2)), (std::vector<int>{1, 2}));
  // Each number is the item's first child.
  const auto item = guias->GetItem(0)->OutrasDespesas()->GetDespesa(0)->Node();
  EXPECT_EQ(item->Childs().front()->LocalName(), "sequencialItem");
  // Comparing with an empty list, instead of asking whether it is empty, prints the schema
  // messages on failure. The 3.04.00 schema has to be present in the schema folder.
  EXPECT_EQ(SchemaErrors(converted, *SchemaOf("3.04.00")), std::vector<std::string>{});
}

// ---- batches without guides ----

// A message whose batch is missing, empty or without its guide list passes every step's own
// edits unchanged.
TEST(LoteGuiasEditsTest, AMessageWithoutGuidesIsLeftAlone) {
  // Replaces an element, its own tags included, with one that holds just keep; an empty keep
  // removes the element altogether.
  const auto without = [](const std::string& text, const std::string& element,
                          const std::string& keep) {
    const std::string content = ElementText(text, element);
    return Replaced(text, content,
                    keep.empty() ? "" : "<ans:" + element + ">" + keep + "</ans:" + element + ">");
  };
  for (const TStep& step : {TStep{"3.02.02", "3.03.00", true}, TStep{"3.03.00", "3.02.02", false},
                            TStep{"3.03.03", "3.04.00", true}, TStep{"3.05.00", "4.00.00", true}}) {
    const std::string fixture = FixtureText(step.From, "spsadt");
    // The gaps move inward: no message body, a body without a batch, a batch with just its number,
    // and a guide list without guides.
    const std::vector<std::string> sources{
        without(fixture, "prestadorParaOperadora", ""),
        without(fixture, "prestadorParaOperadora", "<ans:outro/>"),
        without(fixture, "loteGuias", "<ans:numeroLote>1</ans:numeroLote>"),
        without(fixture, "guiasTISS", "<ans:outro/>"),
    };
    for (const std::string& source : sources) {
      SCOPED_TRACE(step.From + " -> " + step.To);
      // The expected text is the source with new root attributes and version text, so any further
      // change by the step's own edits would show up as a difference.
      EXPECT_EQ(Convert(source, step.To, step.Up), CommonStepsOnly(source, step));
    }
  }
}

}  // namespace
}  // namespace conversion_test
