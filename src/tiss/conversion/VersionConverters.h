#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tiss/conversion/TissConverterEnvioLoteGuias.h"
#include "tiss/conversion/VersionConverterInterfaces.h"
#include "tiss/model/BindingInterfaces.h"
#include "tiss/model/TissEnums.h"

// The converter chain of guide batches between the TISS versions 3.02.00 and 4.01.00: upward to
// any later version, downward within 3.02.00 to 3.03.03, 3.04.00 to 3.05.00 and 4.00.00 to
// 4.01.00. The chain neither recomputes the hash nor validates; the caller does both on the
// result.
namespace vexa::tiss::conversion {

// A conversion that the chain does not offer. Not a TISS exception: it reaches the caller as an
// ordinary error.
class EConversionNotSupported : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  // The messages, each naming the versions from and to.
  static EConversionNotSupported TipoTransacao(TEnumTipoTransacaoTiss tipo, std::string_view from,
                                               std::string_view to);
  static EConversionNotSupported TipoArquivo(TEnumTipoArquivoTiss tipo, std::string_view from,
                                             std::string_view to);
  static EConversionNotSupported Versao(std::string_view from, std::string_view to);
};

// Called after each step with a version text and the step's result, bound afresh. A change it
// makes to the file reaches the result only when a further step follows.
using TOnConverter =
    std::function<void(const std::string& versao, const binding::IArquivoTissPtr& arquivoTiss)>;

class TVersionConverter {
 public:
  // The thirteen steps, 3.02.00 first.
  TVersionConverter();

  const std::vector<IVersionConverterPtr>& Converters() const { return FConverters; }
  void SetOnConverter(TOnConverter onConverter) { FOnConverter = std::move(onConverter); }

  // The versions reachable from fromVersion in each direction, nearest first; none for a
  // version or transaction kind that no step converts.
  std::vector<std::string> NextVersions(std::string_view fromVersion,
                                        TEnumTipoTransacaoTiss tipoTransacao) const;
  std::vector<std::string> PreviousVersions(std::string_view fromVersion,
                                            TEnumTipoTransacaoTiss tipoTransacao) const;

  // The text of source converted step by step to targetVersion: the text of the last step.
  // OnConverter gets, after each step, the version the step converted from (upward) or
  // targetVersion (downward). A target outside NextVersions (PreviousVersions) of the source
  // raises EConversionNotSupported before any step runs; errors of a step propagate and no
  // text is returned.
  std::string ConvertUp(const binding::IArquivoTissPtr& source, std::string_view targetVersion);
  std::string ConvertDown(const binding::IArquivoTissPtr& source, std::string_view targetVersion);

 private:
  enum class TDirection { Up, Down };

  IVersionConverterPtr GetConverter(TEnumTipoTransacaoTiss tipoTransacao,
                                    std::string_view version) const;
  std::vector<std::string> Reachable(std::string_view fromVersion,
                                     TEnumTipoTransacaoTiss tipoTransacao,
                                     TDirection direction) const;
  std::string Convert(const binding::IArquivoTissPtr& source, std::string_view targetVersion,
                      TDirection direction);

  std::vector<IVersionConverterPtr> FConverters;
  TOnConverter FOnConverter;
};

}  // namespace vexa::tiss::conversion
