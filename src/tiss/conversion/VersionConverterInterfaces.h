#pragma once

#include <memory>
#include <string>

#include "tiss/model/BindingInterfaces.h"
#include "tiss/model/TissEnums.h"

namespace vexa::tiss::conversion {

// One step of the converter chain: it converts files of one transaction kind from its own
// version to the next version up and, where the chain allows it, to the previous one down.
class IVersionConverter {
 public:
  virtual ~IVersionConverter() = default;
  virtual TEnumTipoTransacaoTiss TipoTransacao() const = 0;
  // The version the step converts from ("3.02.00").
  virtual std::string Version() const = 0;
  // The version Up produces, or empty when the step converts nothing upward.
  virtual std::string NextVersion() const = 0;
  // The version Down produces, or empty when the step converts nothing downward.
  virtual std::string PreviousVersion() const = 0;
  // The text of source converted to NextVersion; empty when NextVersion is.
  virtual std::string Up(const binding::IArquivoTissPtr& source) = 0;
  // The text of source converted to PreviousVersion; empty when PreviousVersion is.
  virtual std::string Down(const binding::IArquivoTissPtr& source) = 0;
};
using IVersionConverterPtr = std::shared_ptr<IVersionConverter>;

}  // namespace vexa::tiss::conversion
