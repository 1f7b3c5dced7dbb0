#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Utf8.h"
#include "platform/Windows1252.h"
#include "support/StandardParser.h"
#include "support/TempFolder.h"
#include "tiss/document/DocumentConversion.h"
#include "tiss/document/DocumentFile.h"
#include "tiss/document/DocumentValidation.h"
#include "xml/LineEnds.h"
#include "xml/XmlEncodingCheck.h"
#include "xml/XmlMessage.h"
#include "xml/XmlSanitizer.h"
#include "xml/XmlUtils.h"

namespace vexa::tiss::document {
namespace {

namespace fs = std::filesystem;
namespace utf8 = platform::utf8;

const fs::path kFixtures(ZEZ_FIXTURES_DIR);
const fs::path kSchemas(ZEZ_SCHEMA_DIR);
constexpr std::string_view kProcedure = "Ex\u00e9rese CONCEI\u00c7\u00c3O";

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// An observation of the given length in characters, six "ção" among them.
std::string Observation(std::size_t characters) {
  std::string text;
  for (int i = 0; i < 6; ++i) text += "Avalia\u00e7\u00e3o ";
  while (utf8::Length(text) < characters) text += 'x';
  return text;
}

// The batch of the fixtures (as UTF-8 text) with an accented procedure and the observation, on
// one line, so that every accent stands before the observation's column.
std::string Batch(const std::string& observation) {
  std::string text = platform::ReadRegularFile(kFixtures / "tiss" / "encoding" /
                                               "internacao-utf8-referencias.xml");
  text = Replaced(text, "&#201;xerese de les&#227;o", std::string(kProcedure));
  text = Replaced(text, "Alta melhorado", observation);
  std::string line;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    std::string_view piece = std::string_view(text).substr(at, end - at);
    while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
    line += piece;
    if (line.starts_with("<?xml") && line.ends_with("?>") && at == 0) line += '\n';
    at = end + 1;
  }
  return line;
}

// The characters above ASCII as references.
std::string WithReferences(std::string_view text) {
  std::string out;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    const char32_t c = utf8::Next(text, pos);
    if (c < 0x80) {
      out += text.substr(start, pos - start);
    } else {
      out += "&#" + std::to_string(static_cast<uint32_t>(c)) + ";";
    }
  }
  return out;
}

// One text spelled as a file's bytes four ways; Raw: each character is one in the file's line.
struct TSpelling {
  const char* Name;
  std::string (*Bytes)(const std::string& utf8Text);
  xml::TTextReading Reading;
  bool Raw = true;
};

const TSpelling kSpellings[] = {
    {"ISO-8859-1, raw",
     [](const std::string& text) {
       return platform::windows1252::FromUtf8(
           Replaced(text, "encoding=\"UTF-8\"", "encoding=\"ISO-8859-1\""));
     },
     {xml::TTextCodec::Windows1252, false}},
    {"UTF-8, raw", [](const std::string& text) { return text; }, {xml::TTextCodec::Utf8, false}},
    {"UTF-8, raw with a byte-order mark",
     [](const std::string& text) { return std::string(xml::kByteOrderMark) + text; },
     {xml::TTextCodec::Utf8, true}},
    {"UTF-8, references",
     [](const std::string& text) { return WithReferences(text); },
     {xml::TTextCodec::Utf8, false},
     false},
};

TValidationSetup SetupOf(xml::TTextReading reading) {
  return {kSchemas, ZEZ_TUSS_DB, {}, reading};
}

// The findings of a validation whose reason holds words, each as "LINE:COLUMN REASON", or
// the reason alone.
std::vector<std::string> Findings(const TValidation& validation, std::string_view words,
                                  bool placed = true) {
  std::vector<std::string> found;
  for (const auto& message : validation.Messages) {
    if (message->MsgType() == xml::mtSuccess) continue;
    const std::string reason = message->Reason();
    if (reason.find(words) == std::string::npos) continue;
    found.push_back(!placed ? reason
                            : std::to_string(message->Line()) + ":" +
                                  std::to_string(message->LinePos()) + " " + reason);
  }
  return found;
}

// The error and fatal messages of a validation, each as "LINE:COLUMN REASON".
std::vector<std::string> Errors(const TValidation& validation) {
  std::vector<std::string> errors;
  for (const auto& message : validation.Messages) {
    if (message->MsgType() == xml::mtError || message->MsgType() == xml::mtFatal) {
      errors.push_back(std::to_string(message->Line()) + ":" + std::to_string(message->LinePos()) +
                       " " + message->Reason());
    }
  }
  return errors;
}

// The lines of the errors xmllint reports validating the file against its schema.
std::string XmllintVerdict(const fs::path& file) {
  const std::string command = "xmllint --noout --schema '" +
                              (kSchemas / "4.01.00" / "tissV4_01_00.xsd").string() + "' '" +
                              file.string() + "' 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string output;
  char buffer[4096];
  while (pipe && fgets(buffer, sizeof buffer, pipe.get())) output += buffer;
  return output;
}

class DocumentReadingTest : public testing::Test {
 protected:
  vexa::test::TempFolder FFolder;
};

// Every spelling reads as the same characters: the file's own bytes come back through an
// untouched save, and every road sees what a standard parser obeying the declaration reads.
TEST_F(DocumentReadingTest, EverySpellingReadsAsTheSameCharacters) {
  const std::string text = Batch(Observation(498));
  std::vector<std::string> hashFindings;
  for (const TSpelling& spelling : kSpellings) {
    SCOPED_TRACE(spelling.Name);
    const std::string bytes = spelling.Bytes(text);
    const fs::path file = FFolder.Path() / "lote.xml";
    platform::WriteFileSafely(file, bytes);
    const xml::TReadText read = ReadDocument(file);
    EXPECT_EQ(read.Reading, spelling.Reading);
    EXPECT_EQ(DocumentBytes(read.Text, read.Reading), bytes);

    // The schema's lengths as xmllint counts them: the file validates.
    EXPECT_EQ(XmllintVerdict(file), file.string() + " validates\n");
    const TValidation validation = ValidateText(read.Text, SetupOf(read.Reading));
    ASSERT_TRUE(validation.ValidXml);
    EXPECT_EQ(Findings(validation, "caracteres"), std::vector<std::string>{});
    EXPECT_EQ(Findings(validation, "codificação \""), std::vector<std::string>{});
    // The hash's digests are of the characters: the same finding in every spelling.
    const std::vector<std::string> hash = Findings(validation, "O hash", false);
    ASSERT_FALSE(hash.empty());
    if (hashFindings.empty()) hashFindings = hash;
    EXPECT_EQ(hash, hashFindings);

    // The sanitizer takes the accents of the characters, and a rewrite then a save reads to a
    // standard parser as the file did.
    const std::string sanitized =
        DocumentBytes(xml::TXmlSanitizer::SanitizeXml(read.Text, read.Reading), read.Reading);
    EXPECT_EQ(test::ReadAsStandardParser(sanitized, "descricaoProcedimento").Values.front(),
              "Exerese CONCEICAO");
    const std::string rewritten =
        DocumentBytes(xml::TXmlUtils::IndentXML(read.Text, read.Reading), read.Reading);
    for (const char* element : {"descricaoProcedimento", "observacao"}) {
      const auto before = test::ReadAsStandardParser(bytes, element);
      ASSERT_TRUE(before.WellFormed) << before.Error;
      EXPECT_EQ(test::ReadAsStandardParser(rewritten, element).Values, before.Values) << element;
    }
  }
}

// Past the schema's length, every spelling gets the one error on the line xmllint gives, every
// raw spelling at the same column as the ISO-8859-1 file: a column counts the characters read,
// one per accent.
TEST_F(DocumentReadingTest, PositionsCountTheCharactersRead) {
  const std::string text = Batch(Observation(502));
  std::vector<std::string> lengthFindings;
  for (const TSpelling& spelling : kSpellings) {
    SCOPED_TRACE(spelling.Name);
    const fs::path file = FFolder.Path() / "lote.xml";
    platform::WriteFileSafely(file, spelling.Bytes(text));
    const xml::TReadText read = ReadDocument(file);
    const std::vector<std::string> found =
        Findings(ValidateText(read.Text, SetupOf(read.Reading)), "caracteres");
    ASSERT_EQ(found.size(), 1u);
    // xmllint gives the line alone.
    EXPECT_NE(XmllintVerdict(file).find(file.string() + ":2: "), std::string::npos);
    EXPECT_TRUE(found.front().starts_with("2:")) << found.front();
    if (!spelling.Raw) continue;
    if (lengthFindings.empty()) lengthFindings = found;
    EXPECT_EQ(found, lengthFindings);
  }
}

// Under ISO-8859-1, characters the code page lacks come through every rewrite and the save as
// references, never "?", and "€" stays its byte.
TEST_F(DocumentReadingTest, WhatTheCodePageLacksStaysAReference) {
  const std::string observation = "Alta &#20013; &#8805; \u20ac fim";
  const std::string bytes = kSpellings[0].Bytes(Batch(observation));
  const xml::TReadText read = xml::ReadText(std::string(bytes));
  ASSERT_EQ(test::ReadAsStandardParser(bytes, "observacao").Values,
            std::vector<std::string>{"Alta \u4e2d \u2265 \u0080 fim"});
  const std::string rewrites[] = {
      xml::TXmlUtils::IndentXML(read.Text, read.Reading),
      ConvertText(read.Text, "4.00.00", std::nullopt, read.Reading),
  };
  for (const std::string& rewritten : rewrites) {
    const std::string saved = DocumentBytes(rewritten, read.Reading);
    EXPECT_NE(saved.find("Alta &#20013; &#8805; \x80 fim"), std::string::npos);
    EXPECT_EQ(test::ReadAsStandardParser(saved, "observacao").Values,
              test::ReadAsStandardParser(bytes, "observacao").Values);
  }
}

// A UTF-8 batch with its right hash and one stray byte (0xE3, the "ã" of "região") after accents
// on its line is read as its writer meant it: the encoding finding is its one error more than its
// twin with that "ã" in UTF-8 has, at its column in characters, and the hash is valid. Every
// write under its declaration (untouched, indented, sanitized, converted) is the text in UTF-8,
// which reads back to the program and to libxml2 as the text the program read and hashed.
TEST_F(DocumentReadingTest, AStrayByteOfAUtf8BatchIsReadAsItsWriterMeantIt) {
  const fs::path fixture =
      kFixtures / "tiss" / "encoding" / "internacao-utf8-um-byte-e3-apos-acentos.xml";
  const xml::TReadText read = ReadDocument(fixture);
  const std::string procedure = "\u00c9xerese de les\u00e3o da regi\u00e3o";
  EXPECT_NE(read.Text.find(procedure), std::string::npos);
  const std::vector<std::string> errors = Errors(ValidateText(read.Text, SetupOf(read.Reading)));
  const xml::TReadText twin =
      xml::ReadText(Replaced(platform::ReadRegularFile(fixture), "regi\xE3o", "regi\u00e3o"));
  ASSERT_EQ(twin.Text, read.Text);
  const TValidation twinValidation = ValidateText(twin.Text, SetupOf(twin.Reading));
  std::vector<std::string> expected = Errors(twinValidation);
  expected.insert(expected.begin(),
                  "75:68 " + xml::EncodingContradiction(read.Text, read.Reading)->Reason);
  EXPECT_EQ(errors, expected);
  EXPECT_TRUE(errors.front().starts_with(
      "75:68 O XML declara a codifica\u00e7\u00e3o \"UTF-8\", mas o caractere \"\u00e3\" (byte "
      "0xE3) n\u00e3o \u00e9 UTF-8: outros sistemas, "))
      << errors.front();
  const std::vector<std::string> hash = Findings(twinValidation, "O hash", false);
  ASSERT_EQ(hash.size(), 1u);
  EXPECT_TRUE(hash.front().starts_with("O hash informado no arquivo est\u00e1 v\u00e1lido"))
      << hash.front();

  const std::string rewrites[] = {
      read.Text,
      xml::TXmlUtils::IndentXML(read.Text, read.Reading),
      xml::TXmlSanitizer::SanitizeXml(read.Text, read.Reading),
      ConvertText(read.Text, "4.00.00", std::nullopt, read.Reading),
  };
  for (const std::string& rewritten : rewrites) {
    const std::string bytes = DocumentBytes(rewritten, read.Reading);
    EXPECT_EQ(bytes, rewritten);
    const xml::TReadText back = xml::ReadText(std::string(bytes));
    EXPECT_EQ(back.Text, rewritten);
    EXPECT_TRUE(back.Reading.StrayBytes.Ordinals.Empty());
    const auto standard = test::ReadAsStandardParser(bytes, "descricaoProcedimento");
    ASSERT_TRUE(standard.WellFormed) << standard.Error;
    EXPECT_EQ(standard.Values,
              test::ReadAsStandardParser(rewritten, "descricaoProcedimento").Values);
  }
  // Saved as it was read, the batch has the twin's findings.
  const std::string saved = DocumentBytes(read.Text, read.Reading);
  EXPECT_EQ(test::ReadAsStandardParser(saved, "descricaoProcedimento").Values.front(), procedure);
  const xml::TReadText back = xml::ReadText(std::string(saved));
  EXPECT_EQ(Errors(ValidateText(back.Text, SetupOf(back.Reading))), Errors(twinValidation));
}

// The files almost what they declare, against xmllint: a stray byte is refused on its line, a
// second byte-order mark at the start, and a UTF-16 file validates, where the program tells that
// it does not write it; UTF-32, which this libxml2 does not read, gets the same finding. The
// finding comes first, and no hash is invalid.
TEST_F(DocumentReadingTest, FilesAlmostWhatTheyDeclareAgreeWithXmllint) {
  const struct {
    const char* File;
    const char* Xmllint;
    const char* Finding;
  } cases[] = {
      {"internacao-utf8-um-byte-e3-apos-acentos.xml",
       ":75: parser error : Input is not proper UTF-8",
       "75:68 O XML declara a codifica\u00e7\u00e3o \"UTF-8\""},
      {"consulta-acentos-duas-marcas-utf8.xml", ":1: parser error : Start tag expected",
       "1:1 O XML est\u00e1 mal formado"},
      {"consulta-acentos-utf16le.xml", " validates",
       "1:1 O arquivo est\u00e1 na codifica\u00e7\u00e3o UTF-16LE"},
      {"consulta-acentos-utf16be.xml", " validates",
       "1:1 O arquivo est\u00e1 na codifica\u00e7\u00e3o UTF-16BE"},
      {"consulta-acentos-utf32le.xml", ":1: parser error : Document is empty",
       "1:1 O arquivo est\u00e1 na codifica\u00e7\u00e3o UTF-32LE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File);
    const fs::path file = kFixtures / "tiss" / "encoding" / c.File;
    EXPECT_EQ(XmllintVerdict(file).find(file.string() + c.Xmllint), 0u) << XmllintVerdict(file);
    const xml::TReadText read = ReadDocument(file);
    const TValidation validation = ValidateText(read.Text, SetupOf(read.Reading));
    const std::vector<std::string> errors = Errors(validation);
    ASSERT_FALSE(errors.empty());
    EXPECT_TRUE(errors.front().starts_with(c.Finding)) << errors.front();
    for (const std::string& error : errors) {
      EXPECT_EQ(error.find("O hash"), std::string::npos) << error;
    }
  }
}

// Punctuation pasted from a word processor, sanitized: each character its look-alike, and the
// batch stays valid to the schema (xmllint) with its new hash right.
TEST_F(DocumentReadingTest, SanitizedPunctuationLeavesTheBatchValid) {
  const fs::path file = FFolder.Path() / "lote.xml";
  platform::WriteFileSafely(
      file, kSpellings[0].Bytes(Batch("Cefaleia \u2013 avalia\u00e7\u00e3o \u201curgente\u201d "
                                      "D\u2019\u00c1vila\u2026")));
  const xml::TReadText read = ReadDocument(file);
  TValidation validation = ValidateText(read.Text, SetupOf(read.Reading));
  xml::ISolverPtr sanitize;
  for (const auto& message : validation.Messages) {
    for (const auto& solver : message->Solvers()) {
      if (solver->Description().starts_with("Sanitizar o XML e corrigir Hash")) sanitize = solver;
    }
  }
  ASSERT_NE(sanitize, nullptr);
  const std::string sanitized = DocumentBytes(ApplyFix(validation, *sanitize), read.Reading);
  platform::WriteFileSafely(file, sanitized);
  EXPECT_EQ(test::ReadAsStandardParser(sanitized, "observacao").Values,
            std::vector<std::string>{"Cefaleia - avaliacao \"urgente\" D'Avila."});
  EXPECT_EQ(XmllintVerdict(file), file.string() + " validates\n");
  const xml::TReadText again = ReadDocument(file);
  EXPECT_EQ(Findings(ValidateText(again.Text, SetupOf(again.Reading)), "O hash"),
            std::vector<std::string>{});
}

// A reference to CR in a value stays one through "Formatar XML" (with the file's line ends, as
// the window keeps them) and a conversion: a standard parser reads the CR, and the program the
// text it hashed.
TEST_F(DocumentReadingTest, AReferenceToCrStaysOneThroughEveryRewrite) {
  const std::string bytes = kSpellings[0].Bytes(Batch("linha 1&#13;linha 2"));
  const xml::TReadText read = xml::ReadText(std::string(bytes));
  ASSERT_EQ(test::ReadAsStandardParser(bytes, "observacao").Values,
            std::vector<std::string>{"linha 1\rlinha 2"});
  const auto hashFindings = [](const xml::TReadText& text) {
    return Findings(ValidateText(text.Text, SetupOf(text.Reading)), "O hash", false);
  };
  const std::vector<std::string> hash = hashFindings(read);
  ASSERT_EQ(hash.size(), 1u);
  // The formatted text keeps the hash's digests; the conversion writes the new one.
  const std::string formatted =
      xml::KeepLineEnds(read.Text, xml::TXmlUtils::IndentXML(read.Text, read.Reading));
  const std::string converted = ConvertText(read.Text, "4.00.00", std::nullopt, read.Reading);
  for (const std::string* rewrite : {&formatted, &converted}) {
    SCOPED_TRACE(rewrite == &formatted ? "formatted" : "converted");
    const std::string saved = DocumentBytes(*rewrite, read.Reading);
    EXPECT_EQ(test::ReadAsStandardParser(saved, "observacao").Values,
              test::ReadAsStandardParser(bytes, "observacao").Values);
    const std::vector<std::string> found = hashFindings(xml::ReadText(std::string(saved)));
    if (rewrite == &formatted) {
      EXPECT_EQ(found, hash);
    } else {
      ASSERT_EQ(found.size(), 1u);
      EXPECT_TRUE(found.front().starts_with("O hash informado no arquivo est\u00e1 v\u00e1lido"))
          << found.front();
    }
  }
}

}  // namespace
}  // namespace vexa::tiss::document
