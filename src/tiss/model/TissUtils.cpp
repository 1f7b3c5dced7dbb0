/*
 * Reads single values out of a TISS tree, by name endings that let a namespace prefix pass or, in
 * VersaoTiss2, by fixed paths. The public readers run inside Guarded, so a caller cannot tell a
 * missing value from a failed read. Provider values take two steps, first the provider element and
 * then the value inside it. The contracted party's name comes from a scan of the batch, steered by
 * a table of element names. No state is kept between calls.
 */
#include "tiss/model/TissUtils.h"

#include <array>
#include <exception>

#include "xml/XmlUtils.h"
#include "xml/XmlXPath.h"

namespace vexa::tiss {
namespace {

using xml::IXmlNodePtr;
using xml::TXmlUtils;

// The text value of an element; empty for none.
std::string TextOf(const IXmlNodePtr& element) {
  return element ? element->NodeValue() : std::string();
}

// The readers promise the empty text on any failure.
template <class F>
std::string Guarded(F read) {
  try {
    // The callers' lambdas capture by reference, which holds because read runs before Guarded
    // returns.
    return read();
  } catch (const std::exception&) {
    return {};
  }
}

std::string FirstEndingWith(const IXmlNodePtr& node, std::string_view name) {
  return Guarded([&] { return TextOf(TXmlUtils::FindFirstNodeEndsWith(node, name)); });
}

IXmlNodePtr ProviderElement(const IXmlNodePtr& node) {
  if (IXmlNodePtr provider = TXmlUtils::FindFirstNodeEndsWith(node, "identificacaoPrestador")) {
    return provider;
  }
  // Reached only when the search finds no identificacaoPrestador at all; one that lacks the wanted
  // value does not lead here.
  return TXmlUtils::FindFirstNodeEndsWith(node, "codigoPrestadorNaOperadora");
}

std::string InProvider(const IXmlNodePtr& node, std::string_view name) {
  // ProviderElement is called inside the lambda so that an exception from it also becomes the
  // empty text.
  return Guarded(
      [&] { return TextOf(TXmlUtils::FindFirstNodeEndsWith(ProviderElement(node), name)); });
}

// The elements that hold a contracted party, by the end of their name, and the part of the
// name of the element that identifies the party, per kind (Cpf, Cnpj, CodigoNaOperadora);
// empty where the layout has no such element. The first row whose ending matches decides.
struct TContratadoLayout {
  std::array<std::string_view, 4> NameEndings;
  // The order is fixed by IdentificationName: 0 for the CPF, 1 for the CNPJ, 2 for the code.
  std::array<std::string_view, 3> IdentificationNames;
};

const std::array<TContratadoLayout, 3> kContratadoLayouts{{
    {{"dadosContratado", "prestadorExecutante", "identificacaoExecutante", "contratado"},
     {"CPF", "CNPJ", "codigoPrestadorNaOperadora"}},
    {{"dadosExecutante", "dadosContratadoExecutante"}, {"", "", "codigonaOperadora"}},
    {{"contratadoExecutante"}, {"cpfContratado", "cnpjContratado", "codigoPrestadorNaOperadora"}},
}};

// Letter case counts: dadosContratadoExecutante takes row two, as its capital C keeps it from
// contratadoExecutante in row three, while ans:contratadoExecutante takes row three.
const TContratadoLayout* LayoutOf(std::string_view elementName) {
  for (const TContratadoLayout& layout : kContratadoLayouts) {
    for (const std::string_view ending : layout.NameEndings) {
      // Rows with fewer than four endings leave empty views in the array, and ends_with is true
      // for an empty ending; without the first test, row two would match every name that row one
      // did not.
      if (!ending.empty() && elementName.ends_with(ending)) return &layout;
    }
  }
  return nullptr;
}

std::string_view IdentificationName(const TContratadoLayout& layout,
                                    TTipoIdentificacaoPrestador tipo) {
  switch (tipo) {
    case TTipoIdentificacaoPrestador::Cpf:
      return layout.IdentificationNames[0];
    case TTipoIdentificacaoPrestador::Cnpj:
      return layout.IdentificationNames[1];
    case TTipoIdentificacaoPrestador::CodigoNaOperadora:
      return layout.IdentificationNames[2];
    // The empty result makes the scan pass over every element, so an unidentified provider gets an
    // empty name.
    case TTipoIdentificacaoPrestador::NaoIdentificado:
      break;
  }
  return {};
}

std::string FindNomeContratado(const IXmlNodePtr& node, TTipoIdentificacaoPrestador tipo,
                               std::string_view identificacao) {
  std::string result;
  const IXmlNodePtr lote = TXmlUtils::FindFirstNodeEndsWith(node, "loteGuias");
  TXmlUtils::NodesScan(lote, [&](const IXmlNodePtr& element, bool& stop) {
    const TContratadoLayout* layout = LayoutOf(element->Name());
    // A plain return goes on to the next element; only setting stop ends the scan.
    if (!layout) return;
    const std::string_view idName = IdentificationName(*layout, tipo);
    if (idName.empty()) return;
    const IXmlNodePtr id = TXmlUtils::FindFirstLikeNode(element, idName);
    if (!id) return;
    const xml::IXmlTagNodePtr text = id->AsTagNode();
    // An identifying element without text ends the scan with an empty name; later parties are not
    // looked at.
    if (!text->HasTextValue()) {
      stop = true;
      return;
    }
    if (text->TextValue() != identificacao) return;
    // The first match settles the result: without a nomeContratado in it the name stays empty, and
    // no later party is tried.
    result = TextOf(TXmlUtils::FindFirstLikeNode(element, "nomeContratado"));
    stop = true;
  });
  return result;
}

}  // namespace

std::string TTissUtils::DataRegistroTransacao(const IXmlNodePtr& node) {
  return FirstEndingWith(node, "dataRegistroTransacao");
}

std::string TTissUtils::HoraRegistroTransacao(const IXmlNodePtr& node) {
  return FirstEndingWith(node, "horaRegistroTransacao");
}

std::string TTissUtils::SequencialTransacao(const IXmlNodePtr& node) {
  return FirstEndingWith(node, "sequencialTransacao");
}

std::string TTissUtils::TipoTransacao(const IXmlNodePtr& node) {
  return FirstEndingWith(node, "tipoTransacao");
}

std::string TTissUtils::RegistroANS(const IXmlNodePtr& node) {
  return FirstEndingWith(node, "registroANS");
}

std::string TTissUtils::VersaoTiss(const IXmlNodePtr& node) {
  return FirstEndingWith(node, "Padrao");
}

std::string TTissUtils::IdentificacaoPrestadorCnpj(const IXmlNodePtr& node) {
  return InProvider(node, "CNPJ");
}

std::string TTissUtils::IdentificacaoPrestadorCpf(const IXmlNodePtr& node) {
  return InProvider(node, "CPF");
}

std::string TTissUtils::IdentificacaoPrestadorCodigoNaOperadora(const IXmlNodePtr& node) {
  return InProvider(node, "codigoPrestadorNaOperadora");
}

std::string TTissUtils::NomeContratado(const IXmlNodePtr& node,
                                       TTipoIdentificacaoPrestador tipoIdentificacaoPrestador,
                                       std::string_view identificacaoPrestador) {
  return Guarded(
      [&] { return FindNomeContratado(node, tipoIdentificacaoPrestador, identificacaoPrestador); });
}

std::string TTissUtils::VersaoTiss2(const xml::IXmlDocumentNodePtr& node) {
  static constexpr std::array<std::array<std::string_view, 3>, 3> kPaths{{
      {"mensagemTISS", "cabecalho", "Padrao"},
      {"mensagemTISS", "cabecalho", "versaoPadrao"},
      {"mensagemEnvioANS", "cabecalho", "versaoPadrao"},
  }};
  return Guarded([&] {
    std::string value;
    if (!node) return value;
    for (const auto& path : kPaths) {
      const IXmlNodePtr element =
          node->XPath(path[0])->GetNodeName(path[1])->GetNodeName(path[2])->SelectSingleNode();
      // The next path is tried only when the element is absent; the first one found decides, even
      // when no value can be read from it.
      if (!element) continue;
      element->TryGetValue(value);
      break;
    }
    return value;
  });
}

}  // namespace vexa::tiss
