#pragma once

#include "tiss/model/ArquivoTissVisitor.h"
#include "tiss/model/BindingInterfaces.h"

namespace vexa::tiss::conversion {

// A visitor that does nothing: an edit overrides the guide kinds it changes (and brings the
// other overloads in with `using TGuiaVisitor::Visit`).
class TGuiaVisitor : public binding::IArquivoTissVisitor {
 public:
  void Visit(const binding::IMensagemTissPtr&) override {}
  void Visit(const binding::ILoteGuiasPtr&) override {}
  void Visit(const binding::IGuiaConsultaPtr&) override {}
  void Visit(const binding::IGuiaSpSadtPtr&) override {}
  void Visit(const binding::IGuiaResumoInternacaoPtr&) override {}
  void Visit(const binding::IGuiaHonorariosPtr&) override {}
  void Visit(const binding::IGuiaOdontoPtr&) override {}
  void Visit(const binding::IMonitoramentoPtr&) override {}
  void Visit(const binding::IMonitoramentoQualidadePtr&) override {}
  void Visit(const binding::IGuiaMonitoramentoPtr&) override {}
};

// Hands every guide of the message's batch, in the order of ILoteGuias::Guias, to the visitor.
// A message without batch or guides visits nothing (and reading creates nothing).
void VisitGuias(binding::IMensagemTiss& mensagem, binding::IArquivoTissVisitor& visitor);

// Takes the value's element out of the tree when the document has it.
void RemoveElement(const xml::Node<std::string>& value);

}  // namespace vexa::tiss::conversion
