#pragma once

#include "tiss/bindings/common/ModelGetters.h"
#include "tiss/model/TissBindingBase.h"

// The root of a quality-monitoring file (TISS 3.03.00 to 3.03.03). The records of a monitoring
// file are read by the implementations shared with the monitoring versions
// (common/MonitoramentoBindings.h).
namespace vexa::tiss::binding {

// Only the epilogue is read: the header goes through the header readers, and the message part,
// sent by ANS to the operator, has no model interface.
class TMonitoramentoQualidadeBinding : public TArquivoTissBase,
                                       public virtual IMonitoramentoQualidade {
 public:
  void Accept(IArquivoTissVisitor& visitor) override;
  IEpilogoPtr Epilogo() override { return Child<IEpilogo>(*this, "Epilogo"); }
};

}  // namespace vexa::tiss::binding
