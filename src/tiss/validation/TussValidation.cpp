/*
 * Decides whether a code is valid at a reference date and words the result in Portuguese. The
 * public calls go through Validate, which runs the virtual LookUp once and keeps its result;
 * LookUp also leaves the dates or the group that the messages quote. One LookUp weighs a term's
 * start against its inactivation, the other walks the periods of table 64 in order of start.
 */
#include "tiss/validation/TussValidation.h"

#include <fmt/format.h>

#include "tiss/validation/TussDates.h"
#include "tiss/validation/ValidationExceptions.h"

namespace vexa::tiss::validation {

TTussLookup::TTussLookup(TTussRepository& AManager, xml::TDate ADataReferencia, std::string ATabela,
                         std::string ACodigo)
    : FManager(AManager),
      FDataReferencia(ADataReferencia),
      FTabela(std::move(ATabela)),
      FCodigo(std::move(ACodigo)) {}

void TTussLookup::Validate() {
  if (FValidated) return;
  // The flag is set after LookUp returns, so an exception leaves the object unevaluated and the
  // next call runs the queries again.
  FValidationReturn = LookUp();
  FValidated = true;
  FIsValid = FValidationReturn == TValidationReturn::vrValido;
}

TValidationReturn TTussLookup::ValidationReturn() {
  Validate();
  return FValidationReturn;
}

bool TTussLookup::IsValid() {
  Validate();
  return FIsValid;
}

std::string TTussLookup::ValidationMessage() {
  // This must come before any text is formatted, because LookUp fills the dates and the group used
  // below.
  Validate();
  switch (FValidationReturn) {
    case TValidationReturn::vrValido:
      return {};
    case TValidationReturn::vrInativado:
      return fmt::format("O termo de código {} da tabela {} da TUSS foi inativado em {}.", FCodigo,
                         FTabela, DateToBrazilianText(FDataInativacao));
    case TValidationReturn::vrNaoEncontrado:
      return fmt::format(
          "O termo de código {} da tabela {} da TUSS não foi localizado no componente de "
          "representação de conceitos em saúde do padrão TISS.",
          FCodigo, FTabela);
    case TValidationReturn::vrVigenciaNaoIniciada:
      return fmt::format(
          "O termo de código {} da tabela {} da TUSS entrará em vigência somente em {}.", FCodigo,
          FTabela, DateToBrazilianText(FDataInicioVigencia));
    case TValidationReturn::vrEnvioConsolidado:
      return fmt::format(
          "O termo de código {} da tabela {} da TUSS deverá ser enviado de forma consolidada, "
          "através do código de grupo {} (de acordo com a tabela de domínio nº 64).",
          FCodigo, FTabela, FGrupoConsolidado);
  }
  return {};
}

TTussValidation::TTussValidation(TTussRepository& AManager, xml::TDate ADataReferencia,
                                 std::string ATabela, std::string ACodigo)
    : TTussLookup(AManager, ADataReferencia, std::move(ATabela), std::move(ACodigo)) {}

TValidationReturn TTussValidation::LookUp() {
  const TTussTermTable* table = FindTussTermTable(FTabela);
  if (table == nullptr) throw EValidationException::TabelaSemEntidade(FTabela);

  bool valid = false;
  bool notStarted = false;
  bool inactivated = false;
  // Both queries run whatever the first one finds, since a term may stand in its own table, among
  // the inactivated ones, in both or in neither.
  if (auto inicio = FManager.DataInicioVigencia(*table, FCodigo)) {
    FDataInicioVigencia = *inicio;
    if (*inicio > FDataReferencia) {
      notStarted = true;
    } else {
      valid = true;
    }
  }
  // An inactivation counts from the day after its date.
  if (auto inativacao = FManager.DataInativacao(FTabela, FCodigo)) {
    FDataInativacao = *inativacao;
    // A term inactivated on 10 March is valid on 10 March and inactivated on 11 March. An
    // inactivation still ahead makes the term valid even when its own table lacks it or gives a
    // later start.
    if (*inativacao >= FDataReferencia) {
      valid = true;
    } else {
      inactivated = true;
    }
  }

  // For a reference date in 2022 and an inactivation on 2020-12-31, a start on 2021-06-01 gives
  // vrValido and a start on 2019-01-01 gives vrInativado. Equal dates count as inactivated.
  if (valid && inactivated) {
    // In force in its table and inactivated before the reference date: an inactivation before
    // the current start means the term was brought back.
    return FDataInativacao >= FDataInicioVigencia ? TValidationReturn::vrInativado
                                                  : TValidationReturn::vrValido;
  }
  if (valid) return TValidationReturn::vrValido;
  // Tested before notStarted: a term inactivated in the past that starts again after the reference
  // date is reported as inactivated, not as still to begin.
  if (inactivated) return TValidationReturn::vrInativado;
  if (notStarted) return TValidationReturn::vrVigenciaNaoIniciada;
  return TValidationReturn::vrNaoEncontrado;
}

TTuss64Validation::TTuss64Validation(TTussRepository& AManager, xml::TDate ADataReferencia,
                                     std::string ATabela, std::string ACodigo)
    : TTussLookup(AManager, ADataReferencia, std::move(ATabela), std::move(ACodigo)) {}

TValidationReturn TTuss64Validation::LookUp() {
  const auto& periodos = FManager.Periodos64(FTabela, FCodigo);
  if (periodos.empty()) return TValidationReturn::vrNaoEncontrado;

  for (std::size_t i = 0; i < periodos.size(); ++i) {
    const auto& periodo = periodos[i];
    // An open period ends the day before the next one starts.
    std::optional<xml::TDate> fim = periodo.DataFimVigencia;
    // An end given in the row is kept as it is; only a missing one is derived. A next start on 1
    // July makes the end 30 June, and the last period stays open.
    if (!fim && i + 1 < periodos.size()) fim = PreviousDay(periodos[i + 1].DataInicioVigencia);

    // No earlier period covered the reference date, and later ones start no sooner, so the search
    // can stop. A date in a gap between two periods therefore reports the next start, not the
    // inactivation before it.
    if (periodo.DataInicioVigencia > FDataReferencia) {
      FDataInicioVigencia = periodo.DataInicioVigencia;
      return TValidationReturn::vrVigenciaNaoIniciada;
    }
    if (!fim || *fim >= FDataReferencia) {
      // A null group and an empty one mean the same here: the term is sent individually and is
      // valid.
      FGrupoConsolidado = periodo.Grupo.value_or("");
      return FGrupoConsolidado.empty() ? TValidationReturn::vrValido
                                       : TValidationReturn::vrEnvioConsolidado;
    }
    FDataInativacao = *fim;  // ended before the reference date; a later period may still apply
  }
  // Reached when every period ended before the reference date; FDataInativacao then holds the end
  // of the last one examined.
  return TValidationReturn::vrInativado;
}

}  // namespace vexa::tiss::validation
