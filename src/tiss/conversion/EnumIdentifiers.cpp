/*
 * Turns an enumeration value into its identifier by using the value as an index into a table of
 * literals. The tables therefore have to keep the order of the enumerations, whose values must run
 * from 0 without gaps.
 */
#include "tiss/conversion/EnumIdentifiers.h"

#include <array>
#include <cstddef>

namespace vexa::tiss::conversion {
namespace {

using namespace std::string_view_literals;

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
// The 25 entries match a last value of 24. A forgotten entry fails here, but two swapped entries
// would not.
static_assert(kTipoTransacao.size() == tmRespostaRecursoGlosa + 1);

constexpr std::array kTipoArquivo{"taMensagemTISS"sv, "taMonitoramento"sv,
                                  "taMonitoramentoQualidade"sv};
static_assert(kTipoArquivo.size() == kTipoArquivoTissCount);

}  // namespace

std::string_view TipoTransacaoIdentifier(TEnumTipoTransacaoTiss tipo) {
  // A value outside the table, a negative one included once it is cast to std::size_t, makes at()
  // throw std::out_of_range.
  return kTipoTransacao.at(static_cast<std::size_t>(tipo));
}

std::string_view TipoArquivoIdentifier(TEnumTipoArquivoTiss tipo) {
  return kTipoArquivo.at(static_cast<std::size_t>(tipo));
}

}  // namespace vexa::tiss::conversion
