#pragma once

#include <string_view>
#include <vector>

#include "tiss/model/TissBindingBase.h"
#include "xml/Xml.h"

// The one road from a parsed TISS document to its bound file.
namespace vexa::tiss::binding {

class TArquivoTissFactory {
 public:
  // The version classes in their search order (the registry of tiss/bindings gives them).
  explicit TArquivoTissFactory(const std::vector<TArquivoTissClassRef>& versions);

  // The first registered class whose version text equals versao exactly; nothing when none.
  const TArquivoTissClass* GetArquivoTissClass(std::string_view versao) const;

  // The bound file. In this order: EInvalidTissFile for a root of no TISS kind,
  // ETissVersionNotFound for a header without version text, ETissVersionNotSupported for a
  // version no class carries, and ETissMessageNotImplemented (from the class) for a kind its
  // version does not have.
  IArquivoTissPtr GetNewArquivoTiss(const xml::IXmlPtr& xml) const;

  const std::vector<const TArquivoTissClass*>& ArquivoTissClasses() const {
    return FArquivoTissClasses;
  }

 private:
  std::vector<const TArquivoTissClass*> FArquivoTissClasses;
};

}  // namespace vexa::tiss::binding
