/*
 * Reads the editable values of one TISS guide into a plain struct, checks an edited copy and
 * writes it back into the guide's XML binding. The constructor finds the guide's sections once,
 * and the other methods work on those shared pointers. Editavel decides which fields this guide
 * and version offer; Verificar uses it to refuse values that have no element. Gravar runs
 * Verificar before it touches anything, so a refusal leaves the guide as it was.
 */
#include "app/ui/guide/EdicaoGuiaTiss.h"

#include <fmt/format.h>

#include <charconv>

#include "reports/rows/GuiaTissRows.h"
#include "tiss/model/PtBrFormat.h"
#include "xml/XmlNodeValue.h"

namespace zelvano::guide {

namespace {

using namespace vexa::tiss::binding;
using vexa::xml::Node;
using vexa::xml::TDate;

// Versions are compared as text with this one: "3.05.00" sorts below it and "4.01.00" above.
constexpr const char* kVersaoSemNome = "4.00.00";
// Both limits count characters, not bytes.
constexpr std::size_t kTamanhoTexto = 20;
constexpr std::size_t kTamanhoNome = 70;

// The captions of the boxes, as the refusals name them.
constexpr std::array<const char*, kCamposGuia> kRotulos = {
    "Número da Guia:",        "Número da Carteira:",   "Nome:",
    "Número Guia Operadora:", "Data Autorização:",     "Senha:",
    "Validade Senha:",        "Regime de Atendimento:"};

// The captions are indexed by the enum's value, so their order must follow that of TCampoGuia.
const char* Rotulo(TCampoGuia campo) {
  return kRotulos[static_cast<std::size_t>(campo)];
}

template <class T>
bool Existe(const Node<T>& node) {
  return !node.IsInexistent();
}

// Counts the UTF-8 bytes that do not continue a character (10xxxxxx): "ção" takes 5 bytes and
// counts as 3.
std::size_t Caracteres(const std::string& texto) {
  std::size_t count = 0;
  for (const char c : texto) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// The element's text when it exists; empty otherwise.
std::string Texto(const Node<std::string>& node) {
  return Existe(node) && node.HasNode() ? node.ValueOrDefault() : std::string();
}

// The binding reads the date in its version's form; a text that does not read shows nothing.
std::string TextoData(const Node<TDate>& node) {
  if (!Existe(node) || !node.HasNode()) return {};
  // A default TDate stands for a text that could not be read, so it becomes an empty box rather
  // than a date of zeros.
  const TDate date = node.ValueOrDefault();
  return date == TDate{} ? std::string() : vexa::tiss::TPtBrFormat::Date(date);
}

// The interfaces share no header accessor here, so the guide's kind selects the cast. Each result
// is used at once, which relies on TipoGuia agreeing with the interface that the guide implements.
IGuiaCabecalhoPtr CabecalhoDe(const IGuiaTissPtr& guia) {
  switch (guia->TipoGuia()) {
    case vexa::tiss::tgConsulta:
      return std::dynamic_pointer_cast<IGuiaConsulta>(guia)->Cabecalho();
    case vexa::tiss::tgSPSADT:
      return std::dynamic_pointer_cast<IGuiaSpSadt>(guia)->Cabecalho();
    case vexa::tiss::tgResumoInternacao:
      return std::dynamic_pointer_cast<IGuiaResumoInternacao>(guia)->Cabecalho();
    case vexa::tiss::tgHonorarios:
      return std::dynamic_pointer_cast<IGuiaHonorarios>(guia)->Cabecalho();
    case vexa::tiss::tgOdonto:
      return std::dynamic_pointer_cast<IGuiaOdonto>(guia)->Cabecalho();
  }
  return nullptr;
}

}  // namespace

// The position carries the code: item n of the list, from 1, is code n. Valores and Verificar take
// the highest valid code from the size, so an insertion in the middle would shift the codes after
// it.
const std::array<const char*, 5>& ItensRegimeAtendimento() {
  static const std::array<const char*, 5> itens = {"01 - Ambulatorial", "02 - Domiciliar",
                                                   "03 - Internação", "04 - Pronto Socorro",
                                                   "05 - Telessaúde"};
  return itens;
}

// Accepts only ten bytes in the form dd/mm/yyyy, with leading zeros: "05/03/2024" reads,
// "5/3/2024" does not.
std::optional<TDate> LerData(const std::string& texto) {
  if (texto.size() != 10 || texto[2] != '/' || texto[5] != '/') return std::nullopt;
  // Gives -1 unless the whole slice is a number: "1a" stops after the first digit and is refused
  // by the range test below.
  const auto numero = [&](std::size_t from, std::size_t length) {
    int value = -1;
    const char* begin = texto.data() + from;
    const auto [end, error] = std::from_chars(begin, begin + length, value);
    return error == std::errc() && end == begin + length ? value : -1;
  };
  // TDate takes year, month and day, so the slices are read from the end of the text to its start.
  const TDate date{numero(6, 4), numero(3, 2), numero(0, 2)};
  // Only the lower bounds are tested here; "31/02/2024" passes and is refused by the round trip
  // through the day count.
  if (date.Year < 1 || date.Month < 1 || date.Day < 1) return std::nullopt;
  // A day that the calendar lacks comes back as another one.
  if (vexa::xml::CivilFromDays(vexa::xml::DaysFromCivil(date)) != date) return std::nullopt;
  return date;
}

// The guide is moved into FGuia and the sections are then taken from FGuia, not from the emptied
// parameter. Members initialise in the order of their declaration, so FGuia has to be declared
// before them.
TEdicaoGuiaTiss::TEdicaoGuiaTiss(std::string versaoTiss, IGuiaTissPtr guia)
    : FVersaoTiss(std::move(versaoTiss)),
      FGuia(std::move(guia)),
      FCabecalho(CabecalhoDe(FGuia)),
      FDadosBeneficiario(vexa::reports::rows::DadosBeneficiarioDe(FGuia)),
      FDadosAutorizacao(vexa::reports::rows::DadosAutorizacaoDe(FGuia)) {
  // Only consultation and SP/SADT guides carry the care data that the dialog edits.
  if (const auto consulta = std::dynamic_pointer_cast<IGuiaConsulta>(FGuia)) {
    // At most one of the two care pointers is set; for other kinds both stay null, which
    // AtendimentoVisivel tests.
    FDadosAtendimentoConsulta = consulta->DadosAtendimento();
  } else if (const auto spSadt = std::dynamic_pointer_cast<IGuiaSpSadt>(FGuia)) {
    FDadosAtendimento = spSadt->DadosAtendimento();
  }
}

bool TEdicaoGuiaTiss::AtendimentoVisivel() const {
  return FVersaoTiss >= kVersaoSemNome && (FDadosAtendimentoConsulta || FDadosAtendimento);
}

bool TEdicaoGuiaTiss::NomeVisivel() const {
  return FVersaoTiss < kVersaoSemNome;
}

bool TEdicaoGuiaTiss::Editavel(TCampoGuia campo) const {
  switch (campo) {
    case TCampoGuia::NumeroGuiaPrestador:
      return Existe(FCabecalho->NumeroGuiaPrestador());
    case TCampoGuia::BeneficiarioCarteira:
      return Existe(FDadosBeneficiario->NumeroCarteira());
    case TCampoGuia::BeneficiarioNome:
      return NomeVisivel() && Existe(FDadosBeneficiario->NomeBeneficiario());
    case TCampoGuia::AutorizacaoNumeroGuiaOperadora:
      return AutorizacaoVisivel() && Existe(FDadosAutorizacao->NumeroGuiaOperadora());
    case TCampoGuia::AutorizacaoData:
      return AutorizacaoVisivel() && Existe(FDadosAutorizacao->DataAutorizacao());
    case TCampoGuia::AutorizacaoSenha:
      return AutorizacaoVisivel() && Existe(FDadosAutorizacao->Senha());
    case TCampoGuia::AutorizacaoValidadeSenha:
      return AutorizacaoVisivel() && Existe(FDadosAutorizacao->DataValidadeSenha());
    case TCampoGuia::RegimeAtendimento:
      // Past this test one of the two pointers is set, so the second branch below can use
      // FDadosAtendimento without a check of its own.
      if (!AtendimentoVisivel()) return false;
      return FDadosAtendimentoConsulta ? Existe(FDadosAtendimentoConsulta->RegimeAtendimento())
                                       : Existe(FDadosAtendimento->RegimeAtendimento());
  }
  return false;
}

// Fills only what the guide can supply and leaves the other members at their defaults.
TValoresGuia TEdicaoGuiaTiss::Valores() const {
  TValoresGuia valores;
  valores.NumeroGuiaPrestador = FGuia->NumeroGuia();
  valores.BeneficiarioCarteira = Texto(FDadosBeneficiario->NumeroCarteira());
  // The name is left out where the version hides it; a filled one would be refused by Verificar
  // when the values come back.
  if (NomeVisivel()) valores.BeneficiarioNome = Texto(FDadosBeneficiario->NomeBeneficiario());
  // Each value whose element exists, also where the version keeps them in the guide's own
  // element rather than in an authorisation element.
  if (FDadosAutorizacao) {
    valores.AutorizacaoNumeroGuiaOperadora = Texto(FDadosAutorizacao->NumeroGuiaOperadora());
    valores.AutorizacaoData = TextoData(FDadosAutorizacao->DataAutorizacao());
    valores.AutorizacaoSenha = Texto(FDadosAutorizacao->Senha());
    valores.AutorizacaoValidadeSenha = TextoData(FDadosAutorizacao->DataValidadeSenha());
  }
  if (AtendimentoVisivel()) {
    const std::string regime =
        Texto(FDadosAtendimentoConsulta ? FDadosAtendimentoConsulta->RegimeAtendimento()
                                        : FDadosAtendimento->RegimeAtendimento());
    // The code must be a whole number within the list: "03" gives 3, while "06", "3x" and an empty
    // text leave no option chosen.
    int n = 0;
    const auto [end, error] = std::from_chars(regime.data(), regime.data() + regime.size(), n);
    if (!regime.empty() && error == std::errc() && end == regime.data() + regime.size() && n >= 1 &&
        n <= static_cast<int>(ItensRegimeAtendimento().size())) {
      valores.RegimeAtendimento = n;
    }
  }
  return valores;
}

// Returns the message of the first failing field in table order, or nullopt when everything can be
// written. For each text, existence is tested before length and length before the date.
std::optional<std::string> TEdicaoGuiaTiss::Verificar(const TValoresGuia& valores) const {
  struct TTexto {
    TCampoGuia Campo;
    // Refers to the caller's string without copying it; the table lives only as long as this call.
    const std::string& Valor;
    std::size_t Tamanho;
    bool Data;
  };
  const TTexto textos[] = {
      {TCampoGuia::NumeroGuiaPrestador, valores.NumeroGuiaPrestador, kTamanhoTexto, false},
      {TCampoGuia::BeneficiarioCarteira, valores.BeneficiarioCarteira, kTamanhoTexto, false},
      {TCampoGuia::BeneficiarioNome, valores.BeneficiarioNome, kTamanhoNome, false},
      {TCampoGuia::AutorizacaoNumeroGuiaOperadora, valores.AutorizacaoNumeroGuiaOperadora,
       kTamanhoTexto, false},
      {TCampoGuia::AutorizacaoData, valores.AutorizacaoData, kTamanhoTexto, true},
      {TCampoGuia::AutorizacaoSenha, valores.AutorizacaoSenha, kTamanhoTexto, false},
      {TCampoGuia::AutorizacaoValidadeSenha, valores.AutorizacaoValidadeSenha, kTamanhoTexto, true},
  };
  for (const TTexto& texto : textos) {
    // An empty text passes even where the element is missing, so callers may leave unavailable
    // boxes blank.
    if (texto.Valor.empty()) continue;
    if (!Editavel(texto.Campo)) {
      return fmt::format("O campo \"{}\" não existe nesta guia na versão {} do TISS.",
                         Rotulo(texto.Campo), FVersaoTiss);
    }
    if (Caracteres(texto.Valor) > texto.Tamanho) {
      return fmt::format("O campo \"{}\" aceita no máximo {} caracteres.", Rotulo(texto.Campo),
                         texto.Tamanho);
    }
    if (texto.Data && !LerData(texto.Valor)) {
      return fmt::format("O campo \"{}\" não contém uma data válida (dd/mm/aaaa).",
                         Rotulo(texto.Campo));
    }
  }
  // Zero means that no option was chosen and is not checked.
  if (valores.RegimeAtendimento != 0) {
    if (!Editavel(TCampoGuia::RegimeAtendimento)) {
      return fmt::format("O campo \"{}\" não existe nesta guia na versão {} do TISS.",
                         Rotulo(TCampoGuia::RegimeAtendimento), FVersaoTiss);
    }
    // With five options, 1 to 5 pass, and -1 or 6 is refused.
    if (valores.RegimeAtendimento < 0 ||
        valores.RegimeAtendimento > static_cast<int>(ItensRegimeAtendimento().size())) {
      return fmt::format("O campo \"{}\" não tem essa opção.",
                         Rotulo(TCampoGuia::RegimeAtendimento));
    }
  }
  return std::nullopt;
}

// Returns the refusal, or nullopt once the values are in the binding.
std::optional<std::string> TEdicaoGuiaTiss::Gravar(const TValoresGuia& valores) {
  if (auto recusa = Verificar(valores)) return recusa;
  // The number, the card and the name are written whenever they are editable, even when empty, so
  // clearing one of these boxes clears the element.
  if (Editavel(TCampoGuia::NumeroGuiaPrestador)) {
    FCabecalho->NumeroGuiaPrestador().SetValue(valores.NumeroGuiaPrestador);
  }
  if (Editavel(TCampoGuia::BeneficiarioCarteira)) {
    FDadosBeneficiario->NumeroCarteira().SetValue(valores.BeneficiarioCarteira);
  }
  if (Editavel(TCampoGuia::BeneficiarioNome)) {
    FDadosBeneficiario->NomeBeneficiario().SetValue(valores.BeneficiarioNome);
  }
  // Empty authorisation boxes keep what the file holds.
  if (!valores.AutorizacaoNumeroGuiaOperadora.empty()) {
    FDadosAutorizacao->NumeroGuiaOperadora().SetValue(valores.AutorizacaoNumeroGuiaOperadora);
  }
  if (!valores.AutorizacaoData.empty()) {
    // Dereferencing is sound because Verificar has already read this same text as a date, and a
    // filled box also means that its element exists.
    FDadosAutorizacao->DataAutorizacao().SetValue(*LerData(valores.AutorizacaoData));
  }
  if (!valores.AutorizacaoSenha.empty()) {
    FDadosAutorizacao->Senha().SetValue(valores.AutorizacaoSenha);
  }
  if (!valores.AutorizacaoValidadeSenha.empty()) {
    FDadosAutorizacao->DataValidadeSenha().SetValue(*LerData(valores.AutorizacaoValidadeSenha));
  }
  if (valores.RegimeAtendimento != 0) {
    // Two digits, as in the captions: 3 is written as "03", which Valores reads back as 3.
    const std::string codigo = fmt::format("{:02d}", valores.RegimeAtendimento);
    // The same choice as in Valores, so the code goes to the element that it was read from.
    if (FDadosAtendimentoConsulta) {
      FDadosAtendimentoConsulta->RegimeAtendimento().SetValue(codigo);
    } else {
      FDadosAtendimento->RegimeAtendimento().SetValue(codigo);
    }
  }
  return std::nullopt;
}

}  // namespace zelvano::guide
