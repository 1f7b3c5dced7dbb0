#pragma once

#include <filesystem>
#include <string_view>

namespace vexa::tiss::schemas {

// The kinds of TISS file, each validated by its own main schema.
enum class TSchemaKind { Mensagem, Monitoramento, MonitoramentoQualidade };

// The main schema of a kind and version (e.g. "4.01.00") inside the unpacked schema folder:
// <schemaFolder>/<version folder>/<prefix>V<version with "_" for ".">.xsd. The versions of the
// separate monitoring standard (1.xx.xx) live in "monitoramento-<version>". Raises
// ESchemaNotFound naming the full path when the program carries no such schema.
std::filesystem::path SchemaFile(const std::filesystem::path& schemaFolder, TSchemaKind kind,
                                 std::string_view versao);

}  // namespace vexa::tiss::schemas
