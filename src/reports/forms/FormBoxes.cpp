/*
 * Copies values from the guide's binding interfaces into a page record, under the field names that
 * Campo and CampoSeq build from box numbers. Two functions write to fixed boxes; the other two
 * fill one table row in consecutive boxes counted from `primeira`, so that forms numbering the
 * same group differently share one order. The functions set only their own keys and clear none, so
 * a form can call them one after another on the same record.
 */
#include "reports/forms/FormBoxes.h"

#include "reports/forms/FormValues.h"

namespace vexa::reports::forms {

using namespace tiss::binding;

void PreencherIdentificacaoGuia(IGuiaCabecalho& cabecalho, IDadosAutorizacao& autorizacao,
                                TFormRecord& dto) {
  // Box 3 gets no entry here, so the caller may set it before or after this call.
  dto[Campo(1)] = Texto(cabecalho.RegistroAns());
  dto[Campo(2)] = Texto(cabecalho.NumeroGuiaPrestador());
  dto[Campo(4)] = Data(autorizacao.DataAutorizacao());
  dto[Campo(5)] = Texto(autorizacao.Senha());
  dto[Campo(6)] = Data(autorizacao.DataValidadeSenha());
  dto[Campo(7)] = Texto(autorizacao.NumeroGuiaOperadora());
}

// Without an entry for box 9 the form still prints that box's frame and title.
void PreencherBeneficiario(IDadosBeneficiario& beneficiario, TFormRecord& dto) {
  dto[Campo(8)] = Texto(beneficiario.NumeroCarteira());
  dto[Campo(10)] = Texto(beneficiario.NomeBeneficiario());
  dto[Campo(11)] = Texto(beneficiario.NumeroCNS());
  dto[Campo(12)] = Texto(beneficiario.AtendimentoRN());
}

// The boxes must be consecutive on the form: with `primeira` 36 the date goes to box 36 and the
// total value to box 47. `linha` picks the row and `numero` only its label, so row 1 can be
// labelled as procedure 6.
void PreencherProcedimentoExecutado(IProcedimento& procedimento, int primeira, int linha,
                                    int numero, int digitosRotulo, TFormRecord& dto) {
  const auto identificacao = procedimento.Procedimento();
  const THorario horario = Horario(procedimento.HoraInicial(), procedimento.HoraFinal());
  dto[CampoSeq(primeira, linha, digitosRotulo)] = RotuloLinha(numero);
  dto[Campo(primeira, linha)] = Data(procedimento.DataExecucao());
  dto[Campo(primeira + 1, linha)] = horario.Inicial;
  dto[Campo(primeira + 2, linha)] = horario.Final;
  dto[Campo(primeira + 3, linha)] = Texto(identificacao->CodigoTabela());
  dto[Campo(primeira + 4, linha)] = Texto(identificacao->CodigoProcedimento());
  dto[Campo(primeira + 5, linha)] = Texto(identificacao->DescricaoProcedimento());
  dto[Campo(primeira + 6, linha)] = Quantidade(procedimento.QuantidadeExecutada());
  dto[Campo(primeira + 7, linha)] = Texto(procedimento.ViaAcesso());
  dto[Campo(primeira + 8, linha)] = Texto(procedimento.TecnicaUtilizada());
  dto[Campo(primeira + 9, linha)] = ValorSePresente(procedimento.ReducaoAcrescimo());
  dto[Campo(primeira + 10, linha)] = ValorSePresente(procedimento.ValorUnitario());
  dto[Campo(primeira + 11, linha)] = ValorSePresente(procedimento.ValorTotal());
}

// `sequencia` does not depend on `linha`, so several rows can repeat one procedure's number.
void PreencherMembroEquipe(IEquipe& membro, int primeira, int linha, int sequencia,
                           TFormRecord& dto) {
  dto[Campo(primeira, linha)] = Sequencia(sequencia);
  dto[Campo(primeira + 1, linha)] = Texto(membro.GrauParticipacao());
  dto[Campo(primeira + 2, linha)] = CodigoProfissional(membro);
  dto[Campo(primeira + 3, linha)] = Texto(membro.NomeProfissional());
  dto[Campo(primeira + 4, linha)] = Texto(membro.Conselho());
  dto[Campo(primeira + 5, linha)] = Texto(membro.NumeroConselho());
  dto[Campo(primeira + 6, linha)] = Texto(membro.UF());
  dto[Campo(primeira + 7, linha)] = Texto(membro.CBOS());
}

}  // namespace vexa::reports::forms
