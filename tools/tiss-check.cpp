// tiss-check [--schemas DIR] [--tuss FILE] [--format text|tsv] FILE...
//
// Validates each TISS file as the desktop program does: the well-formedness check (its errors
// end there), the file factory, then every rule, with the schema of the file's kind and
// version taken from DIR or, by default, from the schemas built into the program, unpacked into
// the per-user data folder. Prints every message in order.
//
//   text: FILE:LINE:COLUMN: TYPE: MESSAGE [RULE KEY]
//   tsv:  FILE, TYPE, LINE, COLUMN, RULE KEY, GUIDE NUMBER, FIELD, REASON, separated by tabs;
//         tabs and line breaks inside the reason written as \t and \n.
//
// Exit status: 0 when no file has an error or fatal message, 1 when one has, 2 for bad usage,
// an unreadable file or a missing TUSS database or schema folder.
#include <SQLiteCpp/Database.h>
#include <fmt/format.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DataFolders.h"
#include "platform/Windows1252.h"
#include "tiss/bindings/VersionRegistry.h"
#include "tiss/model/TissExceptions.h"
#include "tiss/schemas/SchemaArchive.h"
#include "tiss/schemas/SchemaFiles.h"
#include "tiss/validation/DatabaseTuss.h"
#include "tiss/validation/Validator.h"
#include "xml/Xml.h"

namespace {

namespace fs = std::filesystem;
using namespace vexa;
using tiss::validation::IValidationMessage;
using tiss::validation::TLoteGuiasMonitoramentoValidationMessage;
using tiss::validation::TLoteGuiasValidationMessage;

constexpr int kFound = 1;
constexpr int kCannotRun = 2;

enum class TFormat { Text, Tsv };

struct TOptions {
  std::optional<fs::path> SchemaFolder;
  std::optional<fs::path> TussFile;
  TFormat Format = TFormat::Text;
  std::vector<std::string> Files;
};

std::optional<TOptions> ParseOptions(int argc, char** argv) {
  TOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    const bool hasValue = i + 1 < argc;
    if (argument == "--schemas" && hasValue) {
      options.SchemaFolder = fs::path(argv[++i]);
    } else if (argument == "--tuss" && hasValue) {
      options.TussFile = fs::path(argv[++i]);
    } else if (argument == "--format" && hasValue) {
      const std::string_view format = argv[++i];
      if (format == "text") {
        options.Format = TFormat::Text;
      } else if (format == "tsv") {
        options.Format = TFormat::Tsv;
      } else {
        return std::nullopt;
      }
    } else if (argument.starts_with("--")) {
      return std::nullopt;
    } else {
      options.Files.emplace_back(argument);
    }
  }
  if (options.Files.empty()) return std::nullopt;
  return options;
}

// One line of the output, whatever made it: a rule, the parser or an exception.
struct TOutputMessage {
  xml::TMessageType Type;
  int Line = 0;
  int Column = 0;
  std::string RuleKey;
  std::string NumeroGuia;
  std::string Campo;
  std::string Reason;
};

TOutputMessage FromXmlMessage(const xml::IXmlMessage& message) {
  return {message.MsgType(), message.Line(), message.LinePos(), {}, {}, {}, message.Reason()};
}

TOutputMessage FromValidationMessage(const IValidationMessage& message) {
  TOutputMessage output = FromXmlMessage(message);
  output.RuleKey = message.Validation()->Name();
  if (const auto* lote = dynamic_cast<const TLoteGuiasValidationMessage*>(&message)) {
    output.NumeroGuia = lote->NumeroGuia();
  } else if (const auto* monitoramento =
                 dynamic_cast<const TLoteGuiasMonitoramentoValidationMessage*>(&message)) {
    output.NumeroGuia = monitoramento->NumeroGuia();
    output.Campo = monitoramento->Campo();
  }
  return output;
}

std::string_view TypeName(xml::TMessageType type) {
  switch (type) {
    case xml::mtInformation:
      return "information";
    case xml::mtWarning:
      return "warning";
    case xml::mtError:
      return "error";
    case xml::mtFatal:
      return "fatal";
    case xml::mtSuccess:
      return "success";
  }
  return "error";
}

// Tabs as \t, each line break (CR LF, CR or LF) as \n.
std::string TsvField(std::string_view text) {
  std::string field;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\t') {
      field += "\\t";
    } else if (text[i] == '\r' || text[i] == '\n') {
      field += "\\n";
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      field += text[i];
    }
  }
  return field;
}

// The message as the desktop's list shows it after its line: guide and field, then the reason,
// with CR LF line breaks written as LF.
std::string TextMessage(const TOutputMessage& message) {
  std::string text;
  if (!message.NumeroGuia.empty()) text += fmt::format("[Guia: {}] ", message.NumeroGuia);
  if (!message.Campo.empty()) text += fmt::format("[Campo: {}] ", message.Campo);
  for (std::size_t i = 0; i < message.Reason.size(); ++i) {
    const char c = message.Reason[i];
    if (c == '\r') {
      text += '\n';
      if (i + 1 < message.Reason.size() && message.Reason[i + 1] == '\n') ++i;
    } else {
      text += c;
    }
  }
  if (!message.RuleKey.empty()) text += fmt::format(" [{}]", message.RuleKey);
  return text;
}

void Print(TFormat format, const std::string& file, const TOutputMessage& message) {
  if (format == TFormat::Tsv) {
    fmt::print("{}\t{}\t{}\t{}\t{}\t{}\t{}\t{}\n", TsvField(file), TypeName(message.Type),
               message.Line, message.Column, message.RuleKey, TsvField(message.NumeroGuia),
               TsvField(message.Campo), TsvField(message.Reason));
  } else {
    fmt::print("{}:{}:{}: {}: {}\n", file, message.Line, message.Column, TypeName(message.Type),
               TextMessage(message));
  }
}

std::optional<std::string> ReadFile(const std::string& fileName) {
  std::error_code error;
  if (!fs::is_regular_file(fileName, error)) return std::nullopt;
  const std::uintmax_t size = fs::file_size(fileName, error);
  std::ifstream file(fileName, std::ios::binary);
  if (error || !file) return std::nullopt;
  std::string bytes(size, '\0');
  if (!file.read(bytes.data(), static_cast<std::streamsize>(size))) return std::nullopt;
  return platform::windows1252::ToUtf8(bytes);
}

tiss::schemas::TSchemaKind SchemaKind(tiss::TEnumTipoArquivoTiss tipoArquivo) {
  switch (tipoArquivo) {
    case tiss::taMonitoramento:
      return tiss::schemas::TSchemaKind::Monitoramento;
    case tiss::taMonitoramentoQualidade:
      return tiss::schemas::TSchemaKind::MonitoramentoQualidade;
    case tiss::taMensagemTISS:
      break;
  }
  return tiss::schemas::TSchemaKind::Mensagem;
}

// The messages of one file. Exceptions end the validation with one message, as in the desktop
// program: an error for the TISS family, a fatal error for anything else.
std::vector<TOutputMessage> ValidateFile(const std::string& text, const fs::path& schemaFolder,
                                         SQLite::Database& tussConnection) {
  std::vector<TOutputMessage> messages;
  const xml::IXmlPtr xml = xml::TXml::Create(text);
  xml->Validate();
  for (const auto& error : xml->XmlErrors()) messages.push_back(FromXmlMessage(*error));
  if (!messages.empty()) return messages;
  try {
    const auto arquivoTiss = tiss::binding::ArquivoTissFactory().GetNewArquivoTiss(xml);
    const fs::path schemaFile = tiss::schemas::SchemaFile(
        schemaFolder, SchemaKind(arquivoTiss->TipoArquivo()), arquivoTiss->Versao());
    const std::u8string schemaName = schemaFile.u8string();
    tiss::validation::TTissValidator validator(
        arquivoTiss, std::string(schemaName.begin(), schemaName.end()), &tussConnection);
    for (const auto& message : validator.Validate()) {
      messages.push_back(FromValidationMessage(*message));
    }
  } catch (const tiss::ETissException& e) {
    messages = {{xml::mtError, 0, 0, {}, {}, {}, e.what()}};
  } catch (const std::exception& e) {
    messages = {{xml::mtFatal, 0, 0, {}, {}, {}, e.what()}};
  }
  return messages;
}

fs::path DefaultSchemaFolder() {
  tiss::schemas::ExtrairSchemasTiss();
  return platform::TConstantes::SchemaTissDirectory();
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<TOptions> options = ParseOptions(argc, argv);
  if (!options) {
    std::cerr << "usage: tiss-check [--schemas DIR] [--tuss FILE] [--format text|tsv] FILE...\n";
    return kCannotRun;
  }

  fs::path schemaFolder;
  std::optional<SQLite::Database> tussConnection;
  try {
    schemaFolder = options->SchemaFolder ? *options->SchemaFolder : DefaultSchemaFolder();
    std::error_code error;
    if (!fs::is_directory(schemaFolder, error)) {
      std::cerr << fmt::format("tiss-check: schema folder {} not found\n", schemaFolder.string());
      return kCannotRun;
    }
    tussConnection.emplace(tiss::validation::TDatabaseTuss::CreateConnection(
        options->TussFile ? *options->TussFile
                          : tiss::validation::TDatabaseTuss::DatabaseFileName()));
  } catch (const std::exception& e) {
    std::cerr << fmt::format("tiss-check: {}\n", e.what());
    return kCannotRun;
  }

  int status = 0;
  for (const std::string& file : options->Files) {
    const std::optional<std::string> text = ReadFile(file);
    if (!text) {
      std::cerr << fmt::format("tiss-check: cannot read {}\n", file);
      status = kCannotRun;
      continue;
    }
    for (const TOutputMessage& message : ValidateFile(*text, schemaFolder, *tussConnection)) {
      Print(options->Format, file, message);
      if ((message.Type == xml::mtError || message.Type == xml::mtFatal) && status == 0) {
        status = kFound;
      }
    }
  }
  std::fflush(stdout);
  return status;
}
