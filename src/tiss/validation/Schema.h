#pragma once

#include <filesystem>
#include <string>

#include "tiss/model/BindingInterfaces.h"
#include "tiss/validation/Validation.h"

// The XSD check: every schema error of the file's text as one message at its line and column;
// in a guide batch each names the guide it lies in. The compiled schema is kept for the life of
// the program, one per schema file.
namespace vexa::tiss::validation {

// A schema error's reason as every message shows it: a qualified name of the TISS namespace,
// "{namespace}local", keeps its local name.
std::string SchemaErrorReason(std::string reason);

class TXmlSchemaValidation : public TArquivoTissValidation {
 protected:
  // schemaFilename: the full path of the XSD of the file's kind and version.
  TXmlSchemaValidation(std::string_view key, std::filesystem::path schemaFilename)
      : TArquivoTissValidation(key), FSchemaFilename(std::move(schemaFilename)) {}

 private:
  // ESchemaNotFound when no file exists at the schema path; the schema layer's error when it
  // does not compile.
  void Check(const binding::IArquivoTissPtr& arquivoTiss) final;

  std::filesystem::path FSchemaFilename;
};

class TMensagemTissXmlSchemaValidation final : public TXmlSchemaValidation {
 public:
  explicit TMensagemTissXmlSchemaValidation(std::filesystem::path schemaFilename)
      : TXmlSchemaValidation("tiss.mensagem.schema", std::move(schemaFilename)) {}
};

class TMonitoramentoXmlSchemaValidation final : public TXmlSchemaValidation {
 public:
  explicit TMonitoramentoXmlSchemaValidation(std::filesystem::path schemaFilename)
      : TXmlSchemaValidation("tiss.monitoramento.schema", std::move(schemaFilename)) {}
};

class TMonitoramentoQualidadeXmlSchemaValidation final : public TXmlSchemaValidation {
 public:
  explicit TMonitoramentoQualidadeXmlSchemaValidation(std::filesystem::path schemaFilename)
      : TXmlSchemaValidation("tiss.qualidade.schema", std::move(schemaFilename)) {}
};

}  // namespace vexa::tiss::validation
