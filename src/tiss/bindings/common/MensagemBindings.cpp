/*
 * Lets a visitor receive a message as IMensagemTiss, provided a shared_ptr already owns it.
 */
#include "tiss/bindings/common/MensagemBindings.h"

namespace vexa::tiss::binding {

void TMensagemTissBinding::Accept(IArquivoTissVisitor& visitor) {
  visitor.Visit(std::dynamic_pointer_cast<IMensagemTiss>(shared_from_this()));
}

}  // namespace vexa::tiss::binding
