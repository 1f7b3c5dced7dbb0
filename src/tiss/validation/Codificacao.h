#pragma once

#include "tiss/model/BindingInterfaces.h"
#include "tiss/validation/Validation.h"

// The check of the file's bytes against the encoding that its XML declaration names: the program
// reads a UTF-8 file's stray bytes as Windows-1252 characters, other systems obey the declaration
// and refuse such a file. One error at each such place, named by the well-formedness check of the
// text; nothing for a file whose bytes agree, so that every other rule's messages stay as they
// are.
namespace vexa::tiss::validation {

class TCodificacaoValidation : public TArquivoTissValidation {
 protected:
  using TArquivoTissValidation::TArquivoTissValidation;

 private:
  void Check(const binding::IArquivoTissPtr& arquivoTiss) final;
};

class TMensagemTissCodificacaoValidation final : public TCodificacaoValidation {
 public:
  TMensagemTissCodificacaoValidation() : TCodificacaoValidation("tiss.mensagem.codificacao") {}
};

class TMonitoramentoCodificacaoValidation final : public TCodificacaoValidation {
 public:
  TMonitoramentoCodificacaoValidation()
      : TCodificacaoValidation("tiss.monitoramento.codificacao") {}
};

class TMonitoramentoQualidadeCodificacaoValidation final : public TCodificacaoValidation {
 public:
  TMonitoramentoQualidadeCodificacaoValidation()
      : TCodificacaoValidation("tiss.qualidade.codificacao") {}
};

}  // namespace vexa::tiss::validation
