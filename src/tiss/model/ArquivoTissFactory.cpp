/*
 * Picks a version class by the version text detected in the parsed document and lets that class
 * build the bound file. With equal version texts, the class listed first wins.
 */
#include "tiss/model/ArquivoTissFactory.h"

#include "tiss/model/TissExceptions.h"

namespace vexa::tiss::binding {

TArquivoTissFactory::TArquivoTissFactory(const std::vector<TArquivoTissClassRef>& versions) {
  FArquivoTissClasses.reserve(versions.size());
  for (const TArquivoTissClassRef versionClass : versions) {
    // Only the address is kept, so the class object must outlive the factory.
    FArquivoTissClasses.push_back(&versionClass());
  }
}

const TArquivoTissClass* TArquivoTissFactory::GetArquivoTissClass(std::string_view versao) const {
  for (const TArquivoTissClass* versionClass : FArquivoTissClasses) {
    if (versionClass->GetVersao() == versao) return versionClass;
  }
  return nullptr;
}

IArquivoTissPtr TArquivoTissFactory::GetNewArquivoTiss(const xml::IXmlPtr& xml) const {
  // Called for its exception alone: a wrong root must fail before its header is searched for a
  // version.
  TArquivoTissBase::GetTipoArquivoTiss(xml);
  const std::string versao = TArquivoTissBase::GetVersaoTissDetectada(xml);
  const TArquivoTissClass* versionClass = GetArquivoTissClass(versao);
  if (!versionClass) throw ETissVersionNotSupported(versao);
  return versionClass->New(xml);
}

}  // namespace vexa::tiss::binding
