#pragma once

#include <string>

#include "tiss/model/ModelInterfacesFwd.h"
#include "tiss/model/TissEnums.h"
#include "xml/XmlMessage.h"

namespace zelvano {

// The usage events of a document's commands and the record of its validations. Every operation
// does nothing until the program's services fill it.
class IDocumentLog {
 public:
  virtual ~IDocumentLog() = default;

  // A fix applied, the text formatted.
  virtual void LogSolverAction(const vexa::xml::ISolver& /*solver*/) {}
  virtual void LogFormatarXML(bool /*onFileOpen*/) {}
  // A guide edited, one guide deleted, the deletion of a number of guides.
  virtual void LogEditarGuiaTiss(vexa::tiss::TEnumTipoGuia /*tipoGuia*/,
                                 const std::string& /*numeroGuia*/, const std::string& /*versao*/) {
  }
  virtual void LogExcluirGuiaTiss(vexa::tiss::TEnumTipoGuia /*tipoGuia*/,
                                  const std::string& /*numeroGuia*/,
                                  const std::string& /*versao*/) {}
  virtual void LogExcluirGuiasTiss(int /*qtdGuias*/, const std::string& /*versao*/) {}
  // A conversion done, or none offered for the file's version and transaction kind.
  virtual void LogConverterVersao(vexa::tiss::TEnumTipoTransacaoTiss /*tipoTransacao*/,
                                  const std::string& /*fromVersion*/,
                                  const std::string& /*toVersion*/) {}
  virtual void LogConversaoNaoSuportada(vexa::tiss::TEnumTipoTransacaoTiss /*tipoTransacao*/,
                                        const std::string& /*fromVersion*/) {}

  // A validation bound a TISS file.
  virtual void RecordValidation(const vexa::tiss::binding::IArquivoTissPtr& /*arquivoTiss*/,
                                const std::string& /*fileName*/, unsigned /*elapsedMs*/) {}

  // A report previewed, printed or exported (reportName: the report's Name).
  virtual void LogReportVisualizar(const std::string& /*reportName*/) {}
  virtual void LogReportImprimir(const std::string& /*reportName*/) {}
  virtual void LogReportExportarParaPDF(const std::string& /*reportName*/) {}
  virtual void LogReportExportarParaExcel(const std::string& /*reportName*/) {}
};

}  // namespace zelvano
