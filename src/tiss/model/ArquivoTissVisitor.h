#pragma once

#include "tiss/model/ModelInterfacesFwd.h"

namespace vexa::tiss::binding {

// Double dispatch over the parts of a TISS file: a file, a batch and every guide call, from
// Accept, the overload of their own kind with themselves. Visiting the children is the
// visitor's business. The validation rules implement it.
class IArquivoTissVisitor {
 public:
  virtual ~IArquivoTissVisitor() = default;
  virtual void Visit(const IMensagemTissPtr& mensagem) = 0;
  virtual void Visit(const ILoteGuiasPtr& loteGuias) = 0;
  virtual void Visit(const IGuiaConsultaPtr& guia) = 0;
  virtual void Visit(const IGuiaSpSadtPtr& guia) = 0;
  virtual void Visit(const IGuiaResumoInternacaoPtr& guia) = 0;
  virtual void Visit(const IGuiaHonorariosPtr& guia) = 0;
  virtual void Visit(const IGuiaOdontoPtr& guia) = 0;
  virtual void Visit(const IMonitoramentoPtr& monitoramento) = 0;
  virtual void Visit(const IMonitoramentoQualidadePtr& monitoramento) = 0;
  virtual void Visit(const IGuiaMonitoramentoPtr& guia) = 0;
};

}  // namespace vexa::tiss::binding
