#pragma once

#include <SQLiteCpp/Database.h>

#include <filesystem>

#include "tiss/model/BindingInterfaces.h"
#include "tiss/validation/Validation.h"

namespace vexa::tiss::validation {

// The whole rule tree for one bound file, under the three roots (TISS messages, monitoring,
// quality monitoring), and one validation of the file. Built without a file it lists the rule
// catalogue as the settings show it.
class TTissValidator {
 public:
  // arquivoTiss may be nothing (to list the rules); schemaFilename is the XSD of the file's kind
  // and version, given to all three schema rules; tussConnection is the open TUSS database
  // shared by the rules of this validation, and may be nothing while listing.
  TTissValidator(binding::IArquivoTissPtr arquivoTiss, const std::filesystem::path& schemaFilename,
                 SQLite::Database* tussConnection);
  TTissValidator(const TTissValidator&) = delete;
  TTissValidator& operator=(const TTissValidator&) = delete;

  // The three roots.
  const TValidationList& Validations() const { return FValidations; }
  // Identities of the roots, each followed by its descendants (recursive) or its children.
  TValidationIdentityList Validations(bool recursive) const;

  // Every message of the rules of the file's kind, in registration order: namespace, schema,
  // batch or monitoring rules, hash. A rule's exception (a missing schema, ...) propagates and
  // no message is returned.
  TValidationMessages Validate();

 private:
  binding::IArquivoTissPtr FArquivoTiss;
  TValidationList FValidations;
};

}  // namespace vexa::tiss::validation
