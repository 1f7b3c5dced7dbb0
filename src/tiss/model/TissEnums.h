#pragma once

#include <span>
#include <string_view>

// The enumerations of the TISS model, with the texts that stand for their values in a file and
// in the summary.
namespace vexa::tiss {

// The kind of a TISS file, told by its root element and, for files sent to ANS, by the
// transaction type of the header.
enum TEnumTipoArquivoTiss { taMensagemTISS, taMonitoramento, taMonitoramentoQualidade };
inline constexpr int kTipoArquivoTissCount = 3;

enum TEnumTipoGuia { tgConsulta, tgSPSADT, tgResumoInternacao, tgHonorarios, tgOdonto };

// The transaction type of a file's header (tipoTransacao).
enum TEnumTipoTransacaoTiss {
  tmDesconhecido,
  tmMonitoramento,
  tmMonitoramentoQualidade,
  tmEnvioLoteGuias,
  tmEnvioLoteAnexos,
  tmSolicitacaoDemonstrativoRetorno,
  tmSolicitacaoStatusProtocolo,
  tmSolicitacaoProcedimentos,
  tmSolicitacaoStatusAutorizacao,
  tmVerificaElegibilidade,
  tmCancelaGuia,
  tmComunicacaoBeneficiarioInternacao,
  tmRecursoGlosa,
  tmSolicitacaoStatusRecursoGlosa,
  tmProtocoloRecebimentoLote,
  tmProtocoloRecebimentoAnexo,
  tmProtocoloRecebimentoRecursoGlosa,
  tmDemonstrativoRetorno,
  tmSituacaoProtocolo,
  tmAutorizacaoServicos,
  tmSituacaoAutorizacao,
  tmRespostaElegibilidade,
  tmReciboCancelamentoGuia,
  tmReciboComunicacao,
  tmRespostaRecursoGlosa,
};

// The header texts of a transaction type (none for tmDesconhecido).
std::span<const std::string_view> TipoTransacaoTexts(TEnumTipoTransacaoTiss tipo);
// The transaction type of a header text, matched exactly (case and blanks count);
// tmDesconhecido for any other text.
TEnumTipoTransacaoTiss TipoTransacaoFromText(std::string_view text);

// The name of a guide kind as the summary shows it ("Consulta", "SP/SADT", ...).
std::string_view TipoGuiaNome(TEnumTipoGuia tipo);

// The name of a file kind as a message names it ("mensagem TISS", "monitoramento", ...).
std::string_view TipoArquivoNome(TEnumTipoArquivoTiss tipo);

// The identifiers of the values as the code spells them ("tmEnvioLoteGuias", "tgSPSADT"): the
// usage log and the validation history record them; no message shows them.
std::string_view TipoTransacaoIdentifier(TEnumTipoTransacaoTiss tipo);
std::string_view TipoArquivoIdentifier(TEnumTipoArquivoTiss tipo);
std::string_view TipoGuiaIdentifier(TEnumTipoGuia tipo);

}  // namespace vexa::tiss
