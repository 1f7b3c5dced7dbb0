/*
 * Turns the TISS enumerations into text, and a header's transaction text back into its value, from
 * constant tables built at compile time. Transaction types go through one table of rows, read by
 * position when a value is given and searched from the top when a text is given. The other lookups
 * use the enumerator's number as the position in a list of names, so list and enumeration must
 * keep the same order. The tables never change, so returned views stay valid for the whole run.
 */
#include "tiss/model/TissEnums.h"

#include <array>
#include <cstddef>

namespace vexa::tiss {
namespace {

using namespace std::string_view_literals;

struct TTransacaoTexts {
  TEnumTipoTransacaoTiss Tipo;
  std::span<const std::string_view> Texts;
};

// The sv suffix makes each of these an array of string_view, which converts to the span of a row;
// with plain literals the elements would be char pointers and the table would not compile. The
// rows only borrow these arrays, so they need static storage.
constexpr std::array kMonitoramento{"MONITORAMENTO"sv};
constexpr std::array kQualidade{"QUALIDADE"sv};
constexpr std::array kEnvioLoteGuias{"ENVIO_LOTE_GUIAS"sv};
constexpr std::array kEnvioAnexo{"ENVIO_ANEXO"sv};
constexpr std::array kSolicDemonstrativoRetorno{"SOLIC_DEMONSTRATIVO_RETORNO"sv};
constexpr std::array kSolicStatusProtocolo{"SOLIC_STATUS_PROTOCOLO"sv};
constexpr std::array kSolicitacaoProcedimentos{"SOLICITACAO_PROCEDIMENTOS"sv};
constexpr std::array kSolicitaStatusAutorizacao{"SOLICITA_STATUS_AUTORIZACAO"sv};
constexpr std::array kVerificaElegibilidade{"VERIFICA_ELEGIBILIDADE"sv};
constexpr std::array kCancelaGuia{"CANCELA_GUIA"sv};
constexpr std::array kComunicacaoBeneficiario{"COMUNICACAO_BENEFICIARIO"sv};
constexpr std::array kRecursoGlosa{"RECURSO_GLOSA"sv};
constexpr std::array kSolicStatusRecursoGlosa{"SOLIC_STATUS_RECURSO_GLOSA"sv};
constexpr std::array kProtocoloRecebimento{"PROTOCOLO_RECEBIMENTO"sv};
constexpr std::array kProtocoloRecebimentoAnexo{"PROTOCOLO_RECEBIMENTO_ANEXO"sv};
constexpr std::array kRecebimentoRecursoGlosa{"RECEBIMENTO_RECURSO_GLOSA"sv};
// Three header texts share one type, so the way back loses the distinction:
// DEMONSTRATIVO_PAGAMENTO gives tmDemonstrativoRetorno, and that value gives all three texts.
constexpr std::array kDemonstrativos{"DEMONSTRATIVO_ANALISE_CONTA"sv, "DEMONSTRATIVO_PAGAMENTO"sv,
                                     "DEMONSTRATIVO_ODONTOLOGIA"sv};
constexpr std::array kSituacaoProtocolo{"SITUACAO_PROTOCOLO"sv};
constexpr std::array kRespostaSolicitacao{"RESPOSTA_SOLICITACAO"sv};
constexpr std::array kSituacaoAutorizacao{"AUTORIZACAO_ODONTOLOGIA"sv, "STATUS_AUTORIZACAO"sv};
constexpr std::array kSituacaoElegibilidade{"SITUACAO_ELEGIBILIDADE"sv};
constexpr std::array kCancelamentoGuiaRecibo{"CANCELAMENTO_GUIA_RECIBO"sv};
constexpr std::array kReciboComunicacao{"RECIBO_COMUNICACAO"sv};
constexpr std::array kRespostaRecursoGlosa{"RESPOSTA_RECURSO_GLOSA"sv};

// In the order of the enumeration, which is also the order in which texts are matched.
constexpr std::array<TTransacaoTexts, tmRespostaRecursoGlosa + 1> kTransacoes{{
    {tmDesconhecido, {}},
    {tmMonitoramento, kMonitoramento},
    {tmMonitoramentoQualidade, kQualidade},
    {tmEnvioLoteGuias, kEnvioLoteGuias},
    {tmEnvioLoteAnexos, kEnvioAnexo},
    {tmSolicitacaoDemonstrativoRetorno, kSolicDemonstrativoRetorno},
    {tmSolicitacaoStatusProtocolo, kSolicStatusProtocolo},
    {tmSolicitacaoProcedimentos, kSolicitacaoProcedimentos},
    {tmSolicitacaoStatusAutorizacao, kSolicitaStatusAutorizacao},
    {tmVerificaElegibilidade, kVerificaElegibilidade},
    {tmCancelaGuia, kCancelaGuia},
    {tmComunicacaoBeneficiarioInternacao, kComunicacaoBeneficiario},
    {tmRecursoGlosa, kRecursoGlosa},
    {tmSolicitacaoStatusRecursoGlosa, kSolicStatusRecursoGlosa},
    {tmProtocoloRecebimentoLote, kProtocoloRecebimento},
    {tmProtocoloRecebimentoAnexo, kProtocoloRecebimentoAnexo},
    {tmProtocoloRecebimentoRecursoGlosa, kRecebimentoRecursoGlosa},
    {tmDemonstrativoRetorno, kDemonstrativos},
    {tmSituacaoProtocolo, kSituacaoProtocolo},
    {tmAutorizacaoServicos, kRespostaSolicitacao},
    {tmSituacaoAutorizacao, kSituacaoAutorizacao},
    {tmRespostaElegibilidade, kSituacaoElegibilidade},
    {tmReciboCancelamentoGuia, kCancelamentoGuiaRecibo},
    {tmReciboComunicacao, kReciboComunicacao},
    {tmRespostaRecursoGlosa, kRespostaRecursoGlosa},
}};

// TipoTransacaoTexts indexes the table by value.
constexpr bool IndexedByValue() {
  // The last enumerator, 24, fixes the table at 25 rows. A row left out would move the later ones
  // up and leave a zero-filled row at the end, whose Tipo is 0 where 24 is expected, so the check
  // fails.
  for (std::size_t i = 0; i < kTransacoes.size(); ++i) {
    if (kTransacoes[i].Tipo != static_cast<TEnumTipoTransacaoTiss>(i)) return false;
  }
  return true;
}
static_assert(IndexedByValue());

constexpr std::array kTipoGuiaNomes{"Consulta"sv, "SP/SADT"sv, "Internação"sv, "Honorários"sv,
                                    "Odontologia"sv};

// In the order of the enumerations.
constexpr std::array kTipoTransacao{
    "tmDesconhecido"sv,
    "tmMonitoramento"sv,
    "tmMonitoramentoQualidade"sv,
    "tmEnvioLoteGuias"sv,
    "tmEnvioLoteAnexos"sv,
    "tmSolicitacaoDemonstrativoRetorno"sv,
    "tmSolicitacaoStatusProtocolo"sv,
    "tmSolicitacaoProcedimentos"sv,
    "tmSolicitacaoStatusAutorizacao"sv,
    "tmVerificaElegibilidade"sv,
    "tmCancelaGuia"sv,
    "tmComunicacaoBeneficiarioInternacao"sv,
    "tmRecursoGlosa"sv,
    "tmSolicitacaoStatusRecursoGlosa"sv,
    "tmProtocoloRecebimentoLote"sv,
    "tmProtocoloRecebimentoAnexo"sv,
    "tmProtocoloRecebimentoRecursoGlosa"sv,
    "tmDemonstrativoRetorno"sv,
    "tmSituacaoProtocolo"sv,
    "tmAutorizacaoServicos"sv,
    "tmSituacaoAutorizacao"sv,
    "tmRespostaElegibilidade"sv,
    "tmReciboCancelamentoGuia"sv,
    "tmReciboComunicacao"sv,
    "tmRespostaRecursoGlosa"sv,
};
// Checks only the count, 24 + 1 = 25; two swapped names would still pass, so the order has to be
// kept by hand.
static_assert(kTipoTransacao.size() == tmRespostaRecursoGlosa + 1);

constexpr std::array kTipoArquivoNomes{"mensagem TISS"sv, "monitoramento"sv,
                                       "monitoramento de qualidade"sv};
// Compared with the separate constant, not with the last enumerator, so a new file kind needs the
// constant raised as well as a name in both lists.
static_assert(kTipoArquivoNomes.size() == kTipoArquivoTissCount);

constexpr std::array kTipoArquivo{"taMensagemTISS"sv, "taMonitoramento"sv,
                                  "taMonitoramentoQualidade"sv};
static_assert(kTipoArquivo.size() == kTipoArquivoTissCount);

constexpr std::array kTipoGuia{"tgConsulta"sv, "tgSPSADT"sv, "tgResumoInternacao"sv,
                               "tgHonorarios"sv, "tgOdonto"sv};
// tgOdonto is the last value, 4, so five identifiers are required; a kind added after it means
// this line must name the new last one.
static_assert(kTipoGuia.size() == tgOdonto + 1);

}  // namespace

std::span<const std::string_view> TipoTransacaoTexts(TEnumTipoTransacaoTiss tipo) {
  // For a number outside the table, such as 25, at throws std::out_of_range instead of reading
  // past the end. tmDesconhecido is row 0 and gives an empty span.
  return kTransacoes.at(static_cast<std::size_t>(tipo)).Texts;
}

TEnumTipoTransacaoTiss TipoTransacaoFromText(std::string_view text) {
  for (const TTransacaoTexts& transacao : kTransacoes) {
    for (const std::string_view candidate : transacao.Texts) {
      // Whole texts are compared, so PROTOCOLO_RECEBIMENTO_ANEXO passes the row of
      // PROTOCOLO_RECEBIMENTO and stops at its own. STATUS_AUTORIZACAO is found as the second text
      // of row 20.
      if (candidate == text) return transacao.Tipo;
    }
  }
  // Row 0 has no texts to match, so tmDesconhecido is returned from here and not from the loop.
  return tmDesconhecido;
}

std::string_view TipoGuiaNome(TEnumTipoGuia tipo) {
  return kTipoGuiaNomes.at(static_cast<std::size_t>(tipo));
}

std::string_view TipoArquivoNome(TEnumTipoArquivoTiss tipo) {
  return kTipoArquivoNomes.at(static_cast<std::size_t>(tipo));
}

std::string_view TipoTransacaoIdentifier(TEnumTipoTransacaoTiss tipo) {
  return kTipoTransacao.at(static_cast<std::size_t>(tipo));
}

std::string_view TipoArquivoIdentifier(TEnumTipoArquivoTiss tipo) {
  return kTipoArquivo.at(static_cast<std::size_t>(tipo));
}

std::string_view TipoGuiaIdentifier(TEnumTipoGuia tipo) {
  return kTipoGuia.at(static_cast<std::size_t>(tipo));
}

}  // namespace vexa::tiss
