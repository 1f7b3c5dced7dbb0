/*
 * Presents a monitoring file as a tree of typed getters: the file leads to its header, the
 * operator's data and the epilogue, the operator's data to guides, and a guide to its provider,
 * beneficiary, values, diagnoses and procedures. Getters may be called in any order, as the one
 * field these classes add is the placeholder slot in the beneficiary's identification. A value or
 * list that a version leaves out comes back null or empty, while Child throws for a missing
 * complex element. Getter names must equal those in the declarations character for character,
 * since the compiler cannot compare them.
 */
#pragma once

#include <string>

#include "tiss/bindings/common/ModelGetters.h"
#include "tiss/model/TissBindingBase.h"
#include "xml/XmlBinding.h"

// The implementations of the interfaces of a monitoring file sent to ANS, one per interface,
// shared by every version that has monitoring files: each getter asks the version's
// declaration for the element that serves it (ModelGetters.h). The epilogue and the tooth
// region are served by the message's implementations (TEpilogoBinding, TDenteRegiaoBinding).
namespace vexa::tiss::binding {

class TMonitoramentoBinding : public TArquivoTissBase, public virtual IMonitoramento {
 public:
  void Accept(IArquivoTissVisitor& visitor) override;
  ICabecalhoMonitoramentoPtr Cabecalho() override {
    return Child<ICabecalhoMonitoramento>(*this, "Cabecalho");
  }
  // Declared inside the file's Mensagem element, a level that the model does not have.
  IOperadoraParaAnsPtr OperadoraParaAns() override {
    // In the shared declaration no element at the top level has this getter name. FindDeclared
    // therefore comes to the inline group at index 1, between header and epilogue, opens its
    // binding and finds the element at index 0 of the group's declaration. The child is then taken
    // from the group's binding and not from this one.
    return Child<IOperadoraParaAns>(*this, "OperadoraParaAns");
  }
  IEpilogoPtr Epilogo() override { return Child<IEpilogo>(*this, "Epilogo"); }
};

class TCabecalhoMonitoramentoBinding : public xml::TXmlBinding,
                                       public virtual ICabecalhoMonitoramento {
 public:
  IIdentificacaoTransacaoMonitoramentoPtr IdentificacaoTransacao() override {
    return Child<IIdentificacaoTransacaoMonitoramento>(*this, "IdentificacaoTransacao");
  }
  // The operator's ANS number stands directly in this header, with no sender or receiver element
  // around it as in the header of a message.
  xml::Node<std::string> RegistroANS() override { return Value<std::string>(*this, "RegistroANS"); }
  xml::Node<std::string> Versao() override { return Value<std::string>(*this, "Versao"); }
};

// NumeroLote belongs to the transaction's identification here, while in a message it belongs to
// the batch of guides.
class TIdentificacaoTransacaoMonitoramentoBinding
    : public xml::TXmlBinding,
      public virtual IIdentificacaoTransacaoMonitoramento {
 public:
  xml::Node<std::string> TipoTransacao() override {
    return Value<std::string>(*this, "TipoTransacao");
  }
  xml::Node<std::string> NumeroLote() override { return Value<std::string>(*this, "NumeroLote"); }
  xml::Node<std::string> CompetenciaLote() override {
    return Value<std::string>(*this, "CompetenciaLote");
  }
  // Typed as TDate, unlike the getter of the same name in a message, which gives text; code that
  // handles both kinds of file has to treat them apart. The hour is text in both.
  xml::Node<xml::TDate> DataRegistroTransacao() override {
    return Value<xml::TDate>(*this, "DataRegistroTransacao");
  }
  xml::Node<std::string> HoraRegistroTransacao() override {
    return Value<std::string>(*this, "HoraRegistroTransacao");
  }
};

// The shared declaration makes the two elements a choice: a file carries SemMovimentoIncluso or
// guides, not both. A caller must therefore be ready for a valid file without guides.
class TOperadoraParaAnsBinding : public xml::TXmlBinding, public virtual IOperadoraParaAns {
 public:
  xml::Node<std::string> SemMovimentoIncluso() override {
    return Value<std::string>(*this, "SemMovimentoIncluso");
  }
  TComplexListPtr<IGuiaMonitoramento> GuiasMonitoramento() override {
    return List<IGuiaMonitoramento>(*this, "GuiasMonitoramento");
  }
};

// ---- the guide ----

class TGuiaMonitoramentoBinding : public xml::TXmlBinding, public virtual IGuiaMonitoramento {
 public:
  // The Accept of the file does not call this one. A caller that wants the guides visited goes
  // through GuiasMonitoramento and calls Accept on the items.
  void Accept(IArquivoTissVisitor& visitor) override;
  xml::Node<std::string> TipoRegistro() override {
    return Value<std::string>(*this, "TipoRegistro");
  }
  xml::Node<std::string> VersaoTissPrestador() override {
    return Value<std::string>(*this, "VersaoTissPrestador");
  }
  // The FormaEnvio patch replaces the element of this getter with its own. Under the shared
  // declarations one of the two getters, IndicadorEnvioPapel or FormaEnvio, thus gives a null
  // value named after itself, and a caller may have to look at both.
  xml::Node<std::string> IndicadorEnvioPapel() override {
    return Value<std::string>(*this, "IndicadorEnvioPapel");
  }
  xml::Node<std::string> FormaEnvio() override { return Value<std::string>(*this, "FormaEnvio"); }
  // This child, Beneficiario and ValoresGuia must have an element in the declaration, or Child
  // throws; the plain values around them may be left out.
  IContratadoExecutanteMonitoramentoPtr ContratadoExecutante() override {
    return Child<IContratadoExecutanteMonitoramento>(*this, "ContratadoExecutante");
  }
  // Has an element once the OperadoraIntermediaria patch has been applied to the guide's content,
  // and gives a null value without it.
  xml::Node<std::string> RegistroAnsOperadoraIntermediaria() override {
    return Value<std::string>(*this, "RegistroAnsOperadoraIntermediaria");
  }
  // Its shared patch places the element right after that of RegistroAnsOperadoraIntermediaria, so
  // a guide built with these patches has this value only together with that one.
  xml::Node<std::string> TipoAtendimentoOperadoraIntermediaria() override {
    return Value<std::string>(*this, "TipoAtendimentoOperadoraIntermediaria");
  }
  IDadosBeneficiarioMonitoramentoPtr Beneficiario() override {
    return Child<IDadosBeneficiarioMonitoramento>(*this, "Beneficiario");
  }
  xml::Node<std::string> TipoEventoAtencao() override {
    return Value<std::string>(*this, "TipoEventoAtencao");
  }
  xml::Node<std::string> OrigemEventoAtencao() override {
    return Value<std::string>(*this, "OrigemEventoAtencao");
  }
  xml::Node<std::string> NumeroGuiaPrestador() override {
    return Value<std::string>(*this, "NumeroGuiaPrestador");
  }
  xml::Node<std::string> NumeroGuiaOperadora() override {
    return Value<std::string>(*this, "NumeroGuiaOperadora");
  }
  xml::Node<std::string> IdentificacaoReembolso() override {
    return Value<std::string>(*this, "IdentificacaoReembolso");
  }
  xml::Node<std::string> IdentificacaoValorPreestabelecido() override {
    return Value<std::string>(*this, "IdentificacaoValorPreestabelecido");
  }
  xml::Node<std::string> GuiaSolicitacaoInternacao() override {
    return Value<std::string>(*this, "GuiaSolicitacaoInternacao");
  }
  // The dates of a guide are found in the same way as its texts. The type comes in when Value asks
  // the source for its node, so the declaration needs no mark for a date.
  xml::Node<xml::TDate> DataSolicitacao() override {
    return Value<xml::TDate>(*this, "DataSolicitacao");
  }
  // The position of this element is left to the version, as GuiaSpSadtPrincipalApos takes the
  // element to put it after. The getter does not depend on it, since the search goes by name.
  xml::Node<std::string> NumeroGuiaSpSadtPrincipal() override {
    return Value<std::string>(*this, "NumeroGuiaSpSadtPrincipal");
  }
  xml::Node<xml::TDate> DataAutorizacao() override {
    return Value<xml::TDate>(*this, "DataAutorizacao");
  }
  xml::Node<xml::TDate> DataRealizacao() override {
    return Value<xml::TDate>(*this, "DataRealizacao");
  }
  xml::Node<xml::TDate> DataInicialFaturamento() override {
    return Value<xml::TDate>(*this, "DataInicialFaturamento");
  }
  xml::Node<xml::TDate> DataFimPeriodo() override {
    return Value<xml::TDate>(*this, "DataFimPeriodo");
  }
  xml::Node<xml::TDate> DataProtocoloCobranca() override {
    return Value<xml::TDate>(*this, "DataProtocoloCobranca");
  }
  xml::Node<xml::TDate> DataPagamento() override {
    return Value<xml::TDate>(*this, "DataPagamento");
  }
  xml::Node<xml::TDate> DataProcessamentoGuia() override {
    return Value<xml::TDate>(*this, "DataProcessamentoGuia");
  }
  xml::Node<std::string> TipoConsulta() override {
    return Value<std::string>(*this, "TipoConsulta");
  }
  xml::Node<std::string> CboExecutante() override {
    return Value<std::string>(*this, "CboExecutante");
  }
  xml::Node<std::string> IndicacaoRecemNato() override {
    return Value<std::string>(*this, "IndicacaoRecemNato");
  }
  xml::Node<std::string> IndicacaoAcidente() override {
    return Value<std::string>(*this, "IndicacaoAcidente");
  }
  xml::Node<std::string> CaraterAtendimento() override {
    return Value<std::string>(*this, "CaraterAtendimento");
  }
  xml::Node<std::string> TipoInternacao() override {
    return Value<std::string>(*this, "TipoInternacao");
  }
  xml::Node<std::string> RegimeInternacao() override {
    return Value<std::string>(*this, "RegimeInternacao");
  }
  // Reaches the repeated codes through the inline group ans:diagnosticosCID10. The group itself
  // must stay a single element: FindDeclared passes over repeated groups, and this list would then
  // come back empty even with codes in the file.
  TComplexListPtr<IDiagnosticoCid> DiagnosticosCid10() override {
    return List<IDiagnosticoCid>(*this, "DiagnosticosCid10");
  }
  xml::Node<std::string> TipoAtendimento() override {
    return Value<std::string>(*this, "TipoAtendimento");
  }
  xml::Node<std::string> TipoFaturamento() override {
    return Value<std::string>(*this, "TipoFaturamento");
  }
  // The day counts are int, while the quantities of a procedure are double and can hold fractions.
  xml::Node<int> DiariasAcompanhante() override { return Value<int>(*this, "DiariasAcompanhante"); }
  xml::Node<int> DiariasUti() override { return Value<int>(*this, "DiariasUti"); }
  xml::Node<std::string> MotivoSaida() override { return Value<std::string>(*this, "MotivoSaida"); }
  IValoresGuiaMonitoramentoPtr ValoresGuia() override {
    return Child<IValoresGuiaMonitoramento>(*this, "ValoresGuia");
  }
  // Declared as a repeated simple element, so the items are plain texts with no binding class of
  // their own. Where a version has no such element the list is empty, as for DeclaracaoObito.
  TSimpleListPtr<std::string> DeclaracaoNascido() override {
    return SimpleList(*this, "DeclaracaoNascido");
  }
  TSimpleListPtr<std::string> DeclaracaoObito() override {
    return SimpleList(*this, "DeclaracaoObito");
  }
  TComplexListPtr<IProcedimentoMonitoramento> Procedimentos() override {
    return List<IProcedimentoMonitoramento>(*this, "Procedimentos");
  }
};

// ---- executing provider, beneficiary and diagnoses ----

class TContratadoExecutanteMonitoramentoBinding
    : public xml::TXmlBinding,
      public virtual IContratadoExecutanteMonitoramento {
 public:
  xml::Node<std::string> CNES() override { return Value<std::string>(*this, "CNES"); }
  xml::Node<std::string> IdentificadorExecutante() override {
    return Value<std::string>(*this, "IdentificadorExecutante");
  }
  // One getter covers both kinds of number, where the provider of a message has separate CNPJ and
  // CPF getters. It is text, so leading zeros survive.
  xml::Node<std::string> CodigoCnpjCpf() override {
    return Value<std::string>(*this, "CodigoCnpjCpf");
  }
  xml::Node<std::string> MunicipioExecutante() override {
    return Value<std::string>(*this, "MunicipioExecutante");
  }
};

class TDadosBeneficiarioMonitoramentoBinding : public xml::TXmlBinding,
                                               public virtual IDadosBeneficiarioMonitoramento {
 public:
  // The version settles which declaration binds this child, because DadosBeneficiarioMonitoramento
  // takes it as a parameter; what is fixed here is the interface.
  IIdentificacaoBeneficiarioMonitoramentoPtr IdentificacaoBeneficiario() override {
    return Child<IIdentificacaoBeneficiarioMonitoramento>(*this, "IdentificacaoBeneficiario");
  }
  xml::Node<std::string> NumeroRegistroPlano() override {
    return Value<std::string>(*this, "NumeroRegistroPlano");
  }
};

// The no-card data: over TXmlBinding the binding of its own group element; over
// TInexistentNodeBinding the placeholder of a version that keeps the three values in the
// beneficiary's identification, with no element of its own (HasNode is always false).
template <class TBase = xml::TXmlBinding>
class TDadosSemCartaoMonitoramentoBinding : public TBase,
                                            public virtual IDadosSemCartaoMonitoramento {
 public:
  using TBase::TBase;
  // Over TXmlBinding the name "Sexo" is found in the group's own declaration. A placeholder bears
  // the name "DadosSemCartao", so the search moves to its owner, the beneficiary's identification,
  // and asks there for "DadosSemCartao.Sexo". The version's declaration must use that prefixed
  // name, or the value is null. The other two values follow the same path.
  xml::Node<std::string> Sexo() override { return Value<std::string>(*this, "Sexo"); }
  xml::Node<xml::TDate> DataNascimento() override {
    return Value<xml::TDate>(*this, "DataNascimento");
  }
  xml::Node<std::string> MunicipioResidencia() override {
    return Value<std::string>(*this, "MunicipioResidencia");
  }
};
using TDadosSemCartaoMonitoramentoPlaceholder =
    TDadosSemCartaoMonitoramentoBinding<xml::TInexistentNodeBinding>;

class TIdentificacaoBeneficiarioMonitoramentoBinding
    : public xml::TXmlBinding,
      public virtual IIdentificacaoBeneficiarioMonitoramento {
 public:
  xml::Node<std::string> NumeroCartaoNacionalSaude() override {
    return Value<std::string>(*this, "NumeroCartaoNacionalSaude");
  }
  IDadosSemCartaoMonitoramentoPtr DadosSemCartao() override {
    // An element declared for the getter comes first. Child would throw where there is none,
    // although the values may still be present in this binding's own element, which is why this
    // getter uses ChildOrPlaceholder.
    return ChildOrPlaceholder<IDadosSemCartaoMonitoramento,
                              TDadosSemCartaoMonitoramentoPlaceholder>(*this, "DadosSemCartao",
                                                                       FDadosSemCartao);
  }

 private:
  // Filled by the first call that finds no element for the group. It stays null in a version that
  // declares one.
  IDadosSemCartaoMonitoramentoPtr FDadosSemCartao;
};

// One diagnosis code: the value is the text of the bound element itself.
class TDiagnosticoCidBinding : public xml::TXmlBinding, public virtual IDiagnosticoCid {
 public:
  // Value would find nothing here, because the declaration TDiagnosticoCID lists no elements. The
  // node is built directly on this binding under the element's own name, so it works with
  // whichever spelling of that name the version declares.
  xml::Node<std::string> DiagnosticoCid() override {
    return xml::Node<std::string>(shared_from_this(), Name());
  }
};

// ---- guide values, procedures and package detail ----

class TValoresGuiaMonitoramentoBinding : public xml::TXmlBinding,
                                         public virtual IValoresGuiaMonitoramento {
 public:
  // Amounts are double, so a total recomputed from the procedures needs a tolerance when it is
  // compared with one of these: 0.1 + 0.2 is not exactly 0.3.
  xml::Node<double> ValorTotalInformado() override {
    return Value<double>(*this, "ValorTotalInformado");
  }
  xml::Node<double> ValorProcessado() override { return Value<double>(*this, "ValorProcessado"); }
  xml::Node<double> ValorTotalPagoProcedimentos() override {
    return Value<double>(*this, "ValorTotalPagoProcedimentos");
  }
  xml::Node<double> ValorTotalDiarias() override {
    return Value<double>(*this, "ValorTotalDiarias");
  }
  xml::Node<double> ValorTotalTaxas() override { return Value<double>(*this, "ValorTotalTaxas"); }
  xml::Node<double> ValorTotalMateriais() override {
    return Value<double>(*this, "ValorTotalMateriais");
  }
  xml::Node<double> ValorTotalOPME() override { return Value<double>(*this, "ValorTotalOPME"); }
  xml::Node<double> ValorTotalMedicamentos() override {
    return Value<double>(*this, "ValorTotalMedicamentos");
  }
  xml::Node<double> ValorGlosaGuia() override { return Value<double>(*this, "ValorGlosaGuia"); }
  xml::Node<double> ValorPagoGuia() override { return Value<double>(*this, "ValorPagoGuia"); }
  xml::Node<double> ValorPagoFornecedores() override {
    return Value<double>(*this, "ValorPagoFornecedores");
  }
  xml::Node<double> ValorTotalTabelaPropria() override {
    return Value<double>(*this, "ValorTotalTabelaPropria");
  }
  // Has its element from the ValorTotalCoParticipacao patch. The amount per procedure comes from a
  // separate patch, so a version can have one without the other.
  xml::Node<double> ValorTotalCoParticipacao() override {
    return Value<double>(*this, "ValorTotalCoParticipacao");
  }
};

class TProcedimentoMonitoramentoBinding : public xml::TXmlBinding,
                                          public virtual IProcedimentoMonitoramento {
 public:
  IIdentificacaoProcedimentoMonitoramentoPtr Identificacao() override {
    return Child<IIdentificacaoProcedimentoMonitoramento>(*this, "Identificacao");
  }
  // A declaration must serve this complex child, since Child throws otherwise, whereas DenteFace
  // beside it would give a null value.
  IDenteRegiaoPtr DenteRegiao() override { return Child<IDenteRegiao>(*this, "DenteRegiao"); }
  xml::Node<std::string> DenteFace() override { return Value<std::string>(*this, "DenteFace"); }
  // Versions differ in whether the informed quantity or the informed value comes first in the XML.
  // Both are searched by getter name, so this class works with either order.
  xml::Node<double> QuantidadeInformada() override {
    return Value<double>(*this, "QuantidadeInformada");
  }
  xml::Node<double> ValorInformado() override { return Value<double>(*this, "ValorInformado"); }
  xml::Node<double> QuantidadePaga() override { return Value<double>(*this, "QuantidadePaga"); }
  xml::Node<double> ValorPagoProc() override { return Value<double>(*this, "ValorPagoProc"); }
  xml::Node<double> ValorPagoFornecedor() override {
    return Value<double>(*this, "ValorPagoFornecedor");
  }
  xml::Node<std::string> CNPJFornecedor() override {
    return Value<std::string>(*this, "CNPJFornecedor");
  }
  xml::Node<double> ValorCoParticipacao() override {
    return Value<double>(*this, "ValorCoParticipacao");
  }
  // Empty unless the DetalhePacote patch has given the procedure its repeated element, so an empty
  // list may mean a version without package detail as well as a procedure without it.
  TComplexListPtr<IDetalhePacoteMonitoramento> DetalhePacote() override {
    return List<IDetalhePacoteMonitoramento>(*this, "DetalhePacote");
  }
};

class TIdentificacaoProcedimentoMonitoramentoBinding
    : public xml::TXmlBinding,
      public virtual IIdentificacaoProcedimentoMonitoramento {
 public:
  xml::Node<std::string> CodigoTabela() override {
    return Value<std::string>(*this, "CodigoTabela");
  }
  // The code lies one level below its table: a caller combines CodigoTabela() with
  // Procedimento()->CodigoProcedimento(). In the package detail the two stand side by side.
  ICodigoProcedimentoMonitoramentoPtr Procedimento() override {
    return Child<ICodigoProcedimentoMonitoramento>(*this, "Procedimento");
  }
};

// The shared declaration makes these a choice, so a procedure is reported by group or by code. A
// caller that reads CodigoProcedimento alone misses the procedures reported by group.
class TCodigoProcedimentoMonitoramentoBinding : public xml::TXmlBinding,
                                                public virtual ICodigoProcedimentoMonitoramento {
 public:
  xml::Node<std::string> GrupoProcedimento() override {
    return Value<std::string>(*this, "GrupoProcedimento");
  }
  xml::Node<std::string> CodigoProcedimento() override {
    return Value<std::string>(*this, "CodigoProcedimento");
  }
};

// An item names its procedure by table and code, without the alternative of a group that the
// procedure itself has.
class TDetalhePacoteMonitoramentoBinding : public xml::TXmlBinding,
                                           public virtual IDetalhePacoteMonitoramento {
 public:
  xml::Node<std::string> CodigoTabela() override {
    return Value<std::string>(*this, "CodigoTabela");
  }
  xml::Node<std::string> CodigoProcedimento() override {
    return Value<std::string>(*this, "CodigoProcedimento");
  }
  xml::Node<double> Quantidade() override { return Value<double>(*this, "Quantidade"); }
};

}  // namespace vexa::tiss::binding
