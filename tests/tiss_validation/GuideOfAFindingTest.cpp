#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ValidationFixtures.h"
#include "tiss/validation/Codificacao.h"
#include "tiss/validation/Schema.h"
#include "xml/XmlTextReading.h"

// The guide that a finding at a place of the text names: the guide whose element holds the
// place, none outside every guide, in a batch of thousands of guides and in each version.
namespace vexa::tiss::validation {
namespace {

// A comment of one stray byte: under a UTF-8 declaration, one encoding finding at its place.
constexpr std::string_view kStrayComment = "<!-- \xE3 -->";

// The file as the program reads its bytes, bound.
binding::IArquivoTissPtr Read(std::string bytes) {
  xml::TReadText read = xml::ReadText(std::move(bytes));
  const xml::IXmlPtr xml = xml::TXml::Create(std::move(read.Text), read.Reading);
  xml->Validate();
  return binding::ArquivoTissFactory().GetNewArquivoTiss(xml);
}

// A fixture's bytes in UTF-8, declared so.
std::string InUtf8(const std::filesystem::path& file) {
  return test::Replaced(platform::windows1252::ToUtf8(test::ReadBytes(file)),
                        "encoding=\"ISO-8859-1\"", "encoding=\"UTF-8\"");
}

// text with what inserted after the first occurrence of after.
std::string InsertedAfter(std::string text, std::string_view after, std::string_view what) {
  const std::size_t at = text.find(after);
  if (at == std::string::npos) throw std::runtime_error("not in the text: " + std::string(after));
  return text.insert(at + after.size(), what);
}

using TNames = std::vector<std::string>;

// The guide each message names, in the messages' order; "-" for a message outside any batch.
TNames GuidesNamed(const TValidationMessages& messages) {
  TNames named;
  for (const auto& message : messages) {
    const auto* lote = dynamic_cast<const TLoteGuiasValidationMessage*>(message.get());
    named.push_back(lote ? lote->NumeroGuia() : "-");
  }
  return named;
}

TValidationMessages Check(const TValidationPtr& rule, const binding::IArquivoTissPtr& arquivoTiss) {
  arquivoTiss->Accept(*rule);
  return rule->ValidationMessages();
}

// A batch of copies of a fixture's consultation guide, numbered G-0001 on; the first, a middle
// and the last guide each hold a stray byte deep inside and a schema error, and stray bytes sit
// in the header, before the first guide, between the first two and after the last.
std::string Batch(int guides, int middle) {
  const std::string fixture = InUtf8(test::kFixtures / "tiss" / "3.00.01" / "consulta.xml");
  const std::string open = "        <ans:guiaConsulta>";
  const std::string close = "</ans:guiaConsulta>\n";
  const std::size_t begin = fixture.find(open);
  const std::size_t end = fixture.find(close) + close.size();
  const std::string guide = fixture.substr(begin, end - begin);
  std::string copies;
  for (int n = 1; n <= guides; ++n) {
    std::string copy = test::Replaced(guide, ">CONS-10<", fmt::format(">G-{:04}<", n));
    if (n == 1 || n == middle || n == guides) {
      copy = test::Replaced(copy, "Primeira consulta", "Primeira consulta \xE3");
      copy = test::Replaced(copy, "<ans:tipoConsulta>2<", "<ans:tipoConsulta>7<");
    }
    if (n == 2) copies += std::string(kStrayComment) + "\n";
    copies += copy;
  }
  copies += std::string(kStrayComment) + "\n";
  std::string batch =
      fixture.substr(0, begin) + std::string(kStrayComment) + "\n" + copies + fixture.substr(end);
  return InsertedAfter(std::move(batch), "<ans:registroANS>654321</ans:registroANS>",
                       kStrayComment);
}

// The encoding findings of 3,000 guides; the schema's of 100, the most a batch may hold (past
// them the schema check names the 101st guide and stops).
TEST(GuideOfAFindingTest, FindingsInALargeBatchNameTheGuideThatHoldsThem) {
  const binding::IArquivoTissPtr encodingBatch = Read(Batch(3000, 1517));
  EXPECT_EQ(
      GuidesNamed(Check(TValidation::New<TMensagemTissCodificacaoValidation>(), encodingBatch)),
      TNames({"", "", "G-0001", "", "G-1517", "G-3000", ""}));

  const binding::IArquivoTissPtr schemaBatch = Read(Batch(100, 50));
  const auto schema = TValidation::New<TMensagemTissXmlSchemaValidation>(test::kSchema3_00_01);
  EXPECT_EQ(GuidesNamed(Check(schema, schemaBatch)), TNames({"G-0001", "G-0050", "G-0100"}));
}

// In every version's batch a finding inside the guide names it; in a monitoring file, whose
// records are no batch's guides, the finding names none.
TEST(GuideOfAFindingTest, EveryVersionNamesTheGuideOfAFindingInside) {
  const struct {
    const char* Folder;
    const char* File;
    const char* After;  // where the stray byte goes
    const char* Expected;
  } cases[] = {
      {"2.01.03", "consulta.xml", "CONS-1</ans:numeroGuiaPrestador>", "CONS-1"},
      {"2.02.03", "spsadt.xml", "SADT-1</ansTISS:numeroGuiaPrestador>", "SADT-1"},
      {"3.00.00", "consulta.xml", "C-0001</ans:numeroGuiaPrestador>", "C-0001"},
      {"3.02.02", "internacao.xml", "INT-30</ans:numeroGuiaPrestador>", "INT-30"},
      {"4.01.00", "honorarios.xml", "H-3404</ans:numeroGuiaPrestador>", "H-3404"},
      {"4.01.00", "odonto.xml", "O-3405</ans:numeroGuiaPrestador>", "O-3405"},
      {"monitoramento-1.04.01", "guias.xml", "</ans:tipoRegistro>", "-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Folder) + "/" + c.File);
    const std::string text = InUtf8(test::kFixtures / "tiss" / c.Folder / c.File);
    const binding::IArquivoTissPtr arquivoTiss = Read(InsertedAfter(text, c.After, kStrayComment));
    const TValidationPtr encoding =
        std::string_view(c.Expected) == "-"
            ? TValidationPtr(TValidation::New<TMonitoramentoCodificacaoValidation>())
            : TValidation::New<TMensagemTissCodificacaoValidation>();
    EXPECT_EQ(GuidesNamed(Check(encoding, arquivoTiss)), TNames{c.Expected});
  }
}

}  // namespace
}  // namespace vexa::tiss::validation
