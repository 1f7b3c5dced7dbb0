/*
 * Offers version conversion and checks on plain document texts: each call binds the text it is
 * given and keeps nothing between calls. ConvertText runs the converter chain, binds the result,
 * fills in the regime of attendance where it is empty and computes the hash last. The other
 * functions tell a caller beforehand which versions can be reached and whether a regime is needed,
 * or report schema and hash errors of a text.
 */
#include "tiss/document/DocumentConversion.h"

#include <algorithm>
#include <array>

#include "tiss/conversion/VersionConverters.h"
#include "tiss/document/DocumentText.h"
#include "tiss/document/DocumentValidation.h"
#include "tiss/model/BindingInterfaces.h"
#include "tiss/model/GuiaPartInterfaces.h"
#include "tiss/validation/Hash.h"
#include "xml/LineEnds.h"
#include "xml/Xml.h"
#include "xml/XmlSchema.h"

namespace vexa::tiss::document {

namespace {

// The batch of a guide-batch message; nothing for any other file.
binding::ILoteGuiasPtr LoteGuias(const binding::IArquivoTissPtr& arquivoTiss) {
  // The cast gives null for a file that is not a message, and a message may lack the provider's
  // part; both end as no batch, so callers test one pointer.
  const auto mensagem = std::dynamic_pointer_cast<binding::IMensagemTiss>(arquivoTiss);
  if (!mensagem || mensagem->TipoTransacao() != tmEnvioLoteGuias) return nullptr;
  const auto prestador = mensagem->PrestadorParaOperadora();
  return prestador ? prestador->LoteGuias() : nullptr;
}

// Only empty values are filled. The step from 3.05.00 to 4.00.00 leaves them empty on consultation
// and SP/SADT guides, while a code that a 4.00.00 file already carries survives a conversion to
// 4.00.01. The regime is written as given, without a look at the list of codes.
template <typename TGuias>
void FillEmptyRegimes(const TGuias& guias, const std::string& regime) {
  for (const auto& guia : guias->AsReadOnlyList()) {
    const auto regimeAtendimento = guia->DadosAtendimento()->RegimeAtendimento();
    if (regimeAtendimento.Value().empty()) regimeAtendimento.SetValue(regime);
  }
}

// The same list in every version from 4.00.00 on.
constexpr std::array<TRegimeAtendimento, 5> kRegimesAtendimento = {{{"01", "Ambulatorial"},
                                                                    {"02", "Domiciliar"},
                                                                    {"03", "Internação"},
                                                                    {"04", "Pronto Socorro"},
                                                                    {"05", "Telessaúde"}}};

// Versions are compared as text. That gives their true order because the parts have fixed widths:
// "3.05.00" sorts before "4.00.00". A first part of two digits would break it.
constexpr std::string_view kFirstVersionWithRegime = "4.00.00";

}  // namespace

// The span points into a constant with static storage, so it stays valid after the call.
std::span<const TRegimeAtendimento> RegimesAtendimento(std::string_view targetVersion) {
  if (targetVersion < kFirstVersionWithRegime) return {};
  return kRegimesAtendimento;
}

TConversionTargets ConversionTargets(const std::string& text) {
  const binding::IArquivoTissPtr source = BindText(text);
  const conversion::TVersionConverter converter;
  TConversionTargets targets{source->Versao(), {}, {}, source->TipoTransacao()};
  targets.Next = converter.NextVersions(targets.Versao, source->TipoTransacao());
  targets.Previous = converter.PreviousVersions(targets.Versao, source->TipoTransacao());
  return targets;
}

bool AsksRegimeAtendimento(const std::string& text, std::string_view targetVersion) {
  const binding::IArquivoTissPtr source = BindText(text);
  // Only a conversion that crosses 4.00.00 asks: 3.05.00 to 4.00.01 does, 4.00.00 to 4.01.00 does
  // not, nor does 3.04.00 to 3.05.00.
  if (!(source->Versao() < kFirstVersionWithRegime && targetVersion >= kFirstVersionWithRegime)) {
    return false;
  }
  const binding::ILoteGuiasPtr lote = LoteGuias(source);
  return lote && (lote->TipoGuia() == tgConsulta || lote->TipoGuia() == tgSPSADT);
}

std::string ConvertText(const std::string& text, std::string_view targetVersion,
                        const std::optional<std::string>& regimeAtendimento,
                        xml::TTextReading reading) {
  const binding::IArquivoTissPtr source = BindText(text, reading);
  conversion::TVersionConverter converter;
  const auto previous = converter.PreviousVersions(source->Versao(), source->TipoTransacao());
  // A target that is not below the source counts as upward, even an unknown one or the source's
  // own version; ConvertUp then raises EConversionNotSupported for it.
  const bool down = std::find(previous.begin(), previous.end(), targetVersion) != previous.end();
  // The converted text with the line ends of text, which its hash is then computed with.
  const binding::IArquivoTissPtr converted =
      BindText(xml::KeepLineEnds(text, down ? converter.ConvertDown(source, targetVersion)
                                            : converter.ConvertUp(source, targetVersion)),
               reading);
  // Has to come before the hash, which covers the guides' content: a regime written afterwards
  // would leave the file with a hash that no longer matches.
  if (regimeAtendimento) {
    if (const binding::ILoteGuiasPtr lote = LoteGuias(converted)) {
      FillEmptyRegimes(lote->GuiasTiss()->GuiasConsulta(), *regimeAtendimento);
      FillEmptyRegimes(lote->GuiasTiss()->GuiasSpSadt(), *regimeAtendimento);
    }
  }
  return xml::KeepLineEnds(text, validation::THashSolver_ISO88591(converted).SolvedXml());
}

std::vector<xml::IXmlMessagePtr> SchemaErrors(const std::string& text,
                                              const std::filesystem::path& schemaFolder,
                                              xml::TTextReading reading) {
  const binding::IArquivoTissPtr arquivoTiss = BindText(text, reading);
  // A text checks once: the binding's text has had its well-formedness check already.
  const xml::IXmlPtr xml = xml::TXml::Create(text, reading);
  // The bound file serves only to choose the schema for its version; the errors collect in xml,
  // the object that Validate runs on.
  xml->Validate(xml::TXmlSchema::FromFile(SchemaFileOf(schemaFolder, *arquivoTiss)));
  return xml->XmlErrors();
}

xml::IXmlMessagePtr HashError(const std::string& text, xml::TTextReading reading) {
  const binding::IArquivoTissPtr arquivoTiss = BindText(text, reading);
  // The hash rules of the three kinds of file check alike: only the message is wanted here.
  const auto rule = validation::TValidation::New<validation::TMensagemTissHashValidation>();
  // The rule gathers its messages while it visits the file, so they are read only after this call.
  // The first one of error type is returned, and null means there was none.
  arquivoTiss->Accept(*rule);
  const auto& messages = rule->ValidationMessages();
  const auto error = std::find_if(messages.begin(), messages.end(), [](const auto& message) {
    return message->MsgType() == xml::mtError;
  });
  return error != messages.end() ? *error : nullptr;
}

}  // namespace vexa::tiss::document
