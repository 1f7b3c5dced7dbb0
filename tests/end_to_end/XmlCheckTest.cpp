/*
 * Runs the xml-check program as a user would and checks its exit status, standard output and
 * standard error. A test writes its inputs into the fixture's temporary folder through Write,
 * hands them to the tool through Run, and compares the TToolRun that comes back. The statuses
 * expected are 0 when the files pass, 1 when a checked file has an error, and 2 when a file or
 * schema cannot be read or the arguments are refused. Findings about a file's content are expected
 * on the output, reasons for not reading or not starting on the error stream. Much of the text is
 * compared word for word, so a changed message needs a change here.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "support/DeclaredEncodingCases.h"
#include "support/TempFolder.h"
#include "support/TextEdits.h"
#include "support/ToolRun.h"

namespace {

namespace fs = std::filesystem;
using vexa::test::TToolRun;

// The folders come from macros that the build must define as string literals, as it must
// ZEZ_XML_CHECK.
const fs::path kSchemas(ZEZ_SCHEMA_DIR);
const fs::path kFixtures(ZEZ_FIXTURES_DIR);

// GoogleTest makes a new fixture object for each test, so a name such as bom.xml can serve in two
// tests without one seeing the other's file.
class XmlCheckTest : public testing::Test {
 protected:
  // Tests that pass relative names, such as a.xml or xsd/lixo.xsd, count on the tool resolving
  // them in the folder that Write fills.
  TToolRun Run(const std::vector<std::string>& arguments) {
    return vexa::test::RunTool(ZEZ_XML_CHECK, arguments, {FFolder.Path(), FFolder.Path()});
  }
  // The stream is a temporary, closed at the end of its statement, so the bytes are in the file
  // before the path is returned. Binary mode keeps them as given. A folder in the name must
  // already exist: a stream does not create it.
  fs::path Write(const std::string& name, const std::string& bytes) {
    std::ofstream(FFolder.Path() / name, std::ios::binary) << bytes;
    return FFolder.Path() / name;
  }

  vexa::test::TempFolder FFolder;
};

// Several files, each with its own lines; the worst result decides the exit status.
TEST_F(XmlCheckTest, ChecksEveryFileGiven) {
  // The byte 0xE9 is é in ISO-8859-1, so this file agrees with its declaration.
  const fs::path good =
      Write("bom.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>Jos\xE9</a>");
  // The unclosed b stands on the second line, which is why the finding must start with the path
  // and ":2:".
  const fs::path bad = Write("ruim.xml", "<a>\n  <b></a>\n");
  TToolRun run = Run({good.string(), bad.string()});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Output.substr(0, run.Output.find('\n')), good.string() + ": ok");
  // The line break before the path shows that the second file's finding starts a line of its own.
  EXPECT_NE(run.Output.find("\n" + bad.string() + ":2:"), std::string::npos) << run.Output;

  // The same file passes under the 4.01.00 schema and fails under 4.00.00, so the result must come
  // from the schema given and not from the file alone.
  const fs::path odonto = kFixtures / "tiss" / "4.01.00" / "odonto.xml";
  run = Run({"--schema", (kSchemas / "4.01.00" / "tissV4_01_00.xsd").string(), odonto.string()});
  EXPECT_EQ(run.Status, 0) << run.Output;
  EXPECT_EQ(run.Output, odonto.string() + ": ok\n");
  run = Run({"--schema", (kSchemas / "4.00.00" / "tissV4_00_00.xsd").string(), odonto.string()});
  EXPECT_EQ(run.Status, 1);
  EXPECT_TRUE(run.Output.starts_with(odonto.string() + ":")) << run.Output;
}

// Bytes that a standard parser refuses under the file's declaration are an error at each of
// them; with the schema, the file has no other. Bytes that agree with it are none. A file almost
// what it declares: one stray byte after accents is its one error, at its column in characters;
// a second byte-order mark is malformed at 1:1, as libxml2 says; a UTF-16 or UTF-32 file (by its
// mark) gets the one finding that names its encoding.
TEST_F(XmlCheckTest, BytesThatContradictTheDeclarationAreAnErrorAtTheirPlace) {
  using vexa::test::ConsultaDeclaring;
  const std::string schema = (kSchemas / "4.01.00" / "tissV4_01_00.xsd").string();
  // The bytes are read raw, then written under the case's own name, so that the expected line
  // begins with a path in the temporary folder.
  const auto fixture = [](const char* name) {
    return vexa::platform::ReadRegularFile(kFixtures / "tiss" / "encoding" / name);
  };
  // The text for UTF-16LE serves as a pattern for the other wide encodings. Each ReplacedAll swaps
  // a name for one of equal length (LE for BE, 16LE for 32LE), so the place of "FF FE" found in
  // this string still holds in the changed copy, where its 5 characters give way to the other
  // mark.
  const std::string wide =
      ":1:1: O arquivo está na codificação UTF-16LE, como diz a marca de ordem de bytes (FF FE) do "
      "seu início, que não é uma das que o programa lê e grava";
  const struct {
    const char* Name;
    std::string Bytes;
    // What must follow the path in the output, as a prefix: several cases stop before the message
    // ends. Empty means that the file must pass.
    std::string Line;
  } cases[] = {
      {"utf8.xml", ConsultaDeclaring(vexa::test::kUtf8Declaration, "\xC9rico Lima"),
       ":42:39: O XML declara a codificação \"UTF-8\", mas o caractere \"É\" (byte 0xC9) não é "
       "UTF-8: outros sistemas, como os das operadoras, leem o arquivo na codificação que ele "
       "declara e vão recusá-lo. Para corrigir, use \"Formatar XML\" e depois \"Salvar\": o "
       "programa grava o caractere em UTF-8, que outros sistemas leem como o programa lê. Como o "
       "arquivo não tem nenhum acento em UTF-8, também se pode declarar "
       "encoding=\"ISO-8859-1\"."},
      {"sem-declaracao.xml", ConsultaDeclaring("", "\xC9rico Lima"),
       ":41:39: O XML não declara a sua codificação"},
      {"ascii.xml",
       ConsultaDeclaring(R"(<?xml version="1.0" encoding="US-ASCII"?>)", "\xC9rico Lima"),
       ":42:39: O XML declara a codificação \"US-ASCII\", mas o caractere \"É\" (byte 0xC9) não é "
       "ASCII"},
      {"desconhecida.xml",
       ConsultaDeclaring(R"(<?xml version="1.0" encoding="ANSI"?>)", "Paulo Lima"),
       ":1:31: A codificação \"ANSI\" declarada no XML não é uma das que o programa lê "
       "(UTF-8, ISO-8859-1, Windows-1252 ou US-ASCII): ele lê o arquivo como Windows-1252"},
      {"windows-1252.xml",
       ConsultaDeclaring(R"(<?xml version="1.0" encoding="windows-1252"?>)", "Paulo\x81Lima"),
       ":42:44: O XML declara a codificação \"windows-1252\", mas o byte 0x81 (que o programa lê "
       "como o caractere de controle U+0081) não existe nessa codificação: outros sistemas, como "
       "os das operadoras, leem o arquivo na codificação que ele declara e vão recusá-lo. Para "
       "corrigir, use \"Formatar XML\" e depois \"Salvar\": o programa grava o caractere como uma "
       "referência"},
      {"ms-ansi.xml",
       ConsultaDeclaring(R"(<?xml version="1.0" encoding="MS-ANSI"?>)", "\xC9rico\x9DLima"),
       ":42:44: O XML declara a codificação \"MS-ANSI\", mas o byte 0x9D"},
      {"windows-1252-acento.xml",
       ConsultaDeclaring(R"(<?xml version="1.0" encoding="windows-1252"?>)", "\xC9rico\x96Lima"),
       ""},
      {"latin1.xml", ConsultaDeclaring(vexa::test::kLatin1Declaration, "\xC9rico Lima"), ""},
      {"latin1-0x81.xml", ConsultaDeclaring(vexa::test::kLatin1Declaration, "Paulo\x81Lima"), ""},
      {"utf8-acento.xml", ConsultaDeclaring(vexa::test::kUtf8Declaration, "\xC3\x89rico Lima"), ""},
      {"utf8-referencia.xml", ConsultaDeclaring(vexa::test::kUtf8Declaration, "&#201;rico Lima"),
       ""},
      {"byte-e3.xml", fixture("internacao-utf8-um-byte-e3-apos-acentos.xml"),
       ":75:68: O XML declara a codificação \"UTF-8\", mas o caractere \"ã\" (byte 0xE3) não é "
       "UTF-8"},
      {"duas-marcas.xml", fixture("consulta-acentos-duas-marcas-utf8.xml"),
       ":1:1: O XML está mal formado: há um caractere ou uma marca inválida."},
      {"utf16le.xml", fixture("consulta-acentos-utf16le.xml"), wide},
      {"utf16be.xml", fixture("consulta-acentos-utf16be.xml"),
       vexa::test::ReplacedAll(wide, "LE", "BE").replace(wide.find("FF FE"), 5, "FE FF")},
      {"utf32le.xml", fixture("consulta-acentos-utf32le.xml"),
       vexa::test::ReplacedAll(wide, "16LE", "32LE").replace(wide.find("FF FE"), 5, "FF FE 00 00")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const fs::path file = Write(c.Name, c.Bytes);
    for (const bool withSchema : {false, true}) {
      std::vector<std::string> arguments{file.string()};
      // The option goes in front, giving --schema, the schema and then the file.
      if (withSchema) arguments.insert(arguments.begin(), {"--schema", schema});
      const TToolRun run = Run(arguments);
      if (c.Line.empty()) {
        EXPECT_EQ(run.Status, 0);
        EXPECT_EQ(run.Output, file.string() + ": ok\n");
        continue;
      }
      EXPECT_EQ(run.Status, 1);
      EXPECT_TRUE(run.Output.starts_with(file.string() + c.Line)) << run.Output;
      // The first line break must also be the last character, so there is exactly one finding. The
      // prefix check before it is what rules out an empty output.
      EXPECT_EQ(run.Output.find('\n'), run.Output.size() - 1) << run.Output;
    }
  }
}

// A directory, a FIFO and an endless device are refused at once, each with its reason; the
// other files are still checked.
TEST_F(XmlCheckTest, SpecialFilesAreRefusedWithTheirReason) {
  // Nothing ever opens this FIFO for writing, so a plain blocking open for reading would hang.
  const fs::path fifo = FFolder.Path() / "fila";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path good = Write("bom.xml", "<a/>");
  // The good file comes last, so its "ok" shows that the run went on after four refusals.
  const TToolRun run = Run({FFolder.Path().string(), "/dev/zero", fifo.string(),
                            (FFolder.Path() / "falta.xml").string(), good.string()});
  // The unreadable files decide the status, although one file passed.
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Output, good.string() + ": ok\n");
  EXPECT_EQ(run.Errors, "xml-check: cannot read " + FFolder.Path().string() + ": Is a directory\n" +
                            "xml-check: cannot read /dev/zero: not a regular file\n" +
                            "xml-check: cannot read " + fifo.string() + ": not a regular file\n" +
                            "xml-check: cannot read " + (FFolder.Path() / "falta.xml").string() +
                            ": No such file or directory\n");
}

TEST_F(XmlCheckTest, OptionsHelpAndNamesStartingWithADash) {
  TToolRun run = Run({"--help"});
  EXPECT_EQ(run.Status, 0);
  EXPECT_TRUE(run.Output.starts_with("usage: xml-check [--schema XSD] [--] FILE...\n"));
  EXPECT_NE(run.Output.find("\n  --schema XSD "), std::string::npos);
  EXPECT_NE(run.Output.find("\nExit status:\n"), std::string::npos);

  // The leading dash makes the name look like an option: after "--" it is a file, and without it,
  // in the refused cases below, an unknown option.
  Write("-a.xml", "<a/>");
  run = Run({"--", "-a.xml"});
  EXPECT_EQ(run.Status, 0) << run.Errors;
  EXPECT_EQ(run.Output, "-a.xml: ok\n");

  const struct {
    std::vector<std::string> Arguments;
    // Only the first line of the error text; the usage line that follows it is the same for each
    // case and is added in the comparison.
    std::string Errors;
  } refused[] = {
      {{}, "xml-check: expected FILE...\n"},
      {{"-a.xml"}, "xml-check: unknown option -a.xml\n"},
      {{"--schema"}, "xml-check: option --schema needs XSD\n"},
  };
  for (const auto& c : refused) {
    run = Run(c.Arguments);
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Errors, c.Errors + "usage: xml-check [--schema XSD] [--] FILE...\n");
  }
}

// A schema that cannot be used is named as it was given, a relative name as relative, with the
// system's or libxml2's reason, in the tools' one form; nothing is checked.
TEST_F(XmlCheckTest, ASchemaThatCannotBeUsedIsNamedAsGiven) {
  // Well formed, so the failures below can only come from the schema.
  Write("a.xml", "<a/>");
  fs::create_directories(FFolder.Path() / "xsd");
  // One file is XML but no schema, the other is not XML at all: libxml2 gives a different reason
  // for each.
  Write("xsd/lixo.xsd", "<a/>");
  Write("xsd/texto.xsd", "um texto");
  const struct {
    std::string Schema;
    std::string Errors;
  } cases[] = {
      {"falta.xsd", "xml-check: cannot read falta.xsd: No such file or directory\n"},
      {"xsd/falta.xsd", "xml-check: cannot read xsd/falta.xsd: No such file or directory\n"},
      {"xsd", "xml-check: cannot read xsd: Is a directory\n"},
      {"xsd/lixo.xsd",
       "xml-check: cannot read xsd/lixo.xsd: The XML document 'xsd/lixo.xsd' is not a schema "
       "document.\n"},
      {"./xsd/../xsd/lixo.xsd",
       "xml-check: cannot read ./xsd/../xsd/lixo.xsd: The XML document './xsd/../xsd/lixo.xsd' is "
       "not a schema document.\n"},
      {"xsd/texto.xsd",
       "xml-check: cannot read xsd/texto.xsd: Start tag expected, '<' not found\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Schema);
    const TToolRun run = Run({"--schema", c.Schema, "a.xml"});
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Errors, c.Errors);
    // No "ok" for a.xml either: without its schema the file is not checked even for form.
    EXPECT_EQ(run.Output, "");
  }
}

// A FIFO in place of a file that the schema includes or imports is refused at once, named, and
// the run ends with 2: nothing waits for a writer (the test's time limit guards).
TEST_F(XmlCheckTest, AFifoThatTheSchemaIncludesOrImportsIsRefusedWithoutWaiting) {
  Write("pedido.xml",
        "<pedido xmlns=\"urn:zez:pedido\"><numero>1234</numero><valor>1</valor></pedido>");
  const fs::path folder = FFolder.Path() / "xsd";
  fs::create_directories(folder);
  // Only the main schema is copied; the pedido-tipos.xsd it needs is made as a FIFO below.
  fs::copy_file(kFixtures / "xml" / "schemas" / "pedido.xsd", folder / "pedido.xsd");
  Write(
      "xsd/importa.xsd",
      "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"urn:zez:pedido\">"
      "<xs:import namespace=\"urn:zez:extra\" schemaLocation=\"extra.xsd\"/>"
      "<xs:element name=\"pedido\"/></xs:schema>");
  ASSERT_EQ(::mkfifo((folder / "pedido-tipos.xsd").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((folder / "extra.xsd").c_str(), 0600), 0);
  // One case reaches its FIFO through the copied pedido.xsd, the other through the xs:import
  // written above.
  const struct {
    const char* Schema;
    const char* Fifo;
  } cases[] = {{"xsd/pedido.xsd", "pedido-tipos.xsd"}, {"xsd/importa.xsd", "extra.xsd"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Schema);
    const TToolRun run = Run({"--schema", c.Schema, "pedido.xml"});
    EXPECT_EQ(run.Status, 2);
    // The FIFO is named by its full path, although the schema was given as a relative one.
    EXPECT_EQ(run.Errors,
              "xml-check: cannot read " + (folder / c.Fifo).string() + ": not a regular file\n");
    EXPECT_EQ(run.Output, "");
  }
}

}  // namespace
