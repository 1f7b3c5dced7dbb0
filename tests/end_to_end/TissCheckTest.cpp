#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/DeclaredEncodingCases.h"
#include "support/StandingFiles.h"
#include "support/TempFolder.h"
#include "support/ToolRun.h"
#include "tiss_validation/ValidationFixtures.h"

namespace vexa::tiss::validation {
namespace {

namespace fs = std::filesystem;

const fs::path kSamples = ZEZ_SAMPLES_DIR;
const fs::path kTestSchemas = test::kValidationFixtures / "schemas";

struct TRun {
  int Status = -1;
  std::vector<std::string> Lines;
  std::string Errors;
};

// tiss-check with its per-user data folder in the test's own folder, holding the tests' complete
// terminology database (the sample beside the tool would add its warning to every file).
class TissCheckTest : public testing::Test {
 protected:
  TissCheckTest() {
    const fs::path data = FFolder.Path() / "MorvessaTISS" / "ZezovedUROZ";
    fs::create_directories(data);
    fs::copy_file(ZEZ_TUSS_DB, data / "tuss.db");
  }

  TRun Run(const std::vector<std::string>& arguments, const fs::path& workingFolder = {}) {
    const vexa::test::TToolRun run =
        vexa::test::RunTool(ZEZ_TISS_CHECK, arguments, {FFolder.Path(), workingFolder});
    TRun lines{run.Status, {}, run.Errors};
    std::istringstream output(run.Output);
    for (std::string line; std::getline(output, line);) lines.Lines.push_back(line);
    return lines;
  }

  fs::path Write(const std::string& name, const std::string& bytes) {
    const fs::path file = FFolder.Path() / name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }

  // The hash fixture with a plain value and its right hash, outside a guide batch (whose rules
  // stay silent then): every check passes.
  std::string ValidBytes() {
    std::string bytes = test::ReadBytes(test::kValidationFixtures / "hash.xml");
    bytes = test::Replaced(bytes, ">ENVIO_LOTE_GUIAS<", ">SOLICITACAO_PROCEDIMENTOS<");
    bytes = test::Replaced(bytes, "@OBSERVACAO@", "Retorno em 30 dias");
    return test::Replaced(bytes, "@HASH@", kValidHash);
  }

  static constexpr std::string_view kValidHash = "7a6561f965f4ac2988dabc9aff6e4196";

  // The valid monitoring file with its guide written 300 times: every copy gets the findings of
  // the codes that the build's terminology lacks, more lines than the tool writes at a time.
  static std::string ManyFindingsBytes() {
    const std::string bytes =
        test::ReadBytes(test::kValidationFixtures / "monitoramento" / "guia_valida.xml");
    const std::size_t begin = bytes.find("      <ans:guiaMonitoramento>");
    const std::size_t end = bytes.find('\n', bytes.find("</ans:guiaMonitoramento>")) + 1;
    std::string guides;
    for (int i = 0; i < 300; ++i) guides += bytes.substr(begin, end - begin);
    return bytes.substr(0, begin) + guides + bytes.substr(end);
  }

  vexa::test::TempFolder FFolder;
};

TEST_F(TissCheckTest, FilesThatCannotBeValidatedGetOneErrorEach) {
  const fs::path empty = Write("vazio.xml", "");
  const fs::path foreign =
      Write("outro.xml", "<?xml version=\"1.0\"?>\n<pedido><item/></pedido>\n");
  const fs::path malformed = Write("quebrado.xml", "<a>\n  <b></a>\n");
  struct TCase {
    fs::path File;
    std::string Line;
  };
  const std::vector<TCase> cases = {
      {kSamples / "4.03.00-unsupported_loteGuias-consulta__negruxtm_validador-tiss1.4__exemplos_"
                  "lote_valido.xml",
       "error\t0\t0\t\t\t\tVersão 4.03.00 do TISS não suportada."},
      {kSamples / "empty-file__Ohnitiel_Validador-TISS__test.xml",
       "error\t0\t0\t\t\t\tXml is empty"},
      {empty, "error\t0\t0\t\t\t\tXml is empty"},
      {foreign,
       "error\t0\t0\t\t\t\tO elemento raíz <pedido> não é reconhecido como sendo de um tipo de "
       "arquivo TISS válido."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.File.filename().string());
    ASSERT_TRUE(fs::exists(c.File));
    const TRun run = Run({"--format", "tsv", c.File.string()});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Lines, std::vector<std::string>{c.File.string() + "\t" + c.Line});
    EXPECT_EQ(run.Errors, "");
  }
  // A well-formedness error is positioned and names no rule.
  const TRun run = Run({"--format", "tsv", malformed.string()});
  EXPECT_EQ(run.Status, 1);
  ASSERT_EQ(run.Lines.size(), 1u);
  EXPECT_TRUE(run.Lines[0].starts_with(malformed.string() + "\terror\t2\t")) << run.Lines[0];
}

// A doubled colon in a name, a plain typo, is told in Portuguese at its place.
TEST_F(TissCheckTest, ADoubledColonIsToldInPortuguese) {
  std::string bytes = ValidBytes();
  bytes.replace(bytes.find("<ans:numeroLote>"), 16, "<ans::numeroLote>");
  bytes.replace(bytes.find("</ans:numeroLote>"), 17, "</ans::numeroLote>");
  const fs::path file = Write("dois-pontos.xml", bytes);
  const TRun run = Run({"--schemas", kTestSchemas.string(), "--format", "tsv", file.string()});
  EXPECT_EQ(run.Status, 1);
  const std::string reason =
      "\ttiss.mensagem.schema\t\t\tO nome que começa por 'ans:' não tem um nome válido depois do "
      "prefixo de namespace.";
  EXPECT_TRUE(std::any_of(run.Lines.begin(), run.Lines.end(), [&](const std::string& line) {
    return line.starts_with(file.string() + "\terror\t") && line.ends_with(reason);
  })) << testing::PrintToString(run.Lines);
  for (const std::string& line : run.Lines) EXPECT_EQ(line.find("QName"), std::string::npos);
}

// Bytes that a standard parser refuses under the file's declaration are one error at each of
// them, in the guide that holds it, first of the messages; every other message is the same as
// that of the file with those bytes mended; nothing goes to standard error. Bytes that agree with
// the declaration get none.
TEST_F(TissCheckTest, BytesThatContradictTheDeclarationAreOneMoreErrorAtTheirPlace) {
  using vexa::test::ConsultaDeclaring;
  const std::string ascii = R"(<?xml version="1.0" encoding="US-ASCII"?>)";
  // The valid monitoring file, declaring UTF-8, with a comment as its root's first line.
  const auto monitoramento = [](const std::string& comment) {
    std::string bytes =
        test::ReadBytes(test::kValidationFixtures / "monitoramento" / "guia_valida.xml");
    bytes = test::Replaced(bytes, std::string(vexa::test::kLatin1Declaration),
                           std::string(vexa::test::kUtf8Declaration));
    return bytes.insert(bytes.find('\n', bytes.find("<ans:mensagemEnvioANS")) + 1, comment + "\n");
  };
  const struct {
    const char* Name;
    std::string Bytes;
    std::string Mended;
    std::string Line;
  } cases[] = {
      {"utf8.xml", ConsultaDeclaring(vexa::test::kUtf8Declaration, "\xC9rico Lima"),
       ConsultaDeclaring(vexa::test::kUtf8Declaration, "&#201;rico Lima"),
       "\terror\t42\t39\ttiss.mensagem.codificacao\tC-3401\t\tO XML declara a codificação "
       "\"UTF-8\", mas o caractere \"É\" (byte 0xC9) não é UTF-8: outros sistemas, como os das "
       "operadoras, leem o arquivo na codificação que ele declara e vão recusá-lo. Para "
       "corrigir, use \"Formatar XML\" e depois \"Salvar\": o programa grava o caractere em "
       "UTF-8, que outros sistemas leem como o programa lê. Como o arquivo não tem nenhum "
       "acento em UTF-8, também se pode declarar encoding=\"ISO-8859-1\"."},
      {"sem-declaracao.xml", ConsultaDeclaring("", "\xC9rico Lima"),
       ConsultaDeclaring("", "&#201;rico Lima"),
       "\terror\t41\t39\ttiss.mensagem.codificacao\tC-3401\t\tO XML não declara a sua "
       "codificação, o que para outros sistemas quer dizer UTF-8, mas o caractere \"É\" (byte "
       "0xC9) não é UTF-8"},
      {"ascii.xml", ConsultaDeclaring(ascii, "\xC9rico Lima"),
       ConsultaDeclaring(ascii, "&#201;rico Lima"),
       "\terror\t42\t39\ttiss.mensagem.codificacao\tC-3401\t\tO XML declara a codificação "
       "\"US-ASCII\""},
      {"desconhecida.xml",
       ConsultaDeclaring(R"(<?xml version="1.0" encoding="ANSI"?>)", "\xC9rico Lima"),
       ConsultaDeclaring(vexa::test::kLatin1Declaration, "\xC9rico Lima"),
       "\terror\t1\t31\ttiss.mensagem.codificacao\t\t\tA codificação \"ANSI\" declarada no XML "
       "não é uma das que o programa lê"},
      // ASCII bytes, of which this set reads "#" as "£", "@[]{}" as "§¡¿°ç".
      {"iso646-es.xml",
       ConsultaDeclaring(R"(<?xml version="1.0" encoding="ISO646-ES"?>)", "&#201;rico Lima"),
       ConsultaDeclaring(vexa::test::kLatin1Declaration, "&#201;rico Lima"),
       "\terror\t1\t31\ttiss.mensagem.codificacao\t\t\tA codificação \"ISO646-ES\" declarada no "
       "XML não é uma das que o programa lê"},
      {"monitoramento.xml", monitoramento("<!-- Jos\xC9 -->"), monitoramento("<!-- Jose -->"),
       "\terror\t3\t9\ttiss.monitoramento.codificacao\t\t\tO XML declara a codificação "
       "\"UTF-8\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const fs::path file = Write(c.Name, c.Bytes);
    const TRun run = Run({"--format", "tsv", file.string()});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Errors, "");
    ASSERT_FALSE(run.Lines.empty());
    EXPECT_TRUE(run.Lines[0].starts_with(file.string() + c.Line)) << run.Lines[0];
    const fs::path mended = Write(std::string("corrigido-") + c.Name, c.Mended);
    std::vector<std::string> expected;
    for (const std::string& line : Run({"--format", "tsv", mended.string()}).Lines) {
      expected.push_back(file.string() + line.substr(mended.string().size()));
    }
    EXPECT_EQ(std::vector<std::string>(run.Lines.begin() + 1, run.Lines.end()), expected);
  }
  for (const std::string& bytes :
       {ConsultaDeclaring(vexa::test::kLatin1Declaration, "\xC9rico Lima"),
        ConsultaDeclaring(vexa::test::kUtf8Declaration, "\xC3\x89rico Lima")}) {
    const TRun run = Run({"--format", "tsv", Write("bom.xml", bytes).string()});
    for (const std::string& line : run.Lines) {
      EXPECT_EQ(line.find("codificacao"), std::string::npos) << line;
    }
  }
}

// A file that is almost what it declares gets one error more than its twin that is what it
// declares, first of its errors, nothing else changed: a UTF-8 batch with one stray byte after
// accents the encoding finding, at its column in characters (its hash valid as its twin's); one
// with two byte-order marks is malformed at 1:1, as libxml2 says, instead; one in UTF-16 or
// UTF-32 (by its mark) gets the finding that names its encoding, its text checked as its twin's.
// Nothing goes to standard error.
TEST_F(TissCheckTest, AFileAlmostWhatItDeclaresGetsWhatOtherSystemsSayOfIt) {
  const fs::path encoding = fs::path(ZEZ_FIXTURES_DIR) / "tiss" / "encoding";
  const std::string wide =
      "\ttiss.mensagem.codificacao\t\t\tO arquivo está na codificação {}, como diz a marca de "
      "ordem de bytes ({}) do seu início, que não é uma das que o programa lê e grava (UTF-8, "
      "ISO-8859-1, Windows-1252 ou US-ASCII): ele mostra o texto do arquivo, mas não o grava "
      "nessa codificação, e outros sistemas, como os das operadoras, podem recusá-lo. O esperado "
      "é salvar o arquivo como ISO-8859-1 ou UTF-8 (no programa que o gerou ou num editor de "
      "texto).";
  const auto wideLine = [&](const std::string& name, const std::string& mark) {
    std::string line = wide;
    line.replace(line.find("{}"), 2, name);
    line.replace(line.find("{}"), 2, mark);
    return "error\t1\t1" + line;
  };
  const std::string stray = "internacao-utf8-um-byte-e3-apos-acentos.xml";
  const std::string consulta = test::ReadBytes(encoding / "consulta-acentos.xml");
  const struct {
    std::string File;
    std::string Twin;
    std::string Error;  // after the file's name and a tab
    bool Malformed;
  } cases[] = {
      {stray, test::Replaced(test::ReadBytes(encoding / stray), "regi\xE3o", "regi\xC3\xA3o"),
       "error\t75\t68\ttiss.mensagem.codificacao\tR-3403\t\tO XML declara a codificação "
       "\"UTF-8\", mas o caractere \"ã\" (byte 0xE3) não é UTF-8: outros sistemas, como os das "
       "operadoras, leem o arquivo na codificação que ele declara e vão recusá-lo. Para "
       "corrigir, use \"Formatar XML\" e depois \"Salvar\": o programa grava o caractere em "
       "UTF-8, que outros sistemas leem como o programa lê.",
       false},
      {"consulta-acentos-duas-marcas-utf8.xml", consulta,
       "error\t1\t1\t\t\t\tO XML está mal formado: há um caractere ou uma marca inválida.", true},
      {"consulta-acentos-utf16le.xml", consulta, wideLine("UTF-16LE", "FF FE"), false},
      {"consulta-acentos-utf16be.xml", consulta, wideLine("UTF-16BE", "FE FF"), false},
      {"consulta-acentos-utf32le.xml", consulta, wideLine("UTF-32LE", "FF FE 00 00"), false},
      {"consulta-acentos-utf32be.xml", consulta, wideLine("UTF-32BE", "00 00 FE FF"), false},
  };
  // The error and fatal messages of a run, without the file's name.
  const auto errorsOf = [this](const fs::path& file) {
    std::vector<std::string> errors;
    for (const std::string& line : Run({"--format", "tsv", "-q", file.string()}).Lines) {
      const std::string fields = line.substr(file.string().size() + 1);
      if (fields.starts_with("error\t") || fields.starts_with("fatal\t")) errors.push_back(fields);
    }
    return errors;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File);
    const fs::path file = encoding / c.File;
    const TRun run = Run({"--format", "tsv", "-q", file.string()});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Errors, "");
    std::vector<std::string> expected{c.Error};
    if (!c.Malformed) {
      const std::vector<std::string> twin = errorsOf(Write("gemeo.xml", c.Twin));
      expected.insert(expected.end(), twin.begin(), twin.end());
    }
    EXPECT_EQ(errorsOf(file), expected);
  }
}

// Files are checked side by side, but each file's lines come in the order of the files, the
// same as when each is checked alone, and the status is the worst of them.
TEST_F(TissCheckTest, ManyFilesAreReportedInTheirOrder) {
  const std::vector<fs::path> files = {
      Write("valido.xml", ValidBytes()),
      Write("quebrado.xml", "<a>\n  <b></a>\n"),
      fs::path(ZEZ_FIXTURES_DIR) / "sample.xml",
      Write("vazio.xml", ""),
      FFolder.Path() / "nao-existe.xml",
      Write("valido-2.xml", ValidBytes()),
      Write("outro.xml", "<?xml version=\"1.0\"?>\n<pedido/>\n"),
      Write("muitas-mensagens.xml", ManyFindingsBytes()),
  };
  std::vector<std::string> arguments = {"--tuss", ZEZ_TUSS_DB, "--format", "tsv"};
  TRun alone{0, {}, {}};
  for (const fs::path& file : files) {
    arguments.push_back(file.string());
    const TRun run = Run({"--tuss", ZEZ_TUSS_DB, "--format", "tsv", file.string()});
    alone.Status = std::max(alone.Status, run.Status);
    alone.Lines.insert(alone.Lines.end(), run.Lines.begin(), run.Lines.end());
    alone.Errors += run.Errors;
  }
  std::size_t outputBytes = 0;
  for (const std::string& line : alone.Lines) outputBytes += line.size() + 1;
  ASSERT_GT(outputBytes, 64u * 1024u) << "a file's lines are written in pieces of 64 KB";
  const TRun together = Run(arguments);
  EXPECT_EQ(together.Status, 2);
  EXPECT_EQ(together.Status, alone.Status);
  EXPECT_EQ(together.Lines, alone.Lines);
  EXPECT_EQ(together.Errors, alone.Errors);
}

// The public 2.01.03 consultation batch and a batch of each later 2.x version are read like the
// newer versions: schema, namespace and hash valid (the hash in ISO-8859-1, as the standard
// has it), the batch's guides counted.
TEST_F(TissCheckTest, BatchesOfTheTiss2VersionsValidate) {
  struct TCase {
    fs::path File;
    std::string Versao;
  };
  const fs::path fixtures = test::kFixtures / "tiss";
  const std::vector<TCase> cases = {
      {kSamples / "2.01.03_loteGuias-consulta__gledstonprego_componentestiss__Demo_temp_v2008-03-"
                  "07.xml",
       "2.01.03"},
      {fixtures / "2.01.03" / "internacao.xml", "2.01.03"},
      {fixtures / "2.02.01" / "internacao.xml", "2.02.01"},
      {fixtures / "2.02.02" / "consulta.xml", "2.02.02"},
      {fixtures / "2.02.03" / "spsadt.xml", "2.02.03"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.File.filename().string());
    const TRun run = Run({"--format", "tsv", c.File.string()});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Errors, "");
    std::map<std::string, std::string> byRule;
    for (const std::string& line : run.Lines) {
      EXPECT_EQ(line.find("não suportada"), std::string::npos) << line;
      std::vector<std::string> fields;
      std::istringstream tsv(line);
      for (std::string field; std::getline(tsv, field, '\t');) fields.push_back(field);
      ASSERT_EQ(fields.size(), 8u) << line;
      byRule[fields[4]] = fields[1] + " " + fields[7];
    }
    EXPECT_EQ(byRule["tiss.mensagem.namespace"],
              "success O namespace do XML é válido, conforme estabelecido nos schemas XSD do "
              "componente de comunicação.");
    EXPECT_EQ(byRule["tiss.mensagem.schema"],
              "success O XML está de acordo com o schema XSD da "
              "versão " +
                  c.Versao + " do componente de comunicação.");
    EXPECT_EQ(byRule["tiss.mensagem.loteguias.lotesemguias"],
              "success O lote atende o limite mínimo exigido de 1 guia.");
    EXPECT_TRUE(byRule["tiss.mensagem.hash"].starts_with(
        "information O hash informado no arquivo está válido e de acordo com a codificação "
        "padronizada pelo TISS/ANS (ISO-8859-1)."))
        << byRule["tiss.mensagem.hash"];
  }
}

TEST_F(TissCheckTest, ValidFilePrintsItsSuccessMessagesInOrder) {
  const fs::path file = Write("valido.xml", ValidBytes());
  const TRun run = Run({"--schemas", kTestSchemas.string(), file.string()});
  EXPECT_EQ(run.Status, 0);
  const std::string name = file.string();
  EXPECT_EQ(run.Lines,
            (std::vector<std::string>{
                name + ":0:0: success: O namespace do XML é válido, conforme estabelecido nos "
                       "schemas XSD do componente de comunicação. [tiss.mensagem.namespace]",
                name + ":0:0: success: O XML está de acordo com o schema XSD da versão 3.00.00 "
                       "do componente de comunicação. [tiss.mensagem.schema]",
                name + ":21:5: success: O hash \"" + std::string(kValidHash) +
                    "\" informado no arquivo está válido. [tiss.mensagem.hash]",
                name + ": 0 erros fatais, 0 erros, 0 avisos, 0 informações, 3 sucessos"}));
}

// Every value stays on its line and reads back: a line break as \n, a backslash as \\, in
// both formats; the text format ends each file with its counts.
TEST_F(TissCheckTest, ValuesAreEscapedInBothFormats) {
  std::string bytes = test::Replaced(
      ValidBytes(), "</ans:mensagemTISS>",
      "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo/></Signature>"
      "</ans:mensagemTISS>");
  const fs::path file = Write("assinatura\\n.xml", bytes);
  const std::string name = (FFolder.Path() / "assinatura\\\\n.xml").string();
  const std::string reason =
      "As tags de assinatura digital estão sem namespace. É esperado o namespace \"ds\".\\nTags "
      "com namespace ausente: Signature, SignedInfo";

  TRun run = Run({"--schemas", kTestSchemas.string(), "--format", "tsv", file.string()});
  EXPECT_EQ(run.Status, 1);
  ASSERT_EQ(run.Lines.size(), 4u);
  EXPECT_EQ(run.Lines[1], name + "\terror\t0\t0\ttiss.mensagem.namespace\t\t\t" + reason);

  run = Run({"--schemas", kTestSchemas.string(), file.string()});
  EXPECT_EQ(run.Status, 1);
  ASSERT_EQ(run.Lines.size(), 5u);
  EXPECT_EQ(run.Lines[1], name + ":0:0: error: " + reason + " [tiss.mensagem.namespace]");
  EXPECT_EQ(run.Lines[4], name + ": 0 erros fatais, 1 erro, 0 avisos, 0 informações, 3 sucessos");
}

TEST_F(TissCheckTest, HelpEndOfOptionsAndNamesStartingWithADash) {
  for (const char* help : {"--help", "-h"}) {
    const TRun run = Run({help});
    EXPECT_EQ(run.Status, 0);
    ASSERT_FALSE(run.Lines.empty());
    EXPECT_EQ(run.Lines[0],
              "usage: tiss-check [--schemas DIR] [--tuss FILE] [--format text|tsv] [-q] [--] "
              "FILE...");
    for (const char* line :
         {"  --schemas DIR ", "  --tuss FILE ", "  --format text|tsv ", "  -q, --quiet ",
          "  --help, -h ", "  --version ", "Exit status:", "  2  "}) {
      EXPECT_TRUE(std::any_of(run.Lines.begin(), run.Lines.end(), [&](const std::string& l) {
        return l.starts_with(line);
      })) << line;
    }
  }
  Write("-h", ValidBytes());
  TRun run =
      Run({"--schemas", kTestSchemas.string(), "--format", "tsv", "--", "-h"}, FFolder.Path());
  EXPECT_EQ(run.Status, 0) << run.Errors;
  EXPECT_EQ(run.Lines.size(), 3u);
  EXPECT_TRUE(run.Lines[0].starts_with("-h\tsuccess\t")) << run.Lines[0];

  run = Run({"-h"}, FFolder.Path());
  EXPECT_EQ(run.Status, 0);
  EXPECT_TRUE(run.Lines[0].starts_with("usage: "));
}

TEST_F(TissCheckTest, SpecialFilesAreRefusedWithTheirReason) {
  const fs::path fifo = FFolder.Path() / "fila";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const TRun run = Run(
      {"--schemas", kTestSchemas.string(), FFolder.Path().string(), fifo.string(), "/dev/zero"});
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Errors, "tiss-check: cannot read " + FFolder.Path().string() +
                            ": Is a directory\n"
                            "tiss-check: cannot read " +
                            fifo.string() +
                            ": not a regular file\n"
                            "tiss-check: cannot read /dev/zero: not a regular file\n");
}

// A FIFO in place of the file's schema, or of one that it includes or imports, in the folder of
// --schemas: one line naming it and exit 2, without waiting for a writer (the test's time limit
// guards).
TEST_F(TissCheckTest, AFifoAmongTheSchemasIsRefusedWithoutWaiting) {
  const fs::path sample = test::kFixtures / "sample" / "lote-odonto-4.01.00.xml";
  for (const char* name :
       {"tissV4_01_00.xsd", "tissSimpleTypesV4_01_00.xsd", "xmldsig-core-schema.xsd"}) {
    SCOPED_TRACE(name);
    const fs::path schemas = FFolder.Path() / fs::path(name).stem();
    fs::create_directories(schemas);
    fs::copy(fs::path(ZEZ_SCHEMA_DIR) / "4.01.00", schemas / "4.01.00");
    const fs::path fifo = schemas / "4.01.00" / name;
    fs::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const TRun run = Run({"--tuss", ZEZ_TUSS_DB, "--schemas", schemas.string(), sample.string()});
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Errors, "tiss-check: cannot read " + fifo.string() + ": not a regular file\n");
    EXPECT_EQ(run.Lines, std::vector<std::string>{});
  }
}

TEST_F(TissCheckTest, BuiltInSchemasAreUnpackedAndAMissingOneIsOneError) {
  const fs::path file = Write("consulta.xml", ValidBytes());
  const TRun run = Run({"--format", "tsv", file.string()});
  EXPECT_EQ(run.Status, 1);
  const fs::path schemas = FFolder.Path() / "MorvessaTISS" / "ZezovedUROZ" / "schemas" / "tiss";
  EXPECT_EQ(run.Lines, std::vector<std::string>{
                           file.string() + "\terror\t0\t0\t\t\t\tSchema file " +
                           (schemas / "3.00.00" / "tissV3_00_00.xsd").string() + " not found"});
  EXPECT_TRUE(fs::is_regular_file(schemas / "4.01.00" / "tissV4_01_00.xsd"));
}

// The sample that a first run validates: valid against the ANS schema of 4.01.00 and the fixture
// TUSS database, with nothing but success messages.
TEST_F(TissCheckTest, TheFirstRunSampleIsValidAndClean) {
  const fs::path sample = test::kFixtures / "sample" / "lote-odonto-4.01.00.xml";
  const TRun run = Run({"--format", "tsv", "--tuss", ZEZ_TUSS_DB, sample.string()});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Errors, "");
  ASSERT_FALSE(run.Lines.empty());
  for (const std::string& line : run.Lines) {
    EXPECT_TRUE(line.starts_with(sample.string() + "\tsuccess\t")) << line;
  }
  EXPECT_TRUE(std::any_of(run.Lines.begin(), run.Lines.end(), [](const std::string& line) {
    return line.find("\ttiss.mensagem.schema\t") != std::string::npos;
  }));
}

ino_t Inode(const fs::path& file) {
  struct stat status {};
  ::stat(file.c_str(), &status);
  return status.st_ino;
}

// The per-user schema folder is written at the first run only, and again when a schema is
// missing or the folder holds other schemas (its digest file says which).
TEST_F(TissCheckTest, SchemaFolderIsWrittenOnlyWhenMissingOrDifferent) {
  const fs::path file = Write("consulta.xml", ValidBytes());
  const fs::path schemas = FFolder.Path() / "MorvessaTISS" / "ZezovedUROZ" / "schemas" / "tiss";
  const fs::path schema = schemas / "4.01.00" / "tissV4_01_00.xsd";
  const fs::path other = schemas / "3.05.00" / "tissV3_05_00.xsd";
  Run({file.string()});
  const ino_t written = Inode(schema);
  EXPECT_EQ(test::ReadBytes(schemas / "schemas.sha256").size(), 64u);

  Run({file.string()});
  EXPECT_EQ(Inode(schema), written);

  fs::remove(schema);
  Run({file.string()});
  EXPECT_TRUE(fs::is_regular_file(schema));

  const ino_t otherWritten = Inode(other);
  std::ofstream(schemas / "schemas.sha256") << "outros schemas";
  Run({file.string()});
  EXPECT_NE(Inode(other), otherWritten);
}

// The schema folder is checked from the data folder down, and what stands at one of its names
// that the program does not put there is the user's: a link, a file or a FIFO in the place of
// its "schemas" folder, a folder with files in a schema's place, a file in a version folder's.
// It stays as it is; nothing is written, removed or followed where a link led; the file is
// validated with the schemas from a private folder, which goes at the end.
TEST_F(TissCheckTest, WhatStandsAtTheSchemaFoldersNamesStaysAndTheFileIsValidated) {
  const fs::path file = FFolder.Path() / "odonto.xml";
  fs::copy_file(test::kFixtures / "tiss" / "4.01.00" / "odonto.xml", file);
  const fs::path schemas = FFolder.Path() / "MorvessaTISS" / "ZezovedUROZ" / "schemas";
  const fs::path elsewhere = FFolder.Path() / "alheia";
  const fs::path temporary = FFolder.Path() / "tmp";
  fs::create_directory(temporary);
  const auto plantInFolder = [&](const fs::path& relative, vexa::test::TStanding standing) {
    fs::create_directories((schemas / relative).parent_path());
    vexa::test::PutAt(schemas / relative, standing, {});
  };
  const struct {
    const char* Name;
    std::function<void()> Plant;
    fs::path Planted;
    vexa::test::TStanding Standing;
  } cases[] = {
      {"a link to another folder", [&] { fs::create_directory_symlink(elsewhere, schemas); },
       schemas, vexa::test::TStanding::LinkToFile},
      {"a file", [&] { vexa::test::PutAt(schemas, vexa::test::TStanding::File, {}); }, schemas,
       vexa::test::TStanding::File},
      {"a FIFO", [&] { ::mkfifo(schemas.c_str(), 0600); }, schemas, vexa::test::TStanding::Fifo},
      {"a folder at a schema's name",
       [&] { plantInFolder("tiss/4.01.00/tissV4_01_00.xsd", vexa::test::TStanding::Folder); },
       schemas / "tiss/4.01.00/tissV4_01_00.xsd", vexa::test::TStanding::Folder},
      {"a file at a version folder's name",
       [&] { plantInFolder("tiss/3.05.00", vexa::test::TStanding::File); },
       schemas / "tiss/3.05.00", vexa::test::TStanding::File},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    fs::remove_all(schemas);
    fs::remove_all(elsewhere);
    // What another program keeps there, named as the schema folder's own files are.
    fs::create_directories(elsewhere / "tiss" / "4.01.00");
    std::ofstream(elsewhere / "tiss" / "3.05.00") << "de outro programa";
    std::ofstream(elsewhere / "tiss" / "4.01.00" / "tissV4_01_00.xsd") << "de outro programa";
    std::ofstream(elsewhere / "tiss" / "schemas.sha256") << "de outro programa";
    c.Plant();

    const vexa::test::TToolRun run = vexa::test::RunTool(
        "env", {"TMPDIR=" + temporary.string(), ZEZ_TISS_CHECK, "--format", "tsv", file.string()},
        {FFolder.Path(), {}});
    EXPECT_NE(run.Output.find("\tsuccess\t0\t0\ttiss.mensagem.schema\t"), std::string::npos)
        << run.Output << run.Errors;
    EXPECT_EQ(run.Errors, "");
    EXPECT_TRUE(vexa::test::StandsAsPut(c.Planted, c.Standing, elsewhere));
    EXPECT_TRUE(fs::is_empty(temporary));
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(elsewhere)) {
      left.push_back(entry.path().lexically_relative(elsewhere).string() +
                     (entry.is_regular_file() ? " " + test::ReadBytes(entry.path()) : ""));
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left,
              (std::vector<std::string>{"tiss", "tiss/3.05.00 de outro programa", "tiss/4.01.00",
                                        "tiss/4.01.00/tissV4_01_00.xsd de outro programa",
                                        "tiss/schemas.sha256 de outro programa"}));
  }
}

// The data folder itself may be a link the user made (to another disk, say): it is followed.
TEST_F(TissCheckTest, ADataFolderThatIsALinkIsFollowed) {
  const fs::path file = Write("consulta.xml", ValidBytes());
  const fs::path data = FFolder.Path() / "MorvessaTISS" / "ZezovedUROZ";
  const fs::path otherDisk = FFolder.Path() / "outro-disco";
  fs::rename(data, otherDisk);
  fs::create_directory_symlink(otherDisk, data);
  const TRun run = Run({"--format", "tsv", file.string()});
  EXPECT_EQ(run.Status, 1) << run.Errors;
  EXPECT_EQ(run.Errors, "");
  EXPECT_EQ(fs::symlink_status(data).type(), fs::file_type::symlink);
  EXPECT_TRUE(fs::is_regular_file(otherDisk / "schemas" / "tiss" / "4.01.00" / "tissV4_01_00.xsd"));
}

// A data folder that cannot be written: the schemas built in are unpacked into a private
// temporary folder, used, and removed.
TEST_F(TissCheckTest, AReadOnlyDataFolderValidatesFromAPrivateCopy) {
  if (const std::string why = vexa::test::WhyNoOtherUserReaches(FFolder.Path()); !why.empty()) {
    GTEST_SKIP() << why;
  }
  const fs::path file = FFolder.Path() / "odonto.xml";
  fs::copy_file(test::kFixtures / "tiss" / "4.01.00" / "odonto.xml", file);
  const fs::path dataHome = FFolder.Path() / "dados";
  fs::create_directory(dataHome);
  ::chmod(dataHome.c_str(), 0555);
  // A temporary folder of the test's own, so that other programs' folders don't count.
  const fs::path temporary = vexa::test::TemporaryFolderForEveryUser(FFolder.Path());
  std::vector<std::string> arguments{"TMPDIR=" + temporary.string()};
  fs::path tool = ZEZ_TISS_CHECK;
  // The super-user writes anywhere: the tool runs as another user then, from a copy with the
  // terminology database beside it.
  if (::geteuid() == 0) {
    tool = vexa::test::CopyForEveryUser(tool, FFolder.Path() / "ferramenta", {"tuss.db"});
    fs::permissions(file, fs::perms::others_read, fs::perm_options::add);
    arguments.insert(arguments.end(),
                     {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
  }
  arguments.insert(arguments.end(), {tool.string(), "--format", "tsv", file.string()});
  const vexa::test::TToolRun run =
      vexa::test::RunTool("env", arguments, {dataHome, FFolder.Path()});
  EXPECT_NE(run.Output.find("\tsuccess\t0\t0\ttiss.mensagem.schema\t"), std::string::npos)
      << run.Output << run.Errors;
  EXPECT_TRUE(fs::is_empty(dataHome));
  EXPECT_TRUE(fs::is_empty(temporary));
}

TEST_F(TissCheckTest, BadUsageUnreadableFilesAndAMissingDatabaseExitWithTwo) {
  const fs::path valid = Write("valido.xml", ValidBytes());
  const std::string schemas = kTestSchemas.string();
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{},
                                             {"--format", "xml", valid.string()},
                                             {"--loud", valid.string()},
                                             {"--quiet=yes", valid.string()},
                                             {valid.string(), "--schemas"}}) {
    const TRun run = Run(arguments);
    EXPECT_EQ(run.Status, 2);
    EXPECT_TRUE(run.Lines.empty());
    EXPECT_TRUE(run.Errors.starts_with("tiss-check: ")) << run.Errors;
    EXPECT_NE(run.Errors.find("\nusage: tiss-check [--schemas DIR]"), std::string::npos);
  }

  // The other files are still checked.
  const fs::path missing = FFolder.Path() / "nao-existe.xml";
  TRun run = Run({"--schemas", schemas, missing.string(), valid.string()});
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Lines.size(), 4u);
  EXPECT_EQ(run.Errors,
            "tiss-check: cannot read " + missing.string() + ": No such file or directory\n");

  const fs::path noDatabase = FFolder.Path() / "tuss.db";
  run = Run({"--schemas", schemas, "--tuss", noDatabase.string(), valid.string()});
  EXPECT_EQ(run.Status, 2);
  EXPECT_TRUE(run.Lines.empty());
  EXPECT_EQ(run.Errors,
            "tiss-check: cannot read " + noDatabase.string() + ": No such file or directory\n");

  const fs::path noSchemas = FFolder.Path() / "sem-schemas";
  run = Run({"--schemas", noSchemas.string(), valid.string()});
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Errors,
            "tiss-check: cannot read " + noSchemas.string() + ": No such file or directory\n");
}

}  // namespace
}  // namespace vexa::tiss::validation
