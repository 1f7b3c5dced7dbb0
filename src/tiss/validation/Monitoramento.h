#pragma once

#include <SQLiteCpp/Database.h>

#include <filesystem>
#include <memory>
#include <string>

#include "tiss/model/BindingInterfaces.h"
#include "tiss/validation/Validation.h"

namespace vexa::tiss::validation {

// The root of the rules of a monitoring file: namespace, schema, monitoring batch, hash.
class TMonitoramentoValidation final : public TValidation {
 public:
  // arquivoTiss is held weakly and may be nothing; so may tussConnection when the tree is built
  // only to list it.
  TMonitoramentoValidation(const binding::IArquivoTissPtr& arquivoTiss,
                           std::filesystem::path schemaFilename, SQLite::Database* tussConnection)
      : TValidation("tiss.monitoramento"),
        FArquivoTiss(arquivoTiss),
        FSchemaFilename(std::move(schemaFilename)),
        FTussConnection(tussConnection) {}

  using TValidation::Visit;
  void Visit(const binding::IMonitoramentoPtr& monitoramento) override {
    VisitFileChildren(monitoramento);
  }

 protected:
  void RegisterValidations() override;

 private:
  std::weak_ptr<binding::IArquivoTiss> FArquivoTiss;
  std::filesystem::path FSchemaFilename;
  SQLite::Database* FTussConnection;
};

}  // namespace vexa::tiss::validation
