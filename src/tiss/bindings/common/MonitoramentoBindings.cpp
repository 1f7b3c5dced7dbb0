/*
 * Passes a monitoring file, or a single guide, to a visitor under its own interface; neither
 * Accept goes on to child bindings.
 */
#include "tiss/bindings/common/MonitoramentoBindings.h"

namespace vexa::tiss::binding {

void TMonitoramentoBinding::Accept(IArquivoTissVisitor& visitor) {
  visitor.Visit(std::dynamic_pointer_cast<IMonitoramento>(shared_from_this()));
}

void TGuiaMonitoramentoBinding::Accept(IArquivoTissVisitor& visitor) {
  visitor.Visit(std::dynamic_pointer_cast<IGuiaMonitoramento>(shared_from_this()));
}

}  // namespace vexa::tiss::binding
