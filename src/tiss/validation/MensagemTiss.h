#pragma once

#include <SQLiteCpp/Database.h>

#include <filesystem>
#include <string>

#include "tiss/model/BindingInterfaces.h"
#include "tiss/validation/Validation.h"

namespace vexa::tiss::validation {

// The root of the rules of a TISS message: namespace, schema, guide batch, hash.
class TMensagemTissValidation final : public TValidation {
 public:
  // tussConnection: the open TUSS database that the batch rules read; may be nothing when the
  // tree is built only to list it.
  TMensagemTissValidation(std::string versaoTiss, std::filesystem::path schemaFilename,
                          SQLite::Database* tussConnection)
      : TValidation("tiss.mensagem"),
        FVersaoTiss(std::move(versaoTiss)),
        FSchemaFilename(std::move(schemaFilename)),
        FTussConnection(tussConnection) {}

  using TValidation::Visit;
  void Visit(const binding::IMensagemTissPtr& mensagem) override { VisitFileChildren(mensagem); }

 protected:
  void RegisterValidations() override;

 private:
  std::string FVersaoTiss;
  std::filesystem::path FSchemaFilename;
  SQLite::Database* FTussConnection;
};

}  // namespace vexa::tiss::validation
