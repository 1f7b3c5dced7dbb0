/*
 * Takes a guide batch of one TISS version to a neighbouring version, driven by the FStep row that
 * each subclass passes in. Up and Down pick the target version and their direction's edits;
 * Convert then checks the source, binds a copy of it with the target's binding, changes that copy
 * and renders it. The order counts: Bind relies on the message kind that CheckSource establishes,
 * and EditTarget meets a file whose version is already written.
 */
#include "tiss/conversion/TissConverterEnvioLoteGuias.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "tiss/bindings/VersionRegistry.h"
#include "tiss/conversion/VersionConverters.h"
#include "xml/Xml.h"

namespace vexa::tiss::conversion {
namespace {

using namespace binding;

constexpr std::string_view kTissNamespace = "http://www.ans.gov.br/padroes/tiss/schemas";
constexpr std::string_view kSchemaInstanceNamespace = "http://www.w3.org/2001/XMLSchema-instance";

bool IsNamespaceDeclaration(std::string_view attributeName) {
  return attributeName == "xmlns" || attributeName.starts_with("xmlns:");
}

// The TISS namespace as "ans", the schema instance and the target's schema file, then every
// other namespace declaration of the root, so that no prefix of the document loses its
// declaration. Other attributes go.
void WriteRootAttributes(xml::IXmlNode& root, std::string_view versao) {
  // The schema file's name has underscores for dots: 4.00.01 gives tissV4_00_01.xsd.
  std::string schemaFile(versao);
  std::replace(schemaFile.begin(), schemaFile.end(), '.', '_');
  xml::TXmlAttributeList attributes{
      {"xmlns:ans", std::string(kTissNamespace)},
      {"xmlns:xsi", std::string(kSchemaInstanceNamespace)},
      {"xsi:schemaLocation", fmt::format("{0} {0}/tissV{1}.xsd", kTissNamespace, schemaFile)}};
  // The new list takes what it needs from the old attributes before it replaces them. The ans and
  // xsi declarations are passed over because the list already holds them, and XML forbids a
  // repeated attribute.
  for (const xml::TXmlAttribute& attribute : root.Attributes()) {
    if (IsNamespaceDeclaration(attribute.Name()) && attribute.Name() != "xmlns:ans" &&
        attribute.Name() != "xmlns:xsi") {
      attributes.push_back(attribute);
    }
  }
  root.Attributes() = std::move(attributes);
}

// Matches by local name, whatever the prefix, among direct children only. A null parent gives
// null, so lookups chain without a test between them.
xml::IXmlNodePtr FirstChildElement(const xml::IXmlNodePtr& parent, std::string_view localName) {
  if (!parent) return nullptr;
  for (const xml::IXmlNodePtr& child : parent->Childs()) {
    if (child->IsTagNode() && child->LocalName() == localName) return child;
  }
  return nullptr;
}

void RemoveHeaderElement(binding::IMensagemTiss& mensagem, std::string_view localName) {
  const xml::IXmlNodePtr cabecalho =
      FirstChildElement(mensagem.Xml()->DocumentNode()->DocumentElement(), "cabecalho");
  if (const xml::IXmlNodePtr element = FirstChildElement(cabecalho, localName)) {
    cabecalho->RemoveChild(element.get());
  }
}

}  // namespace

// A step with no version above it returns an empty text before it looks at the source, so a file
// of the wrong kind raises nothing here.
std::string TTissConverterEnvioLoteGuias::Up(const IArquivoTissPtr& source) {
  if (FStep.NextVersion.empty()) return {};
  return Convert(*source, FStep.NextVersion, FStep.UpEdits);
}

std::string TTissConverterEnvioLoteGuias::Down(const IArquivoTissPtr& source) {
  if (FStep.PreviousVersion.empty()) return {};
  return Convert(*source, FStep.PreviousVersion, FStep.DownEdits);
}

void TTissConverterEnvioLoteGuias::CheckSource(IArquivoTiss& source,
                                               std::string_view targetVersion) const {
  if (source.TipoTransacao() != TipoTransacao()) {
    throw EConversionNotSupported::TipoTransacao(source.TipoTransacao(), FStep.Version,
                                                 targetVersion);
  }
  if (!dynamic_cast<IMensagemTiss*>(&source)) {
    throw EConversionNotSupported::TipoArquivo(source.TipoArquivo(), FStep.Version, targetVersion);
  }
}

std::string TTissConverterEnvioLoteGuias::Render(IArquivoTiss& file) {
  return file.Xml()->DocumentNode()->Xml();
}

// The text is parsed anew, so the result shares no nodes with file. A file that does not bind as a
// message gives null, which the callers do not test for: CheckSource has to come first.
IMensagemTissPtr TTissConverterEnvioLoteGuias::Bind(const TArquivoTissFactory& factory,
                                                    IArquivoTiss& file, std::string_view versao) {
  const TArquivoTissClass* versionClass = factory.GetArquivoTissClass(versao);
  if (!versionClass) throw std::logic_error("No binding of TISS " + std::string(versao));
  return std::dynamic_pointer_cast<IMensagemTiss>(
      versionClass->New(xml::TXml::Create(Render(file), file.Xml()->DocumentNode()->Reading())));
}

void TTissConverterEnvioLoteGuias::WriteVersion(IMensagemTiss& target, std::string_view versao) {
  const xml::IXmlNodePtr root = target.Xml()->DocumentNode()->DocumentElement();
  if (root->LocalName() == "mensagemTISS") WriteRootAttributes(*root, versao);
  target.Cabecalho()->Versao().SetValue(std::string(versao));
}

std::string TTissConverterEnvioLoteGuias::Convert(IArquivoTiss& source,
                                                  std::string_view targetVersion,
                                                  const TConversionEdits& edits) const {
  CheckSource(source, targetVersion);
  const TArquivoTissFactory& factory = ArquivoTissFactory();
  const IMensagemTissPtr target = Bind(factory, source, targetVersion);
  // From 3.02.01 up to 3.02.02 this removes versaoPadrao. Left beside the element that
  // WriteVersion fills, it could make the result bind as another version, which
  // TVersionConverter::Convert refuses.
  if (!edits.ObsoleteVersionElement.empty()) {
    RemoveHeaderElement(*target, edits.ObsoleteVersionElement);
  }
  WriteVersion(*target, targetVersion);
  if (edits.EditTarget) edits.EditTarget(*target);
  return Render(*target);
}

}  // namespace vexa::tiss::conversion
