#include <cstddef>
#include <string>
#include <vector>

#include "tiss/bindings/VersionRegistry.h"
#include "tiss/conversion/GuiaVisitor.h"
#include "tiss/conversion/TissConverterEnvioLoteGuias.h"

namespace vexa::tiss::conversion {
namespace {

using namespace binding;

void RemoveNomeAndCns(IDadosBeneficiario& beneficiario) {
  RemoveElement(beneficiario.NomeBeneficiario());
  RemoveElement(beneficiario.NumeroCNS());
}

// On the 3.05.00 copy: drops what 4.00.00 no longer has and takes out each SP/SADT requester's
// name, one entry per SP/SADT guide.
class TPrePass final : public TGuiaVisitor {
 public:
  using TGuiaVisitor::Visit;
  explicit TPrePass(std::vector<TContratado>& contratados) : FContratados(contratados) {}

  void Visit(const IGuiaConsultaPtr& guia) override {
    RemoveNomeAndCns(*guia->DadosBeneficiario());
    RemoveElement(guia->ContratadoExecutante()->Nome());
  }
  void Visit(const IGuiaSpSadtPtr& guia) override {
    RemoveNomeAndCns(*guia->DadosBeneficiario());
    const xml::Node<std::string> nome = guia->DadosSolicitante()->ContratadoSolicitante()->Nome();
    const xml::IXmlNodePtr element = nome.XmlNode();
    FContratados.push_back(
        {nome.ValueOrDefault(),
         element ? std::string(element->AsTagNode()->TextValueReferences().Bits) : ""});
    RemoveElement(nome);
    RemoveElement(guia->DadosExecutante()->ContratadoExecutante()->Nome());
  }
  void Visit(const IGuiaResumoInternacaoPtr& guia) override {
    RemoveNomeAndCns(*guia->DadosBeneficiario());
    RemoveElement(guia->DadosExecutante()->ContratadoExecutante()->Nome());
  }
  // The fees guide's beneficiary has no CNS number in this version.
  void Visit(const IGuiaHonorariosPtr& guia) override {
    RemoveNomeAndCns(*guia->DadosBeneficiario());
    RemoveElement(guia->ContratadoExecutante()->Nome());
  }
  // The telephone and the holder are children of the guide itself.
  void Visit(const IGuiaOdontoPtr& guia) override {
    const IDadosBeneficiarioOdontoPtr beneficiario = guia->DadosBeneficiario();
    RemoveNomeAndCns(*beneficiario);
    RemoveElement(beneficiario->NumeroTelefone());
    RemoveElement(beneficiario->NomeTitular());
    RemoveElement(guia->ProfissionaisResponsaveis()->NomeProfissionalExecutante());
  }

 private:
  std::vector<TContratado>& FContratados;
};

// On the 4.00.00 target: the requester's name in its new place, and the regime of attendance,
// empty, where the version requires it. The k-th SP/SADT guide takes the k-th entry, whatever
// guides of other kinds the batch holds.
class TPostPass final : public TGuiaVisitor {
 public:
  using TGuiaVisitor::Visit;
  explicit TPostPass(const std::vector<TContratado>& contratados) : FContratados(contratados) {}

  void Visit(const IGuiaConsultaPtr& guia) override {
    guia->DadosAtendimento()->RegimeAtendimento().SetValue("");
  }
  void Visit(const IGuiaSpSadtPtr& guia) override {
    const TContratado& contratado = FContratados.at(FSpSadt++);
    if (!contratado.Nome.empty()) {
      const xml::Node<std::string> nome = guia->DadosSolicitante()->ContratadoSolicitante()->Nome();
      nome.SetValue(contratado.Nome);
      // As the file spelled it: in UTF-8, "&#195;&#167;" and the raw bytes C3 A7 differ.
      if (!contratado.ReferenceBits.empty()) {
        nome.XmlNode()->AsTagNode()->SetTextValue(contratado.Nome, {}, false,
                                                  contratado.ReferenceBits);
      }
    }
    guia->DadosAtendimento()->RegimeAtendimento().SetValue("");
  }

 private:
  const std::vector<TContratado>& FContratados;
  std::size_t FSpSadt = 0;
};

}  // namespace

std::string TTissConverterEnvioLoteGuias_3_05_00::Up(const IArquivoTissPtr& source) {
  const std::string targetVersion = NextVersion();
  CheckSource(*source, targetVersion);
  const TArquivoTissFactory& factory = ArquivoTissFactory();
  const IMensagemTissPtr copy = Bind(factory, *source, Version());
  FContratados.clear();
  TPrePass prePass(FContratados);
  VisitGuias(*copy, prePass);

  const IMensagemTissPtr target = Bind(factory, *copy, targetVersion);
  WriteVersion(*target, targetVersion);
  TPostPass postPass(FContratados);
  VisitGuias(*target, postPass);
  return Render(*target);
}

}  // namespace vexa::tiss::conversion
