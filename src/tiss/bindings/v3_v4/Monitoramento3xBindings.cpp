/*
 * Hands the quality-monitoring root to a visitor as its model interface, sharing ownership through
 * shared_from_this.
 */
#include "tiss/bindings/v3_v4/Monitoramento3xBindings.h"

#include "tiss/model/ArquivoTissVisitor.h"

namespace vexa::tiss::binding {

void TMonitoramentoQualidadeBinding::Accept(IArquivoTissVisitor& visitor) {
  visitor.Visit(std::dynamic_pointer_cast<IMonitoramentoQualidade>(shared_from_this()));
}

}  // namespace vexa::tiss::binding
