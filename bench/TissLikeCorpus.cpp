/*
 * Builds a synthetic guide batch as one string, appended piece by piece until it reaches a
 * requested size. GenerateGuideBatch owns the string, and a TWriter holding a reference to it adds
 * elements with the layout's line breaks and indentation. Header writes the fixed opening part
 * once, then Guide runs with a rising number from which the varying values are computed by
 * remainders and products. With no random source or clock involved, equal arguments give equal
 * text.
 */
#include "TissLikeCorpus.h"

#include <fmt/format.h>

#include <array>
#include <string_view>

namespace vexa::bench {
namespace {

constexpr std::array<std::string_view, 4> kNames = {
    "Jo\u00E3o da Silva", "Maria Concei\u00E7\u00E3o", "Ant\u00F4nio Ara\u00FAjo",
    "Cl\u00E1udia Mendon\u00E7a"};
constexpr std::array<std::string_view, 3> kProcedures = {"Consulta em consult\u00F3rio",
                                                         "Hemograma com contagem de plaquetas",
                                                         "Radiografia de t\u00F3rax"};

// Appends elements with indentation and line breaks as the layout asks.
class TWriter {
 public:
  TWriter(std::string& out, TLayout layout) : FOut(out), FLayout(layout) {}

  void Open(std::string_view name, std::string_view attributes = {}) {
    Line();
    FOut += '<';
    FOut += name;
    FOut += attributes;
    FOut += '>';
    ++FLevel;
  }
  // The level drops before the line is started, so the closing tag lines up with its opening tag.
  void Close(std::string_view name) {
    --FLevel;
    Line();
    fmt::format_to(std::back_inserter(FOut), "</{}>", name);
  }
  // The value goes in unescaped, so callers pass text that is already valid XML, such as "&amp;"
  // for an ampersand.
  void Value(std::string_view name, std::string_view value) {
    Line();
    fmt::format_to(std::back_inserter(FOut), "<{0}>{1}</{0}>", name, value);
  }
  void Raw(std::string_view text) { FOut += text; }

 private:
  void Line() {
    // An empty output gets no break, since an XML declaration must stand at the very start of the
    // document.
    if (FLayout == TLayout::OneLine || FOut.empty()) return;
    FOut += "\r\n";
    FOut.append(static_cast<std::size_t>(FLevel) * 2, ' ');
  }

  std::string& FOut;
  TLayout FLayout;
  int FLevel = 0;
};

void Header(TWriter& w) {
  w.Open("ans:cabecalho");
  w.Open("ans:identificacaoTransacao");
  w.Value("ans:tipoTransacao", "ENVIO_LOTE_GUIAS");
  w.Value("ans:sequencialTransacao", "1");
  w.Value("ans:dataRegistroTransacao", "2024-05-02");
  w.Value("ans:horaRegistroTransacao", "10:15:00");
  w.Close("ans:identificacaoTransacao");
  w.Open("ans:origem");
  w.Open("ans:identificacaoPrestador");
  w.Value("ans:codigoPrestadorNaOperadora", "12345");
  w.Close("ans:identificacaoPrestador");
  w.Close("ans:origem");
  w.Open("ans:destino");
  w.Value("ans:registroANS", "123456");
  w.Close("ans:destino");
  w.Value("ans:Padrao", "4.01.00");
  w.Close("ans:cabecalho");
}

void Guide(TWriter& w, std::size_t number) {
  w.Open("ans:guiaSP-SADT");
  w.Open("ans:cabecalhoGuia");
  w.Value("ans:registroANS", "123456");
  w.Value("ans:numeroGuiaPrestador", fmt::format("{:012}", number));
  w.Close("ans:cabecalhoGuia");
  w.Open("ans:dadosBeneficiario");
  w.Value("ans:numeroCarteira", fmt::format("{:020}", number * 7919));
  w.Value("ans:atendimentoRN", "N");
  w.Value("ans:nomeBeneficiario", kNames[number % kNames.size()]);
  w.Close("ans:dadosBeneficiario");
  w.Open("ans:dadosSolicitante");
  w.Open("ans:contratadoSolicitante");
  w.Value("ans:codigoPrestadorNaOperadora", "12345");
  w.Close("ans:contratadoSolicitante");
  w.Value("ans:nomeContratadoSolicitante", "Cl\u00EDnica S\u00E3o Lucas &amp; Filhos");
  w.Close("ans:dadosSolicitante");
  w.Open("ans:procedimentosExecutados");
  // One to four procedures, by the guide's number: guide 4 has one, guide 5 two, guide 7 four.
  for (std::size_t i = 0; i < 1 + number % 4; ++i) {
    w.Open("ans:procedimentoExecutado");
    w.Value("ans:sequencialItem", fmt::format("{}", i + 1));
    w.Value("ans:dataExecucao", "2024-04-30");
    w.Open("ans:procedimento");
    w.Value("ans:codigoTabela", "22");
    w.Value("ans:codigoProcedimento", fmt::format("{:08}", 10101012 + i));
    w.Value("ans:descricaoProcedimento", kProcedures[(number + i) % kProcedures.size()]);
    w.Close("ans:procedimento");
    w.Value("ans:quantidadeExecutada", "1");
    // Cents are padded to two digits: guide 305 gives 50 + 5 and 5, written "55.05".
    w.Value("ans:valorUnitario", fmt::format("{}.{:02}", 50 + number % 300, number % 100));
    w.Close("ans:procedimentoExecutado");
  }
  w.Close("ans:procedimentosExecutados");
  w.Value("ans:observacao", "");
  w.Close("ans:guiaSP-SADT");
}

}  // namespace

std::string GenerateGuideBatch(std::size_t targetBytes, TLayout layout) {
  std::string out;
  // The extra room is for what runs past targetBytes: the last guide and the closing elements.
  out.reserve(targetBytes + 4096);
  TWriter w(out, layout);
  w.Raw("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");
  w.Open("ans:mensagemTISS", " xmlns:ans=\"http://www.ans.gov.br/padroes/tiss/schemas\"");
  Header(w);
  w.Open("ans:prestadorParaOperadora");
  w.Open("ans:loteGuias");
  w.Value("ans:numeroLote", "1");
  w.Open("ans:guiasTISS");
  // The size is tested before each guide, so the last one is written whole. A target smaller than
  // the header leaves the list of guides empty.
  for (std::size_t number = 1; out.size() < targetBytes; ++number) Guide(w, number);
  w.Close("ans:guiasTISS");
  w.Close("ans:loteGuias");
  w.Close("ans:prestadorParaOperadora");
  w.Open("ans:epilogo");
  w.Value("ans:hash", "00000000000000000000000000000000");
  w.Close("ans:epilogo");
  w.Close("ans:mensagemTISS");
  return out;
}

}  // namespace vexa::bench
