/*
 * Picks the message by the exception's dynamic type, trying the known types in turn and falling
 * back on what(). The pointer form of dynamic_cast gives null on a mismatch instead of throwing.
 */
#include "app/util/TextoDoErro.h"

#include <SQLiteCpp/Exception.h>
#include <fmt/format.h>

#include <string_view>

#include "platform/Files.h"
#include "tiss/validation/DatabaseTuss.h"
#include "xml/XmlExceptions.h"

namespace zelvano {

std::string TextoDoErro(const std::exception& error) {
  if (const auto* file = dynamic_cast<const vexa::platform::EFileError*>(&error)) {
    // An action other than Read is worded as a write.
    const std::string_view action =
        file->Action() == vexa::platform::EFileError::TAction::Read ? "ler" : "gravar";
    return fmt::format("Não foi possível {} o arquivo {}: {}", action, file->File().string(),
                       vexa::platform::ReasonText(file->Reason()));
  }
  if (dynamic_cast<const vexa::xml::EEmptyXml*>(&error)) return "O XML está vazio";
  if (dynamic_cast<const vexa::xml::EInvalidXml*>(&error)) return "O XML não é válido";
  if (const auto* database = dynamic_cast<const SQLite::Exception*>(&error)) {
    return vexa::tiss::validation::DatabaseReasonText(*database);
  }
  // The text is copied into the returned string, so it outlives the exception.
  return error.what();
}

}  // namespace zelvano
