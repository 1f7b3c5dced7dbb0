#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "LoteGuiasFixtures.h"
#include "support/Patterns.h"
#include "tiss/validation/Validator.h"

// Full validations of the guide batches of every bound TISS version, against the expected
// messages of the batch rules.
namespace vexa::tiss::validation {
namespace {

namespace fs = std::filesystem;

const fs::path kExpected = test::kValidationFixtures / "loteguias";

const fs::path kErros = test::kValidationFixtures / "lote_guias_erros.xml";

struct TBatchFixture {
  fs::path File;
  fs::path Expected;
};

// The guide batches of the bindings, one folder per version, and a batch with an error of
// every kind.
std::vector<TBatchFixture> BatchFixtures() {
  const vexa::test::TPattern version(R"(\d\.\d\d\.\d\d)");
  std::vector<TBatchFixture> fixtures;
  for (const auto& folder : fs::directory_iterator(test::kFixtures / "tiss")) {
    const std::string name = folder.path().filename().string();
    if (!version.Matches(name)) continue;
    for (const auto& file : fs::directory_iterator(folder.path())) {
      // Monitoring files beside the batches are not guide batches.
      if (file.path().extension() != ".xml" ||
          file.path().filename().string().starts_with("monitoramento")) {
        continue;
      }
      fixtures.push_back(
          {file.path(), kExpected / name / file.path().filename().replace_extension(".txt")});
    }
  }
  std::sort(fixtures.begin(), fixtures.end(),
            [](const auto& a, const auto& b) { return a.File < b.File; });
  fixtures.push_back({kErros, kExpected / "lote_guias_erros.txt"});
  return fixtures;
}

std::string_view TypeName(xml::TMessageType type) {
  switch (type) {
    case xml::mtSuccess:
      return "success";
    case xml::mtError:
      return "error";
    default:
      return "other";
  }
}

// One line per message of the batch rules: position, type, key after the batch's, guide,
// reason (line breaks as \n), and the fixes' values after " => ".
std::string BatchLines(const TValidationMessages& messages) {
  std::string lines;
  for (const auto& message : messages) {
    const std::string key = message->Validation()->Name();
    if (!key.starts_with("tiss.mensagem.loteguias.")) continue;
    const auto* lote = dynamic_cast<const TLoteGuiasValidationMessage*>(message.get());
    lines +=
        fmt::format("{}:{}\t{}\t{}\t{}\t{}", message->Line(), message->LinePos(),
                    TypeName(message->MsgType()), key.substr(24), lote ? lote->NumeroGuia() : "",
                    test::Replaced(message->Reason(), "\r\n", "\\n"));
    for (const auto& solver : message->Solvers()) lines += " => " + solver->Description();
    lines += "\n";
  }
  return lines;
}

TValidationMessages Validate(const binding::IArquivoTissPtr& arquivoTiss) {
  return TTissValidator(arquivoTiss, test::kAnyMessageSchema, &test::Tuss()).Validate();
}

TEST(LoteGuiasFixturesTest, EachBatchGetsItsExpectedMessages) {
  const std::vector<TBatchFixture> fixtures = BatchFixtures();
  ASSERT_GT(fixtures.size(), 1u);
  for (const TBatchFixture& fixture : fixtures) {
    SCOPED_TRACE(fixture.File.string());
    const auto arquivoTiss = test::BindFixture(fixture.File);
    const std::string before = arquivoTiss->Xml()->DocumentNode()->Xml();
    const std::string actual = BatchLines(Validate(arquivoTiss));
    // The checks read the document; they never change it.
    EXPECT_EQ(arquivoTiss->Xml()->DocumentNode()->Xml(), before);
    if (!fs::exists(fixture.Expected)) {
      ADD_FAILURE() << "no " << fixture.Expected << "; the batch rules give:\n" << actual;
      continue;
    }
    EXPECT_EQ(actual, test::ReadBytes(fixture.Expected));
  }
}

// The messages of the batch rules that offer a fix.
std::vector<IValidationMessagePtr> Fixable(const TValidationMessages& messages) {
  std::vector<IValidationMessagePtr> fixable;
  for (const auto& message : messages) {
    if (message->Validation()->Name().starts_with("tiss.mensagem.loteguias.") &&
        !message->Solvers().empty()) {
      fixable.push_back(message);
    }
  }
  return fixable;
}

TEST(LoteGuiasFixturesTest, EachFixOfAFullValidationRemovesItsMessage) {
  const std::size_t count = Fixable(Validate(test::BindFixture(kErros))).size();
  ASSERT_GT(count, 0u);
  for (std::size_t i = 0; i < count; ++i) {
    const auto arquivoTiss = test::BindFixture(kErros);
    const IValidationMessagePtr message = Fixable(Validate(arquivoTiss))[i];
    SCOPED_TRACE(message->Reason());
    const auto fixed = test::Bind(message->Solvers()[0]->SolvedXml());
    for (const auto& after : Validate(fixed)) {
      EXPECT_FALSE(after->Validation()->Name() == message->Validation()->Name() &&
                   after->Reason() == message->Reason());
    }
  }
}

}  // namespace
}  // namespace vexa::tiss::validation
