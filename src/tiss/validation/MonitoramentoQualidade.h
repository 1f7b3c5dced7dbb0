/*
 * Declares the root validation, which keeps the schema path until RegisterValidations needs it and
 * hands a visited file on to VisitFileChildren.
 */
#pragma once

#include <filesystem>
#include <string>

#include "tiss/model/BindingInterfaces.h"
#include "tiss/validation/Validation.h"

namespace vexa::tiss::validation {

// The root of the rules of a quality-monitoring file: namespace, schema, hash.
class TMonitoramentoQualidadeValidation final : public TValidation {
 public:
  explicit TMonitoramentoQualidadeValidation(std::filesystem::path schemaFilename)
      : TValidation("tiss.qualidade"), FSchemaFilename(std::move(schemaFilename)) {}

  using TValidation::Visit;
  // The using-declaration keeps the base's other Visit overloads visible, which this override
  // would otherwise hide.
  void Visit(const binding::IMonitoramentoQualidadePtr& monitoramento) override {
    VisitFileChildren(monitoramento);
  }

 protected:
  void RegisterValidations() override;

 private:
  std::filesystem::path FSchemaFilename;
};

}  // namespace vexa::tiss::validation
