#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/services/database/EntityMapping.h"
#include "tiss/model/BindingInterfaces.h"
#include "tiss/model/TissUtils.h"

// The two entities of the per-user database: one row per validation of a recognised TISS file
// and one row per inbox notice.
namespace zelvano {

using TEnumTipoIdentificacaoPrestador = vexa::tiss::TTipoIdentificacaoPrestador;

enum class TEnumCategoria { cmMensagem, cmAnuncio, cmAtualizacao };
enum class TEnumPrioridade { pNormal, pBaixa, pUrgente };
enum class TEnumTipoConteudo { tcTexto, tcRichText, txHtml };

// "NAO_IDENTIFICADO", "CPF", "CNPJ", "CODIGO_NA_OPERADORA"; the same texts go to the web service.
template <>
std::string_view StoredText(TEnumTipoIdentificacaoPrestador value);
template <>
std::string_view StoredText(TEnumCategoria value);
template <>
std::string_view StoredText(TEnumPrioridade value);
template <>
std::string_view StoredText(TEnumTipoConteudo value);
template <>
TEnumTipoIdentificacaoPrestador FromStoredText(std::string_view text);
template <>
TEnumCategoria FromStoredText(std::string_view text);
template <>
TEnumPrioridade FromStoredText(std::string_view text);
template <>
TEnumTipoConteudo FromStoredText(std::string_view text);

// A notice of the inbox as the web service sends it.
struct TMensagemDTO {
  std::string Id;
  std::string Categoria;
  std::string Prioridade;
  std::string Remetente;
  std::string DataHora;
  std::string Assunto;
  std::string TipoConteudo;
  std::string Conteudo;
  std::string LinkLabel;
  std::string LinkUrl;
};

// A notice whose category, priority or content type is none of the service's texts.
class EMensagemConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TValidacaoInfo {
  std::string FId;
  std::string FArquivo;
  std::string FDataHoraValidacao;  // local time, "yyyy-mm-dd hh:mm:ss.zzz"
  std::int64_t FElapsedTime = 0;   // milliseconds
  std::string FVersaoTISS;
  std::string FTipoTransacao;  // the enumeration value's name, as "tmEnvioLoteGuias"
  std::string FSequencialTransacao;
  std::string FDataRegistroTransacao;
  std::string FHoraRegistroTransacao;
  TEnumTipoIdentificacaoPrestador FTipoIdentificacaoPrestador =
      TEnumTipoIdentificacaoPrestador::NaoIdentificado;
  std::string FIdentificaoPrestador;
  std::string FNomePrestador;
  std::string FCnesPrestador;  // always empty
  std::string FOperadora;

  using TField = TFieldDeclaration<TValidacaoInfo, TEnumTipoIdentificacaoPrestador>;
  static std::span<const TField> Fields();
  static const TTableDeclaration& Table();

  // Fills every field but the key from the bound file; the header values are read through the
  // binding and through the file's tree. May raise what the binding raises.
  void InitValues(const vexa::tiss::binding::IArquivoTissPtr& arquivoTiss,
                  const std::string& filename, std::int64_t elapsedTime);
};

struct TMensagem {
  std::string FId;  // given by the web service
  bool FLida = false;
  bool FExcluida = false;
  TEnumCategoria FCategoria = TEnumCategoria::cmMensagem;
  TEnumPrioridade FPrioridade = TEnumPrioridade::pNormal;
  std::string FRemetente;
  std::string FDataHora;  // as sent
  std::string FAssunto;
  TEnumTipoConteudo FTipoConteudo = TEnumTipoConteudo::tcTexto;
  std::string FConteudo;
  std::string FLinkLabel;
  std::string FLinkUrl;

  using TField = TFieldDeclaration<TMensagem, TEnumCategoria, TEnumPrioridade, TEnumTipoConteudo>;
  static std::span<const TField> Fields();
  static const TTableDeclaration& Table();

  // Copies the notice, unread and shown; EMensagemConversionError for a category, priority or
  // content type other than the service's texts (letter case counts).
  void InitValues(const TMensagemDTO& mensagem);
};

}  // namespace zelvano
