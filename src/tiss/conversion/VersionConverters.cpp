/*
 * Links the single-version steps into conversions over any supported distance. Reachable follows
 * the steps' next or previous versions to list where a file can go; the public queries return that
 * list, and Convert uses it as its path. Convert feeds each step the bound result of the one
 * before, checks the version that came out and tells the callback. What the chain does not offer
 * is refused before a step runs, with a message that names both versions.
 */
#include "tiss/conversion/VersionConverters.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>

#include "tiss/bindings/VersionRegistry.h"
#include "tiss/model/TissEnums.h"
#include "xml/Xml.h"

namespace vexa::tiss::conversion {

EConversionNotSupported EConversionNotSupported::TipoTransacao(TEnumTipoTransacaoTiss tipo,
                                                               std::string_view from,
                                                               std::string_view to) {
  // The transaction as the file's header writes it; an unknown one has no text.
  const auto texts = TipoTransacaoTexts(tipo);
  // An unknown transaction has an empty list of texts, and front() on an empty list is undefined,
  // so the test comes first.
  return EConversionNotSupported(
      fmt::format("Conversão não suportada para esse tipo de transação ({}). {} -> {}",
                  texts.empty() ? std::string_view("desconhecido") : texts.front(), from, to));
}

EConversionNotSupported EConversionNotSupported::TipoArquivo(TEnumTipoArquivoTiss tipo,
                                                             std::string_view from,
                                                             std::string_view to) {
  return EConversionNotSupported(
      fmt::format("Conversão não suportada para esse tipo de arquivo ({}). {} -> {}",
                  TipoArquivoNome(tipo), from, to));
}

EConversionNotSupported EConversionNotSupported::Versao(std::string_view from,
                                                        std::string_view to) {
  return EConversionNotSupported(
      fmt::format("Conversão não suportada da versão {} para a versão {}.", from, to));
}

TVersionConverter::TVersionConverter()
    : FConverters{std::make_shared<TTissConverterEnvioLoteGuias_3_02_00>(),
                  std::make_shared<TTissConverterEnvioLoteGuias_3_02_01>(),
                  std::make_shared<TTissConverterEnvioLoteGuias_3_02_02>(),
                  std::make_shared<TTissConverterEnvioLoteGuias_3_03_00>(),
                  std::make_shared<TTissConverterEnvioLoteGuias_3_03_01>(),
                  std::make_shared<TTissConverterEnvioLoteGuias_3_03_02>(),
                  std::make_shared<TTissConverterEnvioLoteGuias_3_03_03>(),
                  std::make_shared<TTissConverterEnvioLoteGuias_3_04_00>(),
                  std::make_shared<TTissConverterEnvioLoteGuias_3_04_01>(),
                  std::make_shared<TTissConverterEnvioLoteGuias_3_05_00>(),
                  std::make_shared<TTissConverterEnvioLoteGuias_4_00_00>(),
                  std::make_shared<TTissConverterEnvioLoteGuias_4_00_01>(),
                  std::make_shared<TTissConverterEnvioLoteGuias_4_01_00>()} {}

IVersionConverterPtr TVersionConverter::GetConverter(TEnumTipoTransacaoTiss tipoTransacao,
                                                     std::string_view version) const {
  for (const IVersionConverterPtr& converter : FConverters) {
    if (converter->TipoTransacao() == tipoTransacao && converter->Version() == version) {
      return converter;
    }
  }
  return nullptr;
}

// Walks from step to step until one names no further version. Down from 4.01.00 gives 4.00.01 and
// 4.00.00 and ends there, as the 4.00.00 step has no previous version; up from 4.00.00 gives
// 4.00.01 and 4.01.00. The starting version is not in the list, and an unknown one gives an empty
// list.
std::vector<std::string> TVersionConverter::Reachable(std::string_view fromVersion,
                                                      TEnumTipoTransacaoTiss tipoTransacao,
                                                      TDirection direction) const {
  std::vector<std::string> versions;
  for (IVersionConverterPtr step = GetConverter(tipoTransacao, fromVersion); step;) {
    std::string next = direction == TDirection::Up ? step->NextVersion() : step->PreviousVersion();
    if (next.empty()) break;
    // The lookup needs the text of next, so it comes before the move that gives the text away.
    step = GetConverter(tipoTransacao, next);
    versions.push_back(std::move(next));
  }
  return versions;
}

std::vector<std::string> TVersionConverter::NextVersions(
    std::string_view fromVersion, TEnumTipoTransacaoTiss tipoTransacao) const {
  return Reachable(fromVersion, tipoTransacao, TDirection::Up);
}

std::vector<std::string> TVersionConverter::PreviousVersions(
    std::string_view fromVersion, TEnumTipoTransacaoTiss tipoTransacao) const {
  return Reachable(fromVersion, tipoTransacao, TDirection::Down);
}

std::string TVersionConverter::ConvertUp(const binding::IArquivoTissPtr& source,
                                         std::string_view targetVersion) {
  return Convert(source, targetVersion, TDirection::Up);
}

std::string TVersionConverter::ConvertDown(const binding::IArquivoTissPtr& source,
                                           std::string_view targetVersion) {
  return Convert(source, targetVersion, TDirection::Down);
}

// The steps run along the reachable versions, so a conversion always ends; a step whose result
// binds as another version than the step's own target (a header carrying both version
// elements) stops it rather than going round again.
std::string TVersionConverter::Convert(const binding::IArquivoTissPtr& source,
                                       std::string_view targetVersion, TDirection direction) {
  const TEnumTipoTransacaoTiss tipoTransacao = source->TipoTransacao();
  const std::string fromVersion = source->Versao();
  const std::vector<std::string> path = Reachable(fromVersion, tipoTransacao, direction);
  const auto target = std::find(path.begin(), path.end(), targetVersion);
  if (target == path.end()) {
    // The path lacks the target for two reasons, told apart here: no step handles the transaction
    // kind, or the kind is handled but this pair of versions is not. The second covers a target in
    // the other direction and one equal to the source's version.
    const bool convertsKind = std::any_of(
        FConverters.begin(), FConverters.end(),
        [tipoTransacao](const auto& step) { return step->TipoTransacao() == tipoTransacao; });
    if (!convertsKind) {
      throw EConversionNotSupported::TipoTransacao(tipoTransacao, fromVersion, targetVersion);
    }
    throw EConversionNotSupported::Versao(fromVersion, targetVersion);
  }

  const binding::TArquivoTissFactory& factory = binding::ArquivoTissFactory();
  binding::IArquivoTissPtr current = source;
  std::string text;
  // Runs up to and including the target. From 3.03.03 up to 3.04.01 that is two steps, and the
  // callback gets 3.03.03, then 3.04.00. From 3.03.01 down to 3.02.02 it is also two, and the
  // callback gets 3.02.02 both times.
  for (auto version = path.begin(); version != std::next(target); ++version) {
    // Found for every turn: the path is not empty, so the source's version has a step, and the
    // check below keeps current on the path afterwards.
    const IVersionConverterPtr step = GetConverter(tipoTransacao, current->Versao());
    text = direction == TDirection::Up ? step->Up(current) : step->Down(current);
    // Taken from the file that went into the step, before current is replaced, so that the whole
    // chain reads its texts the way the source was read.
    const xml::TTextReading reading = current->Xml()->DocumentNode()->Reading();
    current = factory.GetNewArquivoTiss(xml::TXml::Create(text, reading));
    if (current->Versao() != *version) {
      throw EConversionNotSupported(
          fmt::format("A conversão para a versão {} resultou em um arquivo da versão {}.", *version,
                      current->Versao()));
    }
    if (FOnConverter) {
      FOnConverter(direction == TDirection::Up ? step->Version() : std::string(targetVersion),
                   current);
    }
  }
  return text;
}

}  // namespace vexa::tiss::conversion
