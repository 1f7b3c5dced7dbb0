#pragma once

#include <string>
#include <string_view>

#include "xml/XmlNode.h"

// Readers of header values straight from a file's tree, for places that have no binding at
// hand. They never raise: a value not found, or not readable, is the empty text.
namespace vexa::tiss {

// How a provider is identified.
enum class TTipoIdentificacaoPrestador { NaoIdentificado, Cpf, Cnpj, CodigoNaOperadora };

// Each reader takes a node of the tree (in practice the document element) and looks at the
// elements below it, in document order, by their qualified names, letter case respected.
class TTissUtils {
 public:
  TTissUtils() = delete;

  // The first element whose name ends with the value's element name.
  static std::string DataRegistroTransacao(const xml::IXmlNodePtr& node);
  static std::string HoraRegistroTransacao(const xml::IXmlNodePtr& node);
  static std::string SequencialTransacao(const xml::IXmlNodePtr& node);
  static std::string TipoTransacao(const xml::IXmlNodePtr& node);
  static std::string RegistroANS(const xml::IXmlNodePtr& node);
  // The first element whose name ends with "Padrao", so versaoPadrao as well.
  static std::string VersaoTiss(const xml::IXmlNodePtr& node);

  // Inside the provider element (the first identificacaoPrestador, or in the older header
  // layout the first codigoPrestadorNaOperadora).
  static std::string IdentificacaoPrestadorCnpj(const xml::IXmlNodePtr& node);
  static std::string IdentificacaoPrestadorCpf(const xml::IXmlNodePtr& node);
  static std::string IdentificacaoPrestadorCodigoNaOperadora(const xml::IXmlNodePtr& node);

  // The name of the batch's first contracted party identified by that kind and text.
  static std::string NomeContratado(const xml::IXmlNodePtr& node,
                                    TTipoIdentificacaoPrestador tipoIdentificacaoPrestador,
                                    std::string_view identificacaoPrestador);

  // mensagemTISS/cabecalho/Padrao, else mensagemTISS/cabecalho/versaoPadrao, else
  // mensagemEnvioANS/cabecalho/versaoPadrao, below the document node.
  static std::string VersaoTiss2(const xml::IXmlDocumentNodePtr& node);
};

}  // namespace vexa::tiss
