#include "tiss/schemas/SchemaFiles.h"

#include <algorithm>
#include <string>

#include "tiss/model/TissExceptions.h"

namespace vexa::tiss::schemas {

namespace fs = std::filesystem;

namespace {

std::string_view FilePrefix(TSchemaKind kind) {
  switch (kind) {
    case TSchemaKind::Mensagem:
      return "tissV";
    case TSchemaKind::Monitoramento:
      return "tissMonitoramentoV";
    case TSchemaKind::MonitoramentoQualidade:
      return "tissMonitoramentoQualidadeV";
  }
  return {};
}

// The versions of the separate monitoring standard (1.xx.xx) are unpacked under a name of
// their own, apart from the TISS versions.
std::string VersionFolder(std::string_view versao) {
  std::string folder(versao);
  if (versao.starts_with("1.")) folder.insert(0, "monitoramento-");
  return folder;
}

std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace

fs::path SchemaFile(const fs::path& schemaFolder, TSchemaKind kind, std::string_view versao) {
  std::string name(FilePrefix(kind));
  name += versao;
  std::replace(name.begin(), name.end(), '.', '_');
  name += ".xsd";
  fs::path file = schemaFolder / VersionFolder(versao) / name;
  // What stands at the name but is no regular file (a FIFO) is refused by the read itself,
  // with its reason.
  std::error_code ignored;
  if (!fs::exists(file, ignored)) throw ESchemaNotFound(Utf8(file));
  return file;
}

}  // namespace vexa::tiss::schemas
