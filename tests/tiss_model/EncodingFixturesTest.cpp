#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "MessageVersions.h"
#include "xml/XmlSchema.h"
#include "xml/XmlTextReading.h"

namespace {

namespace fs = std::filesystem;

// The guide batches that the window's and the tools' tests rewrite to see what other systems
// read of them (tests/fixtures/tiss/encoding), all of 4.01.00, are valid against its schema:
// what their values hold (references, raw accents, comments, processing instructions and CDATA
// sections among the text) is all that sets them apart from a batch ANS accepts.
TEST(EncodingFixtures, AreValidAgainstTheSchemaOfTheirVersion) {
  const auto schema = vexa::xml::TXmlSchema::FromFile(message_test::SchemaPath("4.01.00"));
  for (const auto& entry :
       fs::directory_iterator(fs::path(ZEZ_FIXTURES_DIR) / "tiss" / "encoding")) {
    // Beside the batches lie what the tools are expected to make of them.
    if (entry.path().extension() != ".xml") continue;
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream file(entry.path(), std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(file), {}};
    for (const auto& error : schema->Validate(vexa::xml::ReadText(std::move(bytes)).Text)) {
      ADD_FAILURE() << error.Line << ":" << error.Column << " " << error.Reason;
    }
  }
}

}  // namespace
