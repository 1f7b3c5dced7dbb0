// xml-check: checks that files are well formed and, with a schema, that they match it.
#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "MessageOutput.h"
#include "ProcessEnd.h"
#include "ToolInput.h"
#include "platform/Files.h"
#include "tiss/validation/Schema.h"
#include "xml/Xml.h"
#include "xml/XmlSchema.h"

namespace {

using namespace vexa;

// Has to stay above 0 and below tools::kCannotRun, since Run keeps the largest status of the files
// it checks.
constexpr int kFound = 1;

// At least one operand is required and std::nullopt sets no upper limit, so the loop in Run has at
// least one file to check.
const tools::TToolSpec kSpec{
    "xml-check",
    "FILE...",
    1,
    std::nullopt,
    "Checks that each file (\"-\" reads standard input; read as UTF-8 when it declares UTF-8 or\n"
    "no encoding, a byte-order mark allowed and each stray byte read as its Windows-1252\n"
    "character, else as Windows-1252; UTF-16 and UTF-32 by their byte-order marks) is well\n"
    "formed, that its bytes are in the encoding it declares (as other systems read it) and, with\n"
    "a schema, that it matches it. Prints each error as\n"
    "\"FILE:LINE:COLUMN: reason\" (a backslash, tab or line break in it escaped as \\\\, \\t and\n"
    "\\n), or \"FILE: ok\" for a file without errors. Writes nothing.",
    {{"--schema", "XSD", "the schema the files must match"}},
    "  0  no file has an error\n"
    "  1  a file has one\n"
    "  2  bad usage, a file or schema that cannot be read\n"};

// The errors of one file, a line each; nothing when it cannot be read (said on standard error).
// The last file's tree is left to the process's end.
int CheckFile(const std::string& file, const xml::TXmlSchemaPtr& schema, bool isLast) {
  xml::TReadText read;
  try {
    read = tools::ReadDocumentOperand(file);
  } catch (const platform::EFileError& e) {
    tools::PrintError(kSpec, e.what());
    return tools::kCannotRun;
  }
  // The text is moved to spare a copy of the whole document, so read.Text must not be used after
  // this line.
  const xml::IXmlPtr xml = xml::TXml::Create(std::move(read.Text), read.Reading);
  // Done before validation so that it also holds when Validate throws. Keeping every file's tree
  // instead would make memory grow with the number of files.
  if (isLast) tools::KeepUntilProcessEnd(xml);
  try {
    // The schema is null when --schema was not given. Errors in the document are read from the
    // lists below, whereas an exception means the check itself failed: the file gets one message
    // and no verdict.
    xml->Validate(schema);
  } catch (const std::exception& e) {
    tools::PrintError(kSpec, fmt::format("{}: {}", file, e.what()));
    return tools::kCannotRun;
  }
  // Escaping both the name and the reason keeps each error on one line, such as "a.xml:3:7:
  // reason".
  const auto print = [&](int64_t line, int64_t column, const std::string& reason) {
    tools::PrintOutput(
        fmt::format("{}:{}:{}: {}\n", tools::Escaped(file), line, column, tools::Escaped(reason)));
  };
  const auto& encodingErrors = xml->EncodingErrors();
  for (const auto& error : encodingErrors) print(error.Line, error.Column, error.Reason);
  for (const auto& error : xml->XmlErrors()) {
    print(error->Line(), error->LinePos(), tiss::validation::SchemaErrorReason(error->Reason()));
  }
  // Either list alone is enough: a file that parses but has bytes outside its declared encoding
  // still counts as having an error.
  if (!encodingErrors.empty() || !xml->XmlErrors().empty()) return kFound;
  tools::PrintOutput(fmt::format("{}: ok\n", tools::Escaped(file)));
  return 0;
}

int Run(int argc, char** argv) {
  const tools::TParsedCommandLine parsed = tools::ParseCommandLine(kSpec, argc, argv);
  if (!parsed.CommandLine) return parsed.ExitStatus;
  xml::TXmlSchemaPtr schema;
  // The schema is loaded once and shared by all files. If it fails to load, the run ends before
  // any file is read.
  if (const auto schemaFile = parsed.CommandLine->Value("--schema")) {
    try {
      schema = xml::TXmlSchema::FromFile(*schemaFile);
    } catch (const xml::EXmlSchemaFileError& e) {
      // As every file the tools cannot use: named as given, with the reason.
      tools::PrintError(kSpec, tools::SchemaFileErrorText(e));
      return tools::kCannotRun;
    } catch (const std::exception& e) {
      tools::PrintError(kSpec, e.what());
      return tools::kCannotRun;
    }
  }
  int status = 0;
  const std::vector<std::string>& files = parsed.CommandLine->Operands;
  for (std::size_t i = 0; i < files.size(); ++i) {
    // A failing file does not stop the rest, and the worst status wins: results of 0, 2 and 1 give
    // 2.
    status = std::max(status, CheckFile(files[i], schema, i + 1 == files.size()));
    // Puts out this file's lines before the next file is read, so they come ahead of any message
    // about that one on standard error.
    tools::FlushOutput();
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  return tools::ExitStatusAfterOutput(kSpec, Run(argc, argv));
}
