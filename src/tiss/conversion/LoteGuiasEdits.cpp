/*
 * Rewrites council codes and item numbers in the guides of a message's batch. Each of the three
 * public functions hands VisitGuias a visitor, whose overloads do the work for their guide kind:
 * TConselhos collects the council codes of a guide and passes them through the conversion it was
 * built with, and TItemNumbers numbers the items. Guides are changed one after the other, so when
 * PlainInteger throws, those before the failing one are already converted.
 */
#include "tiss/conversion/LoteGuiasEdits.h"

#include <fmt/format.h>

#include <charconv>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "platform/Utf8.h"
#include "tiss/conversion/GuiaVisitor.h"
#include "xml/XmlExceptions.h"

namespace vexa::tiss::conversion {
namespace {

using namespace binding;
using TCodigo = xml::Node<std::string>;
using TConvertCodigo = std::string (*)(const std::string& codigo, IGuiaTiss& guia);

// Codes of two or more characters, and the empty one, come back unchanged. The guide is unused and
// is there only to fit TConvertCodigo.
std::string TwoDigits(const std::string& codigo, IGuiaTiss&) {
  return platform::utf8::Length(codigo) == 1 ? "0" + codigo : codigo;
}

std::string PlainInteger(const std::string& codigo, IGuiaTiss& guia) {
  if (codigo.empty()) return codigo;
  int value = 0;
  const char* last = codigo.data() + codigo.size();
  // The whole text has to be consumed: "6A" stops before last and is refused, as are " 6", "+6"
  // and a number too large for int. "06" gives 6, and so loses its zero in to_string.
  const auto [end, error] = std::from_chars(codigo.data(), last, value);
  if (error != std::errc() || end != last) {
    throw xml::EXmlConversionError(
        fmt::format("O código de conselho profissional \"{}\" da guia \"{}\" não é um número "
                    "inteiro.",
                    codigo, guia.NumeroGuia()));
  }
  return std::to_string(value);
}

// The council codes of one guide, converted where the guide has them.
class TConselhos final : public TGuiaVisitor {
 public:
  using TGuiaVisitor::Visit;
  explicit TConselhos(TConvertCodigo convert) : FConvert(convert) {}

  void Visit(const IGuiaConsultaPtr& guia) override {
    Convert(*guia, {guia->ProfissionalExecutante()->Conselho()});
  }
  // The requester's code counts only in a guide with request data.
  void Visit(const IGuiaSpSadtPtr& guia) override {
    std::vector<TCodigo> codigos;
    if (guia->DadosSolicitacao()->HasNode()) {
      codigos.push_back(guia->DadosSolicitante()->ProfissionalSolicitante()->Conselho());
    }
    AppendEquipes(codigos, *guia->ProcedimentosExecutados());
    Convert(*guia, codigos);
  }
  void Visit(const IGuiaResumoInternacaoPtr& guia) override {
    std::vector<TCodigo> codigos;
    AppendEquipes(codigos, *guia->ProcedimentosExecutados());
    Convert(*guia, codigos);
  }
  void Visit(const IGuiaHonorariosPtr& guia) override {
    std::vector<TCodigo> codigos;
    AppendEquipes(codigos, *guia->ProcedimentosRealizados());
    Convert(*guia, codigos);
  }

 private:
  // Gathers the codes procedure by procedure and, within each, member by member.
  static void AppendEquipes(std::vector<TCodigo>& codigos, IProcedimentosExecutados& lista) {
    for (const IProcedimentoPtr& procedimento : lista.Procedimentos()->AsReadOnlyList()) {
      for (const IEquipePtr& membro : procedimento->Equipe()->AsReadOnlyList()) {
        codigos.push_back(membro->Conselho());
      }
    }
  }

  void Convert(IGuiaTiss& guia, const std::vector<TCodigo>& codigos) const {
    for (const TCodigo& codigo : codigos) {
      // The check comes before Value and the conversion, so an absent code is neither judged by
      // PlainInteger nor written.
      if (codigo.HasNode()) codigo.SetValue(FConvert(codigo.Value(), guia));
    }
  }

  TConvertCodigo FConvert;
};

// Numbers the items of one guide from 1.
class TItemNumbers final : public TGuiaVisitor {
 public:
  using TGuiaVisitor::Visit;

  void Visit(const IGuiaSpSadtPtr& guia) override {
    NumberProcedimentosAndDespesas(*guia->ProcedimentosExecutados(), *guia->OutrasDespesas());
  }
  void Visit(const IGuiaResumoInternacaoPtr& guia) override {
    NumberProcedimentosAndDespesas(*guia->ProcedimentosExecutados(), *guia->OutrasDespesas());
  }
  void Visit(const IGuiaHonorariosPtr& guia) override {
    int numero = 0;
    Number(numero, guia->ProcedimentosRealizados()->Procedimentos()->AsReadOnlyList());
  }
  void Visit(const IGuiaOdontoPtr& guia) override {
    int numero = 0;
    Number(numero, guia->ProcedimentosExecutados()->AsReadOnlyList());
  }

 private:
  // The expenses go on after the last procedure.
  static void NumberProcedimentosAndDespesas(IProcedimentosExecutados& procedimentos,
                                             IOutrasDespesas& despesas) {
    // One counter runs through both lists: three procedures and two expenses get 1 to 3 and then 4
    // and 5.
    int numero = 0;
    Number(numero, procedimentos.Procedimentos()->AsReadOnlyList());
    Number(numero, despesas.Despesas()->AsReadOnlyList());
  }

  template <class TItem>
  static void Number(int& numero, const std::vector<std::shared_ptr<TItem>>& itens) {
    // Counting up before writing makes a counter of 0 give 1. An empty list leaves it alone, so
    // the expenses of a guide without procedures start at 1.
    for (const auto& item : itens) item->SequencialItem().SetValue(++numero);
  }
};

}  // namespace

void WriteConselhosWithTwoDigits(IMensagemTiss& mensagem) {
  TConselhos conselhos(TwoDigits);
  VisitGuias(mensagem, conselhos);
}

void WriteConselhosAsIntegers(IMensagemTiss& mensagem) {
  TConselhos conselhos(PlainInteger);
  VisitGuias(mensagem, conselhos);
}

void WriteItemNumbers(IMensagemTiss& mensagem) {
  // One visitor can serve the whole batch because it holds no number itself: the counter is a
  // local of each visit.
  TItemNumbers numbers;
  VisitGuias(mensagem, numbers);
}

}  // namespace vexa::tiss::conversion
