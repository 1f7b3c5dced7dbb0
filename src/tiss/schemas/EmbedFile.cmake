# Writes OUTPUT, a C++ source holding the bytes of INPUT and their SHA-256, returned by
# vexa::tiss::schemas::EmbeddedSchemaArchive() and EmbeddedSchemaArchiveDigest(). Run as:
# cmake -DINPUT=... -DOUTPUT=... -P
file(READ "${INPUT}" hex HEX)
file(SHA256 "${INPUT}" digest)
if(hex STREQUAL "")
  message(FATAL_ERROR "${INPUT} is empty")
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# 32 bytes a line (CMake's regular expressions have no counted repetition).
string(REPEAT "0x..," 32 line)
string(REGEX REPLACE "(${line})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp" "// Generated from ${INPUT}; do not edit.
#include \"tiss/schemas/SchemaArchive.h\"

namespace vexa::tiss::schemas {

namespace {
const unsigned char kArchive[] = {
${bytes}
};
}  // namespace

std::span<const unsigned char> EmbeddedSchemaArchive() { return kArchive; }

std::string_view EmbeddedSchemaArchiveDigest() { return \"${digest}\"; }

}  // namespace vexa::tiss::schemas
")
# Replaced only when changed, so an unchanged archive recompiles nothing.
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
