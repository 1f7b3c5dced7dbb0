#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "tiss/model/BindingInterfaces.h"
#include "xml/Xml.h"
#include "xml/XmlBinding.h"

// The bases from which the binding classes of every TISS version derive: detection of a file's
// kind, transaction and version, the root binding with its summary and hash, the batch-level
// operations and the totals of procedures and other expenses. Nothing is cached: every result
// is computed from the tree at the call. Reading never changes the document.
namespace vexa::tiss::binding {

// A TISS version as the factory and its callers know it without a file: its version text, the
// element prefix of its schema and, per file kind, the root binding class that New binds (each
// a class implemented by a TArquivoTissBase). Every version provides one static descriptor:
//
//   const TArquivoTissClass& TArquivoTissV3_00_00() {
//     static const TArquivoTissClass versionClass{
//         "TArquivoTissV3_00_00", "3.00.00", "ans", {TMensagemTiss, nullptr, nullptr}};
//     return versionClass;
//   }
struct TArquivoTissClass {
  std::string_view ClassName;
  std::string_view Versao;
  std::string_view Namespace;
  // Indexed by TEnumTipoArquivoTiss; nothing for a kind the version does not have.
  std::array<xml::TXmlBindingClass, kTipoArquivoTissCount> RootClasses;

  std::string_view GetNamespace() const { return Namespace; }
  std::string_view GetVersao() const { return Versao; }
  // The root binding of the document for this version: EInvalidTissFile for a root of no TISS
  // kind, ETissMessageNotImplemented for a kind the version does not have.
  IArquivoTissPtr New(const xml::IXmlPtr& xml) const;
};
// A reference to a version's descriptor (the function that returns it).
using TArquivoTissClassRef = const TArquivoTissClass& (*)();

// The base of every file root. Roots are made only by TArquivoTissClass::New, which binds the
// document element and attaches the parsed file and the version. Accept is left to each root.
class TArquivoTissBase : public xml::TXmlBinding, public virtual IArquivoTiss {
 public:
  // Detection on the document's own tree; the root is the first child element named
  // mensagemTISS, else the first named mensagemEnvioANS (by local name, any prefix).
  //
  // taMensagemTISS for mensagemTISS; for mensagemEnvioANS, by the header's tipoTransacao
  // ("MONITORAMENTO", "QUALIDADE"); EInvalidTissFile naming the document element otherwise.
  static TEnumTipoArquivoTiss GetTipoArquivoTiss(const xml::IXmlPtr& xml);
  // The header's tipoTransacao; tmDesconhecido when absent, empty or unknown.
  static TEnumTipoTransacaoTiss GetTipoTransacaoTiss(const xml::IXmlPtr& xml);
  // The header's Padrao when the element exists (even empty), else its versaoPadrao, as
  // written; ETissVersionNotFound when that gives no text.
  static std::string GetVersaoTissDetectada(const xml::IXmlPtr& xml);

  const xml::IXmlPtr& Xml() const override { return FXml; }
  TEnumTipoArquivoTiss TipoArquivo() override { return GetTipoArquivoTiss(FXml); }
  TEnumTipoTransacaoTiss TipoTransacao() override { return GetTipoTransacaoTiss(FXml); }
  TInformationGroupList Informations() override;
  std::string Versao() const override;
  // The hash of the epilogue of whichever root interface this object supports.
  xml::Node<std::string> Hash() override;

  const TArquivoTissClass& VersionClass() const { return *FClass; }

 private:
  friend struct TArquivoTissClass;

  xml::IXmlPtr FXml;
  const TArquivoTissClass* FClass = nullptr;
};

class TLoteGuiasBase : public xml::TXmlBinding, public virtual ILoteGuias {
 public:
  void Accept(IArquivoTissVisitor& visitor) override;
  TEnumTipoGuia TipoGuia() override;
  TGuiaTissList Guias() override;
  int QtdGuias() override;
  IGuiaTissPtr GuiaTissByPosition(int64_t line, int64_t linePos) override;
  double ValorTotal() override;
};

// Accept calls the overload of the first guide interface the object supports.
class TGuiaTissBase : public xml::TXmlBinding, public virtual IGuiaTiss {
 public:
  void Accept(IArquivoTissVisitor& visitor) override;
};

class TProcedimentosExecutadosBase : public xml::TXmlBinding,
                                     public virtual IProcedimentosExecutados {
 public:
  IProcedimentoPtr GetProcedimento(int index) override;
  int Count() override;
  // Procedures without a valorTotal element are skipped; a text that does not convert
  // counts 0.
  double TotalProcedimentos() override;
};

class TOutrasDespesasBase : public xml::TXmlBinding, public virtual IOutrasDespesas {
 public:
  IDespesaPtr GetDespesa(int index) override;
  int Count() override;
  double TotalDiarias() override;
  double TotalTaxasAlugueis() override;
  double TotalMateriais() override;
  double TotalMedicamentos() override;
  double TotalOPME() override;
  double TotalGasesMedicinais() override;

  // The total of the expenses whose code equals code exactly (no trimming), rounded to cents;
  // expenses without a valorTotal element are skipped.
  double TotalPorCodigoDespesa(std::string_view code);
};

}  // namespace vexa::tiss::binding
