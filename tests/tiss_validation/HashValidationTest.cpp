#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "ValidationFixtures.h"
#include "support/StandardParser.h"
#include "tiss/validation/Hash.h"

namespace vexa::tiss::validation {
namespace {

using vexa::test::ReadAsStandardParser;

// The message texts, with the file's hash (F) and the two digests (A, U) still to fill.
constexpr std::string_view kSucesso = "O hash \"F\" informado no arquivo está válido.";
constexpr std::string_view kInvalido =
    "O hash \"F\" informado no arquivo está inválido. O esperado é \"A\".";
constexpr std::string_view kInformacao =
    "O hash informado no arquivo está válido e de acordo com a codificação padronizada pelo "
    "TISS/ANS (ISO-8859-1). Entretanto, algumas operadoras podem calculá-lo utilizando uma outra "
    "codificação (UTF-8) e recusar o seu arquivo. Caso isso ocorra, altere o hash do arquivo para "
    "\"U\" ou então faça a sanitização do XML para diminuir as possibilidades de divergência.";
constexpr std::string_view kAviso =
    "O hash informado no arquivo está válido, porém utilizando a codificação UTF-8. O padrão TISS "
    "orienta que o cálculo seja feito utilizando-se a codificação ISO-8859-1. Portanto, caso a "
    "operadora recuse o seu arquivo, altere o Hash para \"A\" ou então faça a sanitização do XML "
    "para diminuir as possibilidades de divergência.";
constexpr std::string_view kInvalidoDuasCodificacoes =
    "O hash \"F\" informado no arquivo está inválido. O esperado é \"A\" (recomendado) ou \"U\" "
    "(UTF-8).";

constexpr std::string_view kIso = "Corrigir Hash com codificação ISO-8859-1 (recomendado)";
constexpr std::string_view kUtf8 = "Corrigir Hash com codificação UTF-8";
constexpr std::string_view kSanitize =
    "Sanitizar o XML e corrigir Hash. \r\nO processo de sanitização irá remover espaços em branco "
    "no início e fim do conteúdo das tags, caracteres invisíveis (CR, LF, tabs, etc) e os acentos "
    "dos caracteres.";

constexpr std::string_view kWrongHash = "00000000000000000000000000000000";

// One text value of the fixture, written as file bytes, with the digests of every text before
// the epilogue (computed apart from the program) in the two encodings; the file's lines end in
// LineBreak, and it declares Declared.
struct THashVector {
  const char* Name;
  std::string ObservacaoBytes;
  std::string LineBreak;
  std::string Ansi;
  std::string Utf8;
  std::string Declared = "ISO-8859-1";
};

const std::vector<THashVector> kVectors = {
    {"ascii", "Retorno em 30 dias", "\r\n", "5db1ccd4a5e00a6114bce4911e39bfdf",
     "5db1ccd4a5e00a6114bce4911e39bfdf"},
    {"joao", "Jo\xE3o", "\r\n", "2c6c49eb41b9531e786f2a8a053dafba",
     "46d26f3e62a36dee8e811cc247c8eeb0"},
    {"en dash byte", "10 \x96 20", "\r\n", "724d9497bea530e92525ca3f5889958e",
     "9b2207d5bda49541fc12d15b7e71bb87"},
    {"CR LF multi-line", "linha 1\r\nlinha 2", "\r\n", "621f3ff487d59494a8e4ffd0dab96dd3",
     "621f3ff487d59494a8e4ffd0dab96dd3"},
    {"LF multi-line", "linha 1\nlinha 2", "\n", "78e1471322829939182456f320bc1b05",
     "78e1471322829939182456f320bc1b05"},
    // A reference to CR is a CR of the text, written as a reference again by the fix.
    {"CR reference", "linha 1&#13;linha 2", "\r\n", "97d8da8a61426bee25bf1acf28c5de49",
     "97d8da8a61426bee25bf1acf28c5de49"},
    {"CR reference before a line break", "linha 1&#13;\r\nlinha 2", "\r\n",
     "b79067e92ff09a007c342c7bcb45c503", "b79067e92ff09a007c342c7bcb45c503"},
    {"UTF-8 file read as Windows-1252", "Jo\xC3\xA3o", "\r\n", "46d26f3e62a36dee8e811cc247c8eeb0",
     "b1fb533bd197e54d0bbd98ce3dec9a4f"},
    // What a parser reads of it is the text of the first vector.
    {"split by markup", "Retorno <!-- nota -->em <![CDATA[30]]><?revisao x?> dias", "\r\n",
     "5db1ccd4a5e00a6114bce4911e39bfdf", "5db1ccd4a5e00a6114bce4911e39bfdf"},
    // C1 controls (old systems' – and …), by reference or raw in UTF-8: each is its own byte in
    // the ISO-8859-1 digest, as ISO-8859-1 has it.
    {"C1 references", "10 &#150; 20&#133;", "\r\n", "2f3dbeb4097dec42e3f7d4536970e87d",
     "a3f40ade2c9890f175e4a3b5f3063a2d"},
    {"C1 controls raw in UTF-8", "10 \xC2\x96 20\xC2\x85", "\r\n",
     "2f3dbeb4097dec42e3f7d4536970e87d", "a3f40ade2c9890f175e4a3b5f3063a2d", "UTF-8"},
    // A parser reads a lone CR as LF: the text of the LF vector.
    {"CR-only multi-line", "linha 1\rlinha 2", "\r", "78e1471322829939182456f320bc1b05",
     "78e1471322829939182456f320bc1b05"},
};

void PrintTo(const THashVector& vector, std::ostream* os) {
  *os << vector.Name;
}

// The fixture's file bytes with that value and hash, its lines ending in the vector's line
// break, under its declaration.
std::string FileBytes(const THashVector& vector, std::string_view hash) {
  std::string bytes = test::ReadBytes(test::kValidationFixtures / "hash.xml");
  bytes = test::Replaced(bytes, "\n", vector.LineBreak);
  bytes = test::Replaced(bytes, "encoding=\"ISO-8859-1\"", "encoding=\"" + vector.Declared + "\"");
  bytes = test::Replaced(bytes, "@OBSERVACAO@", vector.ObservacaoBytes);
  return test::Replaced(bytes, "@HASH@", hash);
}

std::string Filled(std::string_view text, std::string_view informado, const THashVector& vector) {
  std::string filled(text);
  filled = test::Replaced(filled, "\"F\"", "\"" + std::string(informado) + "\"");
  filled = test::Replaced(filled, "\"A\"", "\"" + vector.Ansi + "\"");
  return test::Replaced(filled, "\"U\"", "\"" + vector.Utf8 + "\"");
}

IValidationMessagePtr CheckHash(const binding::IArquivoTissPtr& arquivoTiss) {
  const auto rule = TValidation::New<TMensagemTissHashValidation>();
  rule->Visit(test::AsMensagem(arquivoTiss));
  EXPECT_EQ(rule->ValidationMessages().Count(), 1u);
  return rule->ValidationMessages()[0];
}

std::vector<std::string> SolverDescriptions(const IValidationMessage& message) {
  std::vector<std::string> descriptions;
  for (const auto& solver : message.Solvers()) descriptions.push_back(solver->Description());
  return descriptions;
}

class HashVectorTest : public testing::TestWithParam<THashVector> {};

// Every vector through the outcomes its digests allow, each solver applied and its text
// validated again: the hash then holds, and a fix of the hash alone leaves the observation as
// a standard parser read it.
TEST_P(HashVectorTest, OutcomesAndTheirSolvers) {
  const THashVector& vector = GetParam();
  const bool digestsDiffer = vector.Ansi != vector.Utf8;
  struct TOutcome {
    std::string Informado;
    xml::TMessageType Type;
    std::string_view Text;
    std::vector<std::string_view> Solvers;
  };
  std::vector<TOutcome> outcomes;
  if (digestsDiffer) {
    outcomes = {{vector.Ansi, xml::mtInformation, kInformacao, {kUtf8, kSanitize}},
                {vector.Utf8, xml::mtWarning, kAviso, {kIso, kSanitize}},
                {std::string(kWrongHash),
                 xml::mtError,
                 kInvalidoDuasCodificacoes,
                 {kIso, kUtf8, kSanitize}}};
  } else {
    outcomes = {{vector.Ansi, xml::mtSuccess, kSucesso, {}},
                {std::string(kWrongHash), xml::mtError, kInvalido, {kIso}}};
  }
  for (const TOutcome& outcome : outcomes) {
    SCOPED_TRACE(outcome.Informado);
    const auto message = CheckHash(test::BindAsDeclared(FileBytes(vector, outcome.Informado)));
    EXPECT_EQ(message->MsgType(), outcome.Type);
    EXPECT_EQ(message->Reason(), Filled(outcome.Text, outcome.Informado, vector));
    EXPECT_EQ(message->SrcText(), "<ans:hash>" + outcome.Informado + "</ans:hash>");
    // CR LF, LF and CR each end a line.
    const std::string value = test::Replaced(vector.ObservacaoBytes, "\r\n", "\n");
    const auto breaks =
        std::count(value.begin(), value.end(), '\n') + std::count(value.begin(), value.end(), '\r');
    EXPECT_EQ(message->Line(), 21 + breaks);
    EXPECT_EQ(message->LinePos(), 5);
    EXPECT_EQ(SolverDescriptions(*message),
              std::vector<std::string>(outcome.Solvers.begin(), outcome.Solvers.end()));

    for (std::size_t i = 0; i < outcome.Solvers.size(); ++i) {
      SCOPED_TRACE(outcome.Solvers[i]);
      // Each solver on a fresh copy of the file, as a user picks one fix.
      const auto fresh = CheckHash(test::BindAsDeclared(FileBytes(vector, outcome.Informado)));
      const std::string solved = fresh->Solvers()[i]->SolvedXml();
      const auto again = CheckHash(test::Bind(solved));
      // Valid after every fix; while the digests differ, "valid" is the information of the
      // standard's encoding or the warning of UTF-8.
      xml::TMessageType valid = xml::mtSuccess;
      if (digestsDiffer && outcome.Solvers[i] == kIso) valid = xml::mtInformation;
      if (digestsDiffer && outcome.Solvers[i] == kUtf8) valid = xml::mtWarning;
      EXPECT_EQ(again->MsgType(), valid) << again->Reason();
      if (outcome.Solvers[i] != kSanitize) {
        const std::string solvedBytes =
            vector.Declared == "UTF-8" ? solved : platform::windows1252::FromUtf8(solved);
        EXPECT_EQ(ReadAsStandardParser(solvedBytes, "observacao").Values,
                  ReadAsStandardParser(FileBytes(vector, outcome.Informado), "observacao").Values);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Vectors, HashVectorTest, testing::ValuesIn(kVectors),
                         [](const auto& testInfo) {
                           std::string name = testInfo.param.Name;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

TEST(HashValidationTest, UpperCaseHashIsAcceptedAndQuotedAsWritten) {
  const THashVector& ascii = kVectors.front();
  std::string upper = ascii.Ansi;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const auto message = CheckHash(test::BindBytes(FileBytes(ascii, upper)));
  EXPECT_EQ(message->MsgType(), xml::mtSuccess);
  EXPECT_EQ(message->Reason(), Filled(kSucesso, upper, ascii));
}

TEST(HashValidationTest, DigestTakesOnlyTheTextsBeforeTheEpilogue) {
  const THashVector& ascii = kVectors.front();
  const xml::IXmlNodePtr original =
      test::BindBytes(FileBytes(ascii, ascii.Ansi))->Xml()->DocumentNode();
  const std::string digest = THashCalculator::Calculate(original, cryptography::TEncoding::Ansi);
  ASSERT_EQ(digest, ascii.Ansi);

  // Names, attributes, comments and the epilogue's content play no part ...
  std::string bytes = FileBytes(ascii, "abc");
  bytes = test::Replaced(bytes, "ans:", "tiss:");
  bytes = test::Replaced(bytes, "xmlns:tiss=", "xmlns:x=\"urn:x\" xmlns:tiss=");
  bytes = test::Replaced(bytes, "<tiss:numeroLote>", "<!-- lote --><tiss:numeroLote>");
  const xml::IXmlNodePtr renamed = test::BindBytes(bytes)->Xml()->DocumentNode();
  EXPECT_EQ(THashCalculator::Calculate(renamed, cryptography::TEncoding::Ansi), digest);

  // ... a text before it does.
  const xml::IXmlNodePtr changed =
      test::BindBytes(test::Replaced(FileBytes(ascii, ""), ">501<", ">502<"))
          ->Xml()
          ->DocumentNode();
  EXPECT_NE(THashCalculator::Calculate(changed, cryptography::TEncoding::Ansi), digest);
}

TEST(HashValidationTest, SanitisingRemovesTheAccentsSoBothDigestsAgree) {
  const THashVector& joao = kVectors[1];
  const auto message = CheckHash(test::BindBytes(FileBytes(joao, joao.Ansi)));
  ASSERT_EQ(message->Solvers().size(), 2u);
  const std::string solved = message->Solvers()[1]->SolvedXml();
  EXPECT_NE(solved.find(">Joao<"), std::string::npos);
  // The digest of "Joao" in both encodings.
  EXPECT_NE(solved.find("<ans:hash>4ad3ec6e20e5670b2533f46b8540eb98</ans:hash>"),
            std::string::npos);
  EXPECT_EQ(CheckHash(test::Bind(solved))->MsgType(), xml::mtSuccess);
}

TEST(HashValidationTest, MissingHashElementIsAnErrorAndIsCreatedOnlyByTheFix) {
  const THashVector& ascii = kVectors.front();
  const std::string bytes = test::Replaced(FileBytes(ascii, ""), "<ans:hash></ans:hash>", "");
  const auto arquivoTiss = test::BindBytes(bytes);
  const auto message = CheckHash(arquivoTiss);
  EXPECT_EQ(message->MsgType(), xml::mtError);
  EXPECT_EQ(message->Reason(), Filled(kInvalido, "", ascii));
  EXPECT_EQ(message->Line(), 0);
  EXPECT_FALSE(arquivoTiss->Hash().HasNode());

  const std::string solved = message->Solvers()[0]->SolvedXml();
  EXPECT_NE(solved.find("<ans:hash>" + ascii.Ansi + "</ans:hash>"), std::string::npos);
  EXPECT_EQ(CheckHash(test::Bind(solved))->MsgType(), xml::mtSuccess);
}

}  // namespace
}  // namespace vexa::tiss::validation
