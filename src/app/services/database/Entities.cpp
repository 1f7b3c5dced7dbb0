/*
 * Turns a bound TISS file or a web service notice into a row-shaped struct, and declares how those
 * structs map to tables. The text tables near the top serve both directions: StoredText and
 * FromStoredText convert for the database, ServiceValueIn for incoming notices. Each Fields list
 * feeds TableOf, and the same list drives the binding in InsertEntity and the reading in
 * ReadEntity, so schema and data follow one order. The InitValues methods only fill memory;
 * storing the result is the caller's step.
 */
#include "app/services/database/Entities.h"

#include <fmt/format.h>

#include <array>
#include <chrono>
#include <ctime>
#include <stdexcept>

#include "xml/XmlValueTypes.h"

namespace zelvano {

namespace binding = vexa::tiss::binding;
using vexa::tiss::TTissUtils;
using namespace std::string_view_literals;

namespace {

// Each enumeration value with its stored text and the text of the web service's notices.
template <class TEnum>
struct TEnumTexts {
  TEnum Value;
  std::string_view Stored;
  std::string_view Service;
};

// Only the stored texts of this table are looked up; ServiceValueIn is used with the other three.
constexpr std::array<TEnumTexts<TEnumTipoIdentificacaoPrestador>, 4> kIdentificacoes{{
    {TEnumTipoIdentificacaoPrestador::NaoIdentificado, "NAO_IDENTIFICADO", ""},
    {TEnumTipoIdentificacaoPrestador::Cpf, "CPF", ""},
    {TEnumTipoIdentificacaoPrestador::Cnpj, "CNPJ", ""},
    {TEnumTipoIdentificacaoPrestador::CodigoNaOperadora, "CODIGO_NA_OPERADORA", ""},
}};
// The second column is what existing rows hold, so changing a text there makes StoredValueIn raise
// for rows already written. The third column must match the notices letter for letter.
constexpr std::array<TEnumTexts<TEnumCategoria>, 3> kCategorias{{
    {TEnumCategoria::cmMensagem, "MENSAGEM", "Mensagem"},
    {TEnumCategoria::cmAnuncio, "ANUNCIO", "Anuncio"},
    {TEnumCategoria::cmAtualizacao, "ATUALIZACAO", "Atualizacao"},
}};
constexpr std::array<TEnumTexts<TEnumPrioridade>, 3> kPrioridades{{
    {TEnumPrioridade::pNormal, "NORMAL", "Normal"},
    {TEnumPrioridade::pBaixa, "BAIXA", "Baixa"},
    {TEnumPrioridade::pUrgente, "URGENTE", "Urgente"},
}};
constexpr std::array<TEnumTexts<TEnumTipoConteudo>, 3> kTiposConteudo{{
    {TEnumTipoConteudo::tcTexto, "TEXT", "Text"},
    {TEnumTipoConteudo::tcRichText, "RICHTEXT", "RichText"},
    {TEnumTipoConteudo::txHtml, "HTML", "Html"},
}};

// A value without an entry gives an empty text instead of an error, so a new enumeration value
// needs its entry here as well.
template <class TEnum, std::size_t N>
std::string_view StoredTextIn(const std::array<TEnumTexts<TEnum>, N>& texts, TEnum value) {
  for (const auto& entry : texts) {
    if (entry.Value == value) return entry.Stored;
  }
  return {};
}

// The comparison is exact: for the content types "TEXT" gives tcTexto, while the service's
// spelling "Text" raises.
template <class TEnum, std::size_t N>
TEnum StoredValueIn(const std::array<TEnumTexts<TEnum>, N>& texts, std::string_view text) {
  for (const auto& entry : texts) {
    if (entry.Stored == text) return entry.Value;
  }
  throw std::invalid_argument(fmt::format("stored text of no value: {}", text));
}

// The value of a service text, compared exactly; EMensagemConversionError with the message
// pattern for any other text.
template <class TEnum, std::size_t N>
TEnum ServiceValueIn(const std::array<TEnumTexts<TEnum>, N>& texts, const std::string& text,
                     std::string_view errorPattern) {
  for (const auto& entry : texts) {
    if (entry.Service == text) return entry.Value;
  }
  // The pattern arrives as a parameter, so fmt can check it only at run time; it needs one
  // placeholder for the text. The category "Aviso" gives "Categoria desconhecida: Aviso".
  throw EMensagemConversionError(fmt::format(fmt::runtime(errorPattern), text));
}

std::string LocalNow() {
  // One reading of the clock serves both the seconds and the milliseconds; two readings could fall
  // on either side of a second and disagree.
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto milliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  // localtime_r fills the caller's own struct, whereas localtime shares one between threads.
  localtime_r(&seconds, &local);
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 print as 2024 and 01. The zero
  // padding keeps the width fixed, which lets the texts sort by date and time.
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}.{:03}", local.tm_year + 1900,
                     local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                     milliseconds);
}

// The monitoring header's date as "yyyy-mm-dd"; a text that is no date is kept as written, so a
// file whose date the validation refuses is still recorded.
std::string DateText(const vexa::xml::Node<vexa::xml::TDate>& date) {
  const vexa::xml::IXmlNodePtr element = date.XmlNode();
  if (!element) return {};
  try {
    const vexa::xml::TDate value = date.Value();
    // A value equal to a default-built TDate counts as no date, and the element's own text is
    // returned below.
    if (value != vexa::xml::TDate{}) {
      return fmt::format("{:04}-{:02}-{:02}", value.Year, value.Month, value.Day);
    }
  } catch (const std::exception&) {
    // Not a date: the text as written.
  }
  return element->Text();
}

}  // namespace

// These specialisations tie each enumeration to its text table. InsertEntity reaches them through
// StoredText for a field that is not a string, an integer or a boolean.
template <>
std::string_view StoredText(TEnumTipoIdentificacaoPrestador value) {
  return StoredTextIn(kIdentificacoes, value);
}
template <>
std::string_view StoredText(TEnumCategoria value) {
  return StoredTextIn(kCategorias, value);
}
template <>
std::string_view StoredText(TEnumPrioridade value) {
  return StoredTextIn(kPrioridades, value);
}
template <>
std::string_view StoredText(TEnumTipoConteudo value) {
  return StoredTextIn(kTiposConteudo, value);
}

// The enumeration appears only in the return type, so callers must name it, as ReadEntity does
// with FromStoredText<TValue>.
template <>
TEnumTipoIdentificacaoPrestador FromStoredText(std::string_view text) {
  return StoredValueIn(kIdentificacoes, text);
}
template <>
TEnumCategoria FromStoredText(std::string_view text) {
  return StoredValueIn(kCategorias, text);
}
template <>
TEnumPrioridade FromStoredText(std::string_view text) {
  return StoredValueIn(kPrioridades, text);
}
template <>
TEnumTipoConteudo FromStoredText(std::string_view text) {
  return StoredValueIn(kTiposConteudo, text);
}

std::span<const TValidacaoInfo::TField> TValidacaoInfo::Fields() {
  using T = TValidacaoInfo;
  // The key must stay first, because CreateTableText makes the first column the primary key. The
  // quoted names decide the column names: "FIdentificaoPrestador" becomes IDENTIFICAO_PRESTADOR.
  // Renaming one makes Update add a new column and leave the old one, and an old column from
  // CREATE TABLE is NOT NULL without a default, so later inserts would fail.
  static const std::array<TField, 14> fields{{
      {"FId", &T::FId},
      {"FArquivo", &T::FArquivo},
      {"FDataHoraValidacao", &T::FDataHoraValidacao},
      {"FElapsedTime", &T::FElapsedTime},
      {"FVersaoTISS", &T::FVersaoTISS},
      {"FTipoTransacao", &T::FTipoTransacao},
      {"FSequencialTransacao", &T::FSequencialTransacao},
      {"FDataRegistroTransacao", &T::FDataRegistroTransacao},
      {"FHoraRegistroTransacao", &T::FHoraRegistroTransacao},
      {"FTipoIdentificacaoPrestador", &T::FTipoIdentificacaoPrestador},
      {"FIdentificaoPrestador", &T::FIdentificaoPrestador},
      {"FNomePrestador", &T::FNomePrestador},
      {"FCnesPrestador", &T::FCnesPrestador},
      {"FOperadora", &T::FOperadora},
  }};
  return fields;
}

const TTableDeclaration& TValidacaoInfo::Table() {
  static const TTableDeclaration table = TableOf<TValidacaoInfo>("TValidacaoInfo"sv, Fields());
  return table;
}

void TValidacaoInfo::InitValues(const binding::IArquivoTissPtr& arquivoTiss,
                                const std::string& filename, std::int64_t elapsedTime) {
  FArquivo = filename;
  FDataHoraValidacao = LocalNow();
  FElapsedTime = elapsedTime;
  FVersaoTISS = arquivoTiss->Versao();
  FTipoTransacao = std::string(vexa::tiss::TipoTransacaoIdentifier(arquivoTiss->TipoTransacao()));
  const vexa::xml::IXmlNodePtr root = arquivoTiss->Xml()->XmlDocument()->DocumentElement();
  // Reset before the branches because only the IMensagemTiss branch fills the provider's type,
  // identification and name; a reused object would otherwise keep those of an earlier file.
  FTipoIdentificacaoPrestador = TEnumTipoIdentificacaoPrestador::NaoIdentificado;
  FIdentificaoPrestador.clear();
  FNomePrestador.clear();
  FCnesPrestador.clear();

  // The binding's run-time type decides where the header is read: a message through its binding
  // and the tree, a monitoring file through its binding alone, anything else through the tree
  // alone.
  if (const auto mensagem = std::dynamic_pointer_cast<binding::IMensagemTiss>(arquivoTiss)) {
    const binding::IIdentificacaoTransacaoPtr transacao =
        mensagem->Cabecalho()->IdentificacaoTransacao();
    FSequencialTransacao = transacao->SequencialTransacao().ValueOrDefault();
    FDataRegistroTransacao = transacao->DataRegistroTransacao().ValueOrDefault();
    FHoraRegistroTransacao = transacao->HoraRegistroTransacao().ValueOrDefault();
    const struct {
      TEnumTipoIdentificacaoPrestador Tipo;
      std::string (*Read)(const vexa::xml::IXmlNodePtr&);
    } identificacoes[] = {
        {TEnumTipoIdentificacaoPrestador::Cnpj, &TTissUtils::IdentificacaoPrestadorCnpj},
        {TEnumTipoIdentificacaoPrestador::Cpf, &TTissUtils::IdentificacaoPrestadorCpf},
        {TEnumTipoIdentificacaoPrestador::CodigoNaOperadora,
         &TTissUtils::IdentificacaoPrestadorCodigoNaOperadora},
    };
    // The first reader that returns a text wins, in the order CNPJ, CPF, operator's code. With no
    // CNPJ and the CPF "12345678901", the type becomes Cpf, the identification that text, and the
    // third reader is not called. When all three come back empty, the type stays NaoIdentificado.
    for (const auto& identificacao : identificacoes) {
      if (std::string text = identificacao.Read(root); !text.empty()) {
        FTipoIdentificacaoPrestador = identificacao.Tipo;
        FIdentificaoPrestador = std::move(text);
        break;
      }
    }
    // Has to follow the loop, since the name is looked up with the type and identification just
    // found.
    FNomePrestador =
        TTissUtils::NomeContratado(root, FTipoIdentificacaoPrestador, FIdentificaoPrestador);
    FOperadora = TTissUtils::RegistroANS(root);
  } else if (const auto monitoramento =
                 std::dynamic_pointer_cast<binding::IMonitoramento>(arquivoTiss)) {
    const auto cabecalho = monitoramento->Cabecalho();
    const auto transacao = cabecalho->IdentificacaoTransacao();
    // This branch reads no sequence number, so the field is emptied rather than left with an
    // earlier value.
    FSequencialTransacao.clear();
    FDataRegistroTransacao = DateText(transacao->DataRegistroTransacao());
    FHoraRegistroTransacao = transacao->HoraRegistroTransacao().ValueOrDefault();
    FOperadora = cabecalho->RegistroANS().ValueOrDefault();
  } else {
    FSequencialTransacao = TTissUtils::SequencialTransacao(root);
    FDataRegistroTransacao = TTissUtils::DataRegistroTransacao(root);
    FHoraRegistroTransacao = TTissUtils::HoraRegistroTransacao(root);
    FOperadora = TTissUtils::RegistroANS(root);
  }
}

std::span<const TMensagem::TField> TMensagem::Fields() {
  using T = TMensagem;
  // The queries in TMensagensManager and TDataService spell out ID, LIDA, EXCLUIDA and DATA_HORA,
  // the mapped forms of these names, so a rename here must be carried over to them.
  static const std::array<TField, 12> fields{{
      {"FId", &T::FId},
      {"FLida", &T::FLida},
      {"FExcluida", &T::FExcluida},
      {"FCategoria", &T::FCategoria},
      {"FPrioridade", &T::FPrioridade},
      {"FRemetente", &T::FRemetente},
      {"FDataHora", &T::FDataHora},
      {"FAssunto", &T::FAssunto},
      {"FTipoConteudo", &T::FTipoConteudo},
      {"FConteudo", &T::FConteudo},
      {"FLinkLabel", &T::FLinkLabel},
      {"FLinkUrl", &T::FLinkUrl},
  }};
  return fields;
}

const TTableDeclaration& TMensagem::Table() {
  static const TTableDeclaration table = TableOf<TMensagem>("TMensagem"sv, Fields());
  return table;
}

void TMensagem::InitValues(const TMensagemDTO& mensagem) {
  FId = mensagem.Id;
  FLida = false;
  FExcluida = false;
  // Each of the three conversions may raise, which leaves the object partly filled;
  // SincronizarMensagens then drops it and goes on with the next notice. The priority "urgente"
  // raises, "Urgente" gives pUrgente.
  FCategoria = ServiceValueIn(kCategorias, mensagem.Categoria, "Categoria desconhecida: {}");
  FPrioridade = ServiceValueIn(kPrioridades, mensagem.Prioridade, "Prioridade desconhecida: {}");
  FTipoConteudo =
      ServiceValueIn(kTiposConteudo, mensagem.TipoConteudo, "TipoConteudo desconhecido: {}");
  FRemetente = mensagem.Remetente;
  // Kept as text without parsing; the inbox sorts on this text, so the order is by date only if
  // the service's format sorts that way.
  FDataHora = mensagem.DataHora;
  FAssunto = mensagem.Assunto;
  FConteudo = mensagem.Conteudo;
  FLinkLabel = mensagem.LinkLabel;
  FLinkUrl = mensagem.LinkUrl;
}

}  // namespace zelvano
