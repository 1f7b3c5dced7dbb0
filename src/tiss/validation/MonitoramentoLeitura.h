#pragma once

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tiss/model/MonitoramentoInterfaces.h"
#include "xml/XmlNodeValue.h"
#include "xml/XmlValueTypes.h"

// One reading of a monitoring guide for its field rules: what several rules read of the guide
// is read once, when first asked for, and kept while the rules run on that guide. The rules
// only read, so every value stays what it was when read.
namespace vexa::tiss::validation {

// A value as read: its element (nothing when absent) and its value (the default when absent).
template <class T>
class TValorLido {
 public:
  explicit TValorLido(const xml::Node<T>& value)
      : FElement(value.XmlNode()), FValue(FElement ? value.ValueOrDefault() : T{}) {}

  bool HasNode() const { return FElement != nullptr; }
  const T& ValueOrDefault() const { return FValue; }
  const xml::IXmlNodePtr& XmlNode() const { return FElement; }

 private:
  xml::IXmlNodePtr FElement;
  T FValue;
};

// The values of one object read once each, by the getter that reads them.
template <class TObject, class T>
class TValoresLidos {
 public:
  using TGetter = xml::Node<T> (TObject::*)();

  const TValorLido<T>& Of(TObject& object, TGetter getter) {
    for (const auto& [read, value] : FValues) {
      if (read == getter) return value;
    }
    // A deque keeps the values handed out in place as it grows.
    return FValues.emplace_back(getter, TValorLido<T>((object.*getter)())).second;
  }

 private:
  std::deque<std::pair<TGetter, TValorLido<T>>> FValues;
};

class TLeituraProcedimento {
 public:
  using TValor = xml::Node<double> (binding::IProcedimentoMonitoramento::*)();

  explicit TLeituraProcedimento(binding::IProcedimentoMonitoramentoPtr procedimento)
      : FProcedimento(std::move(procedimento)) {}

  binding::IProcedimentoMonitoramento& Procedimento() const { return *FProcedimento; }
  const binding::IIdentificacaoProcedimentoMonitoramentoPtr& Identificacao();
  // The identification's table code.
  const TValorLido<std::string>& CodigoTabela();
  const TValorLido<double>& Valor(TValor valor) { return FValores.Of(*FProcedimento, valor); }

 private:
  binding::IProcedimentoMonitoramentoPtr FProcedimento;
  std::optional<binding::IIdentificacaoProcedimentoMonitoramentoPtr> FIdentificacao;
  std::optional<TValorLido<std::string>> FCodigoTabela;
  TValoresLidos<binding::IProcedimentoMonitoramento, double> FValores;
};

class TLeituraGuia {
 public:
  using TTexto = xml::Node<std::string> (binding::IGuiaMonitoramento::*)();
  using TData = xml::Node<xml::TDate> (binding::IGuiaMonitoramento::*)();
  using TValor = xml::Node<double> (binding::IValoresGuiaMonitoramento::*)();

  explicit TLeituraGuia(binding::IGuiaMonitoramento& guia) : FGuia(guia) {}
  TLeituraGuia(const TLeituraGuia&) = delete;
  TLeituraGuia& operator=(const TLeituraGuia&) = delete;

  binding::IGuiaMonitoramento& Guia() const { return FGuia; }
  const TValorLido<std::string>& Texto(TTexto texto) { return FTextos.Of(FGuia, texto); }
  const TValorLido<xml::TDate>& Data(TData data) { return FDatas.Of(FGuia, data); }
  const binding::IValoresGuiaMonitoramentoPtr& ValoresGuia();
  // A value of the guide's values group.
  const TValorLido<double>& Valor(TValor valor) { return FValores.Of(*ValoresGuia(), valor); }
  // The guide's procedures, in document order.
  std::vector<TLeituraProcedimento>& Procedimentos();

 private:
  binding::IGuiaMonitoramento& FGuia;
  TValoresLidos<binding::IGuiaMonitoramento, std::string> FTextos;
  TValoresLidos<binding::IGuiaMonitoramento, xml::TDate> FDatas;
  std::optional<binding::IValoresGuiaMonitoramentoPtr> FValoresGuia;
  TValoresLidos<binding::IValoresGuiaMonitoramento, double> FValores;
  std::optional<std::vector<TLeituraProcedimento>> FProcedimentos;
};

}  // namespace vexa::tiss::validation
