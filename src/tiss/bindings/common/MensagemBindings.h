/*
 * Turns calls on the model's message interfaces into lookups by getter name; the classes add no
 * fields and name no XML element. A caller starts at the root, takes the header, one of the two
 * message directions or the epilogue, and can walk down through the batch to the typed lists of
 * guides. When a declaration serves no element, the result depends on the helper used: Child
 * throws EBindingException, Value gives a null value and List gives an empty list.
 */
#pragma once

#include <string>

#include "tiss/bindings/common/ModelGetters.h"
#include "tiss/model/TissBindingBase.h"
#include "xml/XmlBinding.h"

// The implementations of a message's interfaces above the guides (root, header, batch), shared
// by every TISS version; each version's declarations say which element serves each getter.
namespace vexa::tiss::binding {

class TMensagemTissBinding : public TArquivoTissBase, public virtual IMensagemTiss {
 public:
  void Accept(IArquivoTissVisitor& visitor) override;
  ICabecalhoMensagemTissPtr Cabecalho() override {
    return Child<ICabecalhoMensagemTiss>(*this, "Cabecalho");
  }
  // Both directions have a getter, whichever one the file carries. If a version declares no
  // element for a direction, its getter throws instead of returning null.
  IOperadoraParaPrestadorPtr OperadoraParaPrestador() override {
    return Child<IOperadoraParaPrestador>(*this, "OperadoraParaPrestador");
  }
  IPrestadorParaOperadoraPtr PrestadorParaOperadora() override {
    return Child<IPrestadorParaOperadora>(*this, "PrestadorParaOperadora");
  }
  IEpilogoPtr Epilogo() override { return Child<IEpilogo>(*this, "Epilogo"); }
};

class TCabecalhoMensagemTissBinding : public xml::TXmlBinding,
                                      public virtual ICabecalhoMensagemTiss {
 public:
  IIdentificacaoTransacaoPtr IdentificacaoTransacao() override {
    return Child<IIdentificacaoTransacao>(*this, "IdentificacaoTransacao");
  }
  // Origem and Destino share one interface, so the getter name alone tells the roles apart. It
  // also forms the prefix when a value is kept in the header: RegistroANS of the sender would be
  // looked up there as "Origem.RegistroANS".
  IIdentificacaoPrestadorOuOperadoraPtr Origem() override {
    return Child<IIdentificacaoPrestadorOuOperadora>(*this, "Origem");
  }
  IIdentificacaoPrestadorOuOperadoraPtr Destino() override {
    return Child<IIdentificacaoPrestadorOuOperadora>(*this, "Destino");
  }
  xml::Node<std::string> Versao() override { return Value<std::string>(*this, "Versao"); }
};

// Date and time are read as text here, while the monitoring header reads its registration date as
// a TDate.
class TIdentificacaoTransacaoBinding : public xml::TXmlBinding,
                                       public virtual IIdentificacaoTransacao {
 public:
  xml::Node<std::string> TipoTransacao() override {
    return Value<std::string>(*this, "TipoTransacao");
  }
  xml::Node<std::string> SequencialTransacao() override {
    return Value<std::string>(*this, "SequencialTransacao");
  }
  xml::Node<std::string> DataRegistroTransacao() override {
    return Value<std::string>(*this, "DataRegistroTransacao");
  }
  xml::Node<std::string> HoraRegistroTransacao() override {
    return Value<std::string>(*this, "HoraRegistroTransacao");
  }
};

class TIdentificacaoPrestadorOuOperadoraBinding
    : public xml::TXmlBinding,
      public virtual IIdentificacaoPrestadorOuOperadora {
 public:
  IIdentificacaoPrestadorPtr IdentificacaoPrestador() override {
    return Child<IIdentificacaoPrestador>(*this, "IdentificacaoPrestador");
  }
  xml::Node<std::string> RegistroANS() override { return Value<std::string>(*this, "RegistroANS"); }
};

// A getter that the declaration leaves out gives a null value and does not throw, so a caller can
// try the three identifiers in turn. As text they keep their leading zeros.
class TIdentificacaoPrestadorBinding : public xml::TXmlBinding,
                                       public virtual IIdentificacaoPrestador {
 public:
  xml::Node<std::string> CNPJ() override { return Value<std::string>(*this, "CNPJ"); }
  xml::Node<std::string> CPF() override { return Value<std::string>(*this, "CPF"); }
  xml::Node<std::string> CodigoPrestadorNaOperadora() override {
    return Value<std::string>(*this, "CodigoPrestadorNaOperadora");
  }
};

class TPrestadorParaOperadoraBinding : public xml::TXmlBinding,
                                       public virtual IPrestadorParaOperadora {
 public:
  ILoteGuiasPtr LoteGuias() override { return Child<ILoteGuias>(*this, "LoteGuias"); }
};

class TOperadoraParaPrestadorBinding : public xml::TXmlBinding,
                                       public virtual IOperadoraParaPrestador {};

class TLoteGuiasBinding : public TLoteGuiasBase {
 public:
  xml::Node<std::string> NumeroLote() override { return Value<std::string>(*this, "NumeroLote"); }
  IGuiasTissPtr GuiasTiss() override { return Child<IGuiasTiss>(*this, "GuiasTiss"); }
};

// A kind of guide that a version does not declare gives an empty list, so a caller can go through
// the lists without testing the version.
class TGuiasTissBinding : public xml::TXmlBinding, public virtual IGuiasTiss {
 public:
  TComplexListPtr<IGuiaConsulta> GuiasConsulta() override {
    return List<IGuiaConsulta>(*this, "GuiasConsulta");
  }
  TComplexListPtr<IGuiaSpSadt> GuiasSpSadt() override {
    return List<IGuiaSpSadt>(*this, "GuiasSpSadt");
  }
  TComplexListPtr<IGuiaResumoInternacao> GuiasResumoInternacao() override {
    return List<IGuiaResumoInternacao>(*this, "GuiasResumoInternacao");
  }
  TComplexListPtr<IGuiaHonorarios> GuiasHonorarios() override {
    return List<IGuiaHonorarios>(*this, "GuiasHonorarios");
  }
  TComplexListPtr<IGuiaOdonto> GuiasOdonto() override {
    return List<IGuiaOdonto>(*this, "GuiasOdonto");
  }
};

class TEpilogoBinding : public xml::TXmlBinding, public virtual IEpilogo {
 public:
  xml::Node<std::string> Hash() override { return Value<std::string>(*this, "Hash"); }
};

}  // namespace vexa::tiss::binding
