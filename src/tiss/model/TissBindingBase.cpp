/*
 * Works out what a TISS document is, creates the root binding for it, and computes summaries and
 * totals from its records. Detection reads the XML tree directly, because it must run before a
 * binding exists. TArquivoTissClass::New uses the detected kind to pick the root class, then
 * attaches the document and the version descriptor, on which the root's other methods depend.
 * Informations combines detection, the hash and the records into display groups. The batch, guide,
 * procedure and expense bases build on accessors that each version supplies, so a change here
 * affects every version deriving from them.
 */
#include "tiss/model/TissBindingBase.h"

#include <initializer_list>
#include <stdexcept>

#include "platform/Utf8.h"
#include "tiss/model/GuiasByPosition.h"
#include "tiss/model/PtBrFormat.h"
#include "tiss/model/TissExceptions.h"
#include "tiss/model/TissUtils.h"
#include "xml/MathUtils.h"
#include "xml/XmlUtils.h"
#include "xml/XmlXPath.h"

namespace vexa::tiss::binding {
namespace {

using xml::IXmlNodePtr;

constexpr std::string_view kMensagemTiss = "mensagemTISS";
constexpr std::string_view kMensagemEnvioAns = "mensagemEnvioANS";

// Looks at direct children only and skips nodes that are not elements, such as comments before the
// root. The result is null when nothing matches.
IXmlNodePtr FirstChildElement(const IXmlNodePtr& parent, std::string_view localName) {
  for (const IXmlNodePtr& child : parent->Childs()) {
    if (child->IsTagNode() && child->LocalName() == localName) return child;
  }
  return nullptr;
}

// The root element of a TISS file: mensagemTISS, else mensagemEnvioANS.
IXmlNodePtr TissRoot(const xml::IXmlPtr& xml) {
  const xml::IXmlDocumentNodePtr document = xml->DocumentNode();
  if (IXmlNodePtr root = FirstChildElement(document, kMensagemTiss)) return root;
  return FirstChildElement(document, kMensagemEnvioAns);
}

IXmlNodePtr HeaderElement(const IXmlNodePtr& root, std::string_view name) {
  return root->XPath("cabecalho")->GetNodeName(name)->SelectSingleNode();
}

// Follows the fixed path below the header, so an element of the same name elsewhere in the file
// cannot influence detection.
IXmlNodePtr TipoTransacaoElement(const IXmlNodePtr& root) {
  return root->XPath("cabecalho")
      ->GetNodeName("identificacaoTransacao")
      ->GetNodeName("tipoTransacao")
      ->SelectSingleNode();
}

// A missing element and an empty one both read as empty text, which spares the detection code a
// null test.
std::string ElementText(const IXmlNodePtr& element) {
  return element ? element->NodeValue() : std::string();
}

// Each item is converted from its specific guide pointer to the common one; the order within the
// list is kept.
template <class T>
void AppendGuias(TGuiaTissList& guias, const TComplexListPtr<T>& list) {
  for (const auto& guia : list->AsReadOnlyList()) guias.push_back(guia);
}

// "202301" (year, month) as "01/2023"; any other length as written.
std::string CompetenciaTexto(const std::string& competencia) {
  // Six characters and also six bytes means that each character is one byte, so substr cannot cut
  // through a UTF-8 sequence. "20230é" has six characters but seven bytes and is returned
  // unchanged.
  if (platform::utf8::Length(competencia) != 6 || competencia.size() != 6) return competencia;
  return competencia.substr(4, 2) + "/" + competencia.substr(0, 4);
}

// The provider of a message, identified as the summary looks it up.
std::string PrestadorNome(const IXmlNodePtr& documentElement) {
  using Tipo = TTipoIdentificacaoPrestador;
  struct TIdentificacao {
    Tipo Kind;
    std::string (*Read)(const IXmlNodePtr&);
  };
  // The order is the priority: the first identification that yields text is used, even if a later
  // one is present too.
  static constexpr TIdentificacao kIdentificacoes[] = {
      {Tipo::Cnpj, TTissUtils::IdentificacaoPrestadorCnpj},
      {Tipo::Cpf, TTissUtils::IdentificacaoPrestadorCpf},
      {Tipo::CodigoNaOperadora, TTissUtils::IdentificacaoPrestadorCodigoNaOperadora},
  };
  for (const TIdentificacao& identificacao : kIdentificacoes) {
    const std::string id = identificacao.Read(documentElement);
    if (!id.empty()) return TTissUtils::NomeContratado(documentElement, identificacao.Kind, id);
  }
  return TTissUtils::NomeContratado(documentElement, Tipo::NaoIdentificado, "");
}

// The first element anywhere below node whose local name is localName.
IXmlNodePtr FirstElementNamed(const IXmlNodePtr& node, std::string_view localName) {
  IXmlNodePtr found;
  xml::TXmlUtils::NodesScan(node, [&](const IXmlNodePtr& element, bool& stop) {
    if (element->LocalName() == localName) {
      found = element;
      // Ends the scan at the first match; otherwise a later element of the same name would replace
      // it.
      stop = true;
    }
  });
  return found;
}

std::shared_ptr<TInformationGroup> LoteGuiasGroup(IMensagemTiss& mensagem,
                                                  const IXmlNodePtr& documentElement) {
  auto group = std::make_shared<TInformationGroup>("Lote de Guias");
  const ILoteGuiasPtr lote = mensagem.PrestadorParaOperadora()->LoteGuias();
  group->AddValue("Prestador", PrestadorNome(documentElement));
  group->AddValue("Operadora", TTissUtils::RegistroANS(documentElement));
  group->AddValue("Nº do Lote", lote->NumeroLote().ValueOrDefault());
  const int qtdGuias = lote->QtdGuias();
  // TipoGuia throws ELoteGuiasNotFound on an empty batch, so without this test a batch with no
  // guides would make the whole summary fail instead of showing a shorter group.
  if (qtdGuias > 0) {
    group->AddValue("Tipo de Guia", std::string(TipoGuiaNome(lote->TipoGuia())));
    group->AddValue("Qtd Guias", TPtBrFormat::Count(qtdGuias));
    group->AddValue("Valor Total Informado", TPtBrFormat::Currency(lote->ValorTotal()));
  }
  return group;
}

std::shared_ptr<TInformationGroup> MonitoramentoGroup(IMonitoramento& monitoramento) {
  auto group = std::make_shared<TInformationGroup>("Monitoramento");
  const ICabecalhoMonitoramentoPtr cabecalho = monitoramento.Cabecalho();
  const IIdentificacaoTransacaoMonitoramentoPtr transacao = cabecalho->IdentificacaoTransacao();
  group->AddValue("Operadora", cabecalho->RegistroANS().ValueOrDefault());
  group->AddValue("Competência", CompetenciaTexto(transacao->CompetenciaLote().ValueOrDefault()));
  group->AddValue("Nº do Lote", transacao->NumeroLote().ValueOrDefault());
  const IOperadoraParaAnsPtr operadora = monitoramento.OperadoraParaAns();
  const int qtdGuias = operadora->GuiasMonitoramento()->Count();
  // "Sem Movimento" needs both an empty list and the element that declares it. An empty list alone
  // is shown as a count of zero, and guides that are present win over the declaration.
  group->AddValue("Qtd Guias", qtdGuias == 0 && operadora->SemMovimentoIncluso().HasNode()
                                   ? std::string("Sem Movimento")
                                   : TPtBrFormat::Count(qtdGuias));
  return group;
}

// Each code's total is rounded on its own; the kind's total adds them as they are.
double TotalOfCodes(TOutrasDespesasBase& despesas, std::initializer_list<std::string_view> codes) {
  double total = 0;
  for (const std::string_view code : codes) total += despesas.TotalPorCodigoDespesa(code);
  return total;
}

}  // namespace

// ---- version descriptor ----

IArquivoTissPtr TArquivoTissClass::New(const xml::IXmlPtr& xml) const {
  // Detection comes first because its result is the index into RootClasses; it throws for an
  // unrecognised document before anything is created.
  const TEnumTipoArquivoTiss tipo = TArquivoTissBase::GetTipoArquivoTiss(xml);
  const xml::TXmlBindingClass rootClass = RootClasses[static_cast<std::size_t>(tipo)];
  if (!rootClass) throw ETissMessageNotImplemented(Versao);
  auto root = std::dynamic_pointer_cast<TArquivoTissBase>(
      xml::TXmlBinding::Create(rootClass, xml->DocumentNode()));
  // The cast fails only when a descriptor names a class that does not derive from
  // TArquivoTissBase. That is an error in the program, not in the file, hence logic_error rather
  // than a TISS exception.
  if (!root) {
    throw std::logic_error("The root class of " + std::string(ClassName) +
                           " is not implemented by a TArquivoTissBase");
  }
  // Set only after creation, so a root's constructor must not call Versao, TipoArquivo or other
  // methods that use them. FClass is a plain pointer, so the descriptor has to outlive every root
  // made from it; a static descriptor does.
  root->FXml = xml;
  root->FClass = this;
  return root;
}

// ---- detection ----

TEnumTipoArquivoTiss TArquivoTissBase::GetTipoArquivoTiss(const xml::IXmlPtr& xml) {
  const IXmlNodePtr root = TissRoot(xml);
  // The element name alone settles this kind: a mensagemTISS file stays a message even if its
  // header says "MONITORAMENTO".
  if (root && root->LocalName() == kMensagemTiss) return taMensagemTISS;
  if (root) {
    const std::string transacao = ElementText(TipoTransacaoElement(root));
    if (transacao == "MONITORAMENTO") return taMonitoramento;
    if (transacao == "QUALIDADE") return taMonitoramentoQualidade;
  }
  const IXmlNodePtr documentElement = xml->DocumentNode()->DocumentElement();
  // Reached without a known root, and also for a mensagemEnvioANS whose transaction is neither of
  // the two texts. A document with no element at all reports an empty name.
  throw EInvalidTissFile(documentElement ? documentElement->LocalName() : std::string_view());
}

TEnumTipoTransacaoTiss TArquivoTissBase::GetTipoTransacaoTiss(const xml::IXmlPtr& xml) {
  const IXmlNodePtr root = TissRoot(xml);
  // Unlike GetTipoArquivoTiss, this does not throw for an unknown root, so it can be called on a
  // document that is not TISS.
  return root ? TipoTransacaoFromText(ElementText(TipoTransacaoElement(root))) : tmDesconhecido;
}

std::string TArquivoTissBase::GetVersaoTissDetectada(const xml::IXmlPtr& xml) {
  std::string versao;
  if (const IXmlNodePtr root = TissRoot(xml)) {
    IXmlNodePtr element = HeaderElement(root, "Padrao");
    if (!element) element = HeaderElement(root, "versaoPadrao");
    versao = ElementText(element);
  }
  if (versao.empty()) throw ETissVersionNotFound();
  return versao;
}

// ---- file root ----

std::string TArquivoTissBase::Versao() const {
  return std::string(FClass->GetVersao());
}

xml::Node<std::string> TArquivoTissBase::Hash() {
  // The base does not derive from the root interfaces, so the object is asked at run time which
  // one it supports. shared_from_this requires that a shared pointer already owns the object.
  const xml::TXmlBindingPtr self = shared_from_this();
  if (const auto mensagem = std::dynamic_pointer_cast<IMensagemTiss>(self)) {
    return mensagem->Epilogo()->Hash();
  }
  if (const auto monitoramento = std::dynamic_pointer_cast<IMonitoramento>(self)) {
    return monitoramento->Epilogo()->Hash();
  }
  if (const auto qualidade = std::dynamic_pointer_cast<IMonitoramentoQualidade>(self)) {
    return qualidade->Epilogo()->Hash();
  }
  // A root that supports none of the three still returns a node, so callers such as Informations
  // can ask for ValueOrDefault without a special case.
  return InexistentValueNode<std::string>("Hash");
}

TInformationGroupList TArquivoTissBase::Informations() {
  const IXmlNodePtr documentElement = FXml->DocumentNode()->DocumentElement();
  auto tiss = std::make_shared<TInformationGroup>("TISS");
  tiss->AddValue("Versão", Versao());
  // Searches the whole document and shows the text as written, so an unknown transaction remains
  // readable here although TipoTransacao reports tmDesconhecido for it.
  tiss->AddValue("Tipo de Transação",
                 ElementText(FirstElementNamed(FXml->DocumentNode(), "tipoTransacao")));
  tiss->AddValue("Hash", Hash().ValueOrDefault());
  TInformationGroupList groups{tiss};

  const xml::TXmlBindingPtr self = shared_from_this();
  // The transaction comes from the header text while the root class was chosen by file kind. The
  // two can disagree, so each case checks the interface before using it.
  switch (TipoTransacao()) {
    case tmEnvioLoteGuias:
      if (const auto mensagem = std::dynamic_pointer_cast<IMensagemTiss>(self)) {
        groups.push_back(LoteGuiasGroup(*mensagem, documentElement));
      }
      break;
    case tmMonitoramento:
      // A message whose header claims a monitoring transaction has no monitoring records.
      if (const auto monitoramento = std::dynamic_pointer_cast<IMonitoramento>(self)) {
        groups.push_back(MonitoramentoGroup(*monitoramento));
      }
      break;
    default:
      break;
  }
  return groups;
}

// ---- batch ----

void TLoteGuiasBase::Accept(IArquivoTissVisitor& visitor) {
  visitor.Visit(std::dynamic_pointer_cast<ILoteGuias>(shared_from_this()));
}

// The first guide speaks for the batch. Guias puts consultations first, so a batch holding both
// consultations and SP/SADT guides reports the type of a consultation.
TEnumTipoGuia TLoteGuiasBase::TipoGuia() {
  const TGuiaTissList guias = Guias();
  if (guias.empty()) throw ELoteGuiasNotFound();
  return guias.front()->TipoGuia();
}

// Guides are grouped by kind in this fixed order, not in document order; TipoGuia depends on it.
// The list is rebuilt at each call, so keep the result when using it repeatedly.
TGuiaTissList TLoteGuiasBase::Guias() {
  const IGuiasTissPtr guiasTiss = GuiasTiss();
  TGuiaTissList guias;
  AppendGuias(guias, guiasTiss->GuiasConsulta());
  AppendGuias(guias, guiasTiss->GuiasSpSadt());
  AppendGuias(guias, guiasTiss->GuiasResumoInternacao());
  AppendGuias(guias, guiasTiss->GuiasHonorarios());
  AppendGuias(guias, guiasTiss->GuiasOdonto());
  return guias;
}

int TLoteGuiasBase::QtdGuias() {
  return static_cast<int>(Guias().size());
}

IGuiaTissPtr TLoteGuiasBase::GuiaTissByPosition(int64_t line, int64_t linePos) {
  // The lookup is built anew from all guides for each position; for many positions, keep one
  // TGuiasByPosition and query that.
  return TGuiasByPosition(Guias()).At(line, linePos);
}

// The sum is not rounded here, so it can carry binary noise; the summary rounds it when Currency
// formats it. An empty batch gives 0.
double TLoteGuiasBase::ValorTotal() {
  double total = 0;
  for (const IGuiaTissPtr& guia : Guias()) total += guia->ValorTotalGuia();
  return total;
}

// ---- guide ----

void TGuiaTissBase::Accept(IArquivoTissVisitor& visitor) {
  const xml::TXmlBindingPtr self = shared_from_this();
  // The tests run in order and each match returns, so the visitor is called at most once. A guide
  // that supports none of the five interfaces passes through without a visit or an error.
  if (const auto guia = std::dynamic_pointer_cast<IGuiaConsulta>(self)) return visitor.Visit(guia);
  if (const auto guia = std::dynamic_pointer_cast<IGuiaSpSadt>(self)) return visitor.Visit(guia);
  if (const auto guia = std::dynamic_pointer_cast<IGuiaResumoInternacao>(self)) {
    return visitor.Visit(guia);
  }
  if (const auto guia = std::dynamic_pointer_cast<IGuiaHonorarios>(self)) {
    return visitor.Visit(guia);
  }
  if (const auto guia = std::dynamic_pointer_cast<IGuiaOdonto>(self)) return visitor.Visit(guia);
}

// ---- procedures ----

IProcedimentoPtr TProcedimentosExecutadosBase::GetProcedimento(int index) {
  return Procedimentos()->GetItem(index);
}

int TProcedimentosExecutadosBase::Count() {
  return Procedimentos()->Count();
}

double TProcedimentosExecutadosBase::TotalProcedimentos() {
  double total = 0;
  for (const IProcedimentoPtr& procedimento : Procedimentos()->AsReadOnlyList()) {
    const xml::Node<double> valor = procedimento->ValorTotal();
    if (valor.HasNode()) total += valor.ValueOrDefault();
  }
  // Rounded once after adding, which removes binary noise: 0.1 + 0.2 is returned as 0.3.
  return utils::TMathUtils::RoundTo(total, -2);
}

// ---- other expenses ----

IDespesaPtr TOutrasDespesasBase::GetDespesa(int index) {
  return Despesas()->GetItem(index);
}

int TOutrasDespesasBase::Count() {
  return Despesas()->Count();
}

double TOutrasDespesasBase::TotalPorCodigoDespesa(std::string_view code) {
  double total = 0;
  for (const IDespesaPtr& despesa : Despesas()->AsReadOnlyList()) {
    const xml::Node<double> valor = despesa->DespesaExecutada()->ValorTotal();
    if (!valor.HasNode()) continue;
    // "1" and "01" are different codes here, which is why the totals by kind pass each spelling
    // they accept.
    if (despesa->CodigoDespesa().ValueOrDefault() == code) total += valor.ValueOrDefault();
  }
  return utils::TMathUtils::RoundTo(total, -2);
}

// Adds both spellings: 10.10 under "01" and 5.05 under "1" give 15.15. The code lists of the six
// totals by kind share no entry, so an expense is not counted under two kinds; keep them disjoint
// when adding a code.
double TOutrasDespesasBase::TotalGasesMedicinais() {
  return TotalOfCodes(*this, {"01", "1"});
}

double TOutrasDespesasBase::TotalMedicamentos() {
  return TotalOfCodes(*this, {"02", "2"});
}

double TOutrasDespesasBase::TotalMateriais() {
  return TotalOfCodes(*this, {"03", "3"});
}

double TOutrasDespesasBase::TotalDiarias() {
  return TotalOfCodes(*this, {"05", "5"});
}

// Three codes feed this one total: 20.00 under "07", 5.00 under "4" and 1.00 under "6" give 26.00.
double TOutrasDespesasBase::TotalTaxasAlugueis() {
  return TotalOfCodes(*this, {"07", "4", "6"});
}

double TOutrasDespesasBase::TotalOPME() {
  return TotalOfCodes(*this, {"08"});
}

}  // namespace vexa::tiss::binding
