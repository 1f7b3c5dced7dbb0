/*
 * Builds the benchmark's XML documents in memory as text: SP/SADT batches and monitoring files of
 * a given number of guides. Both generators append a head, then one block per guide filled from
 * fmt templates, then a tail, and take their varying values from the guide and item counters, so
 * equal arguments give equal text. Amounts are summed in whole cents and become decimals when
 * written. The line breaks are settled first and the hash goes in last, because the digest is
 * calculated from a parse of the finished text.
 */
#include "TissCorpus.h"

#include <fmt/format.h>

#include <string_view>

#include "tiss/validation/Hash.h"
#include "xml/XmlBuilder.h"

namespace vexa::bench {
namespace {

// Must match the text inside the hash element of both tails. If a tail lost it, the search in
// WithHash would find nothing and the replacement would throw std::out_of_range.
constexpr std::string_view kHashMarker = "@HASH@";

// Procedure codes in force in the terminology tables that the build's tuss.db holds, so that
// the files get no terminology errors.
constexpr std::string_view kCodigoProcedimento = "10101012";
// Indexed by item number less one, so it needs at least as many entries as a guide has procedures,
// which is three. The entries must differ, or a guide meant to be right would repeat a code.
constexpr std::string_view kCodigosMonitoramento[] = {"10101012", "10101020", "10101039"};

// The file with its hash: the digest of its texts before the epilogue, in the standard's code
// page.
std::string WithHash(std::string text) {
  // The marker is still in the epilogue when the text is parsed, which does not matter because the
  // digest covers what comes before it.
  const auto document = xml::TXmlMappingBuilder().GetXml(text);
  const std::string hash =
      tiss::validation::THashCalculator::Calculate(document, cryptography::TEncoding::Ansi);
  // Replaces the first occurrence, so the marker must not appear in the guides. The digest need
  // not be as long as the marker.
  text.replace(text.find(kHashMarker), kHashMarker.size(), hash);
  return text;
}

// Amounts in cents, written with two decimals.
std::string Amount(long cents) {
  // The remainder is padded to two digits: 1751 becomes 17.51 and 5 becomes 0.05. Expects an
  // amount of zero or more, since a negative remainder would bring its own minus sign after the
  // point.
  return fmt::format("{}.{:02}", cents / 100, cents % 100);
}

// Appended as it stands, without fmt, so braces here would be plain text. The benchmark's UTF-8
// variant searches for this exact spelling of the encoding declaration in order to replace it, so
// the two must change together.
constexpr std::string_view kSpSadtHead = R"(<?xml version="1.0" encoding="ISO-8859-1"?>
<ans:mensagemTISS xmlns:ans="http://www.ans.gov.br/padroes/tiss/schemas">
  <ans:cabecalho>
    <ans:identificacaoTransacao>
      <ans:tipoTransacao>ENVIO_LOTE_GUIAS</ans:tipoTransacao>
      <ans:sequencialTransacao>1</ans:sequencialTransacao>
      <ans:dataRegistroTransacao>2024-05-02</ans:dataRegistroTransacao>
      <ans:horaRegistroTransacao>10:15:00</ans:horaRegistroTransacao>
    </ans:identificacaoTransacao>
    <ans:origem>
      <ans:identificacaoPrestador>
        <ans:codigoPrestadorNaOperadora>12345</ans:codigoPrestadorNaOperadora>
      </ans:identificacaoPrestador>
    </ans:origem>
    <ans:destino>
      <ans:registroANS>123456</ans:registroANS>
    </ans:destino>
    <ans:Padrao>4.01.00</ans:Padrao>
  </ans:cabecalho>
  <ans:prestadorParaOperadora>
    <ans:loteGuias>
      <ans:numeroLote>2024050201</ans:numeroLote>
      <ans:guiasTISS>
)";

// A fmt template, in which a literal brace would have to be doubled. For guide 1 the number is
// SP000001 and the card 000000900001. The identifier placeholder shares a line with the element
// before it because its value brings its own line break, so an empty one leaves no blank line.
constexpr std::string_view kSpSadtGuideHead = R"(        <ans:guiaSP-SADT>
          <ans:cabecalhoGuia>
            <ans:registroANS>123456</ans:registroANS>
            <ans:numeroGuiaPrestador>SP{guide:06}</ans:numeroGuiaPrestador>
          </ans:cabecalhoGuia>
          <ans:dadosBeneficiario>
            <ans:numeroCarteira>{card:012}</ans:numeroCarteira>
            <ans:atendimentoRN>N</ans:atendimentoRN>{identifier}
          </ans:dadosBeneficiario>
          <ans:dadosSolicitante>
            <ans:contratadoSolicitante>
              <ans:codigoPrestadorNaOperadora>12345</ans:codigoPrestadorNaOperadora>
            </ans:contratadoSolicitante>
            <ans:nomeContratadoSolicitante>Clínica São Lucas</ans:nomeContratadoSolicitante>
            <ans:profissionalSolicitante>
              <ans:nomeProfissional>Dra. Ana Lúcia Araújo</ans:nomeProfissional>
              <ans:conselhoProfissional>06</ans:conselhoProfissional>
              <ans:numeroConselhoProfissional>54321</ans:numeroConselhoProfissional>
              <ans:UF>35</ans:UF>
              <ans:CBOS>225125</ans:CBOS>
            </ans:profissionalSolicitante>
          </ans:dadosSolicitante>
          <ans:dadosSolicitacao>
            <ans:dataSolicitacao>2024-04-29</ans:dataSolicitacao>
            <ans:caraterAtendimento>1</ans:caraterAtendimento>
            <ans:indicacaoClinica>Investigação diagnóstica</ans:indicacaoClinica>
          </ans:dadosSolicitacao>
          <ans:dadosExecutante>
            <ans:contratadoExecutante>
              <ans:cnpjContratado>11222333000181</ans:cnpjContratado>
            </ans:contratadoExecutante>
            <ans:CNES>1234567</ans:CNES>
          </ans:dadosExecutante>
          <ans:dadosAtendimento>
            <ans:tipoAtendimento>23</ans:tipoAtendimento>
            <ans:indicacaoAcidente>9</ans:indicacaoAcidente>
            <ans:regimeAtendimento>01</ans:regimeAtendimento>
          </ans:dadosAtendimento>
          <ans:procedimentosExecutados>
)";

// The total is unit price times quantity, which agrees with the fixed factor of 1.00 in
// reducaoAcrescimo.
constexpr std::string_view kSpSadtProcedure = R"(            <ans:procedimentoExecutado>
              <ans:sequencialItem>{item}</ans:sequencialItem>
              <ans:dataExecucao>2024-04-30</ans:dataExecucao>
              <ans:procedimento>
                <ans:codigoTabela>22</ans:codigoTabela>
                <ans:codigoProcedimento>{code}</ans:codigoProcedimento>
                <ans:descricaoProcedimento>Exame laboratorial nº {item}</ans:descricaoProcedimento>
              </ans:procedimento>
              <ans:quantidadeExecutada>{quantity}</ans:quantidadeExecutada>
              <ans:reducaoAcrescimo>1.00</ans:reducaoAcrescimo>
              <ans:valorUnitario>{unit}</ans:valorUnitario>
              <ans:valorTotal>{total}</ans:valorTotal>
            </ans:procedimentoExecutado>
)";

// Both totals take the same sum, as the guide charges for nothing besides its procedures.
constexpr std::string_view kSpSadtGuideTail = R"(          </ans:procedimentosExecutados>
          <ans:observacao>Paciente em jejum de 8 horas</ans:observacao>
          <ans:valorTotal>
            <ans:valorProcedimentos>{total}</ans:valorProcedimentos>
            <ans:valorTotalGeral>{total}</ans:valorTotalGeral>
          </ans:valorTotal>
        </ans:guiaSP-SADT>
)";

// Closes the elements that kSpSadtHead leaves open, so the two must change together.
constexpr std::string_view kSpSadtTail = R"(      </ans:guiasTISS>
    </ans:loteGuias>
  </ans:prestadorParaOperadora>
  <ans:epilogo>
    <ans:hash>@HASH@</ans:hash>
  </ans:epilogo>
</ans:mensagemTISS>
)";

// Like the SP/SADT head, it is appended without fmt, and its encoding declaration is searched for
// by its exact spelling.
constexpr std::string_view kMonitoramentoHead = R"(<?xml version="1.0" encoding="ISO-8859-1"?>
<ans:mensagemEnvioANS xmlns:ans="http://www.ans.gov.br/padroes/tiss/schemas">
  <ans:cabecalho>
    <ans:identificacaoTransacao>
      <ans:tipoTransacao>MONITORAMENTO</ans:tipoTransacao>
      <ans:numeroLote>202405</ans:numeroLote>
      <ans:competenciaLote>202404</ans:competenciaLote>
      <ans:dataRegistroTransacao>2024-05-02</ans:dataRegistroTransacao>
      <ans:horaRegistroTransacao>10:15:00</ans:horaRegistroTransacao>
    </ans:identificacaoTransacao>
    <ans:registroANS>123456</ans:registroANS>
    <ans:versaoPadrao>1.02.00</ans:versaoPadrao>
  </ans:cabecalho>
  <ans:Mensagem>
    <ans:operadoraParaANS>
)";

// The attendance placeholder starts its line, and its value brings its own indentation and final
// line break, so an empty value removes the elements without a trace. The one total fills the
// informed, processed and paid amounts, while the other amounts stay at 0.00, so that the figures
// agree with each other.
constexpr std::string_view kMonitoramentoGuideHead = R"(      <ans:guiaMonitoramento>
        <ans:tipoRegistro>1</ans:tipoRegistro>
        <ans:versaoTISSPrestador>023</ans:versaoTISSPrestador>
        <ans:formaEnvio>1</ans:formaEnvio>
        <ans:dadosContratadoExecutante>
          <ans:CNES>1234567</ans:CNES>
          <ans:identificadorExecutante>1</ans:identificadorExecutante>
          <ans:codigoCNPJ_CPF>11222333000181</ans:codigoCNPJ_CPF>
          <ans:municipioExecutante>{city}</ans:municipioExecutante>
        </ans:dadosContratadoExecutante>
        <ans:dadosBeneficiario>
          <ans:identBeneficiario>
            <ans:numeroCartaoNacionalSaude>{card}</ans:numeroCartaoNacionalSaude>
            <ans:sexo>3</ans:sexo>
            <ans:dataNascimento>1980-01-15</ans:dataNascimento>
            <ans:municipioResidencia>355030</ans:municipioResidencia>
          </ans:identBeneficiario>
          <ans:numeroRegistroPlano>{plan:09}</ans:numeroRegistroPlano>
        </ans:dadosBeneficiario>
        <ans:tipoEventoAtencao>2</ans:tipoEventoAtencao>
        <ans:origemEventoAtencao>1</ans:origemEventoAtencao>
        <ans:numeroGuia_prestador>{providerNumber}</ans:numeroGuia_prestador>
        <ans:numeroGuia_operadora>{operatorNumber}</ans:numeroGuia_operadora>
        <ans:identificacaoReembolso>00000000000000000000</ans:identificacaoReembolso>
        <ans:dataRealizacao>2024-04-10</ans:dataRealizacao>
        <ans:dataProtocoloCobranca>2024-04-15</ans:dataProtocoloCobranca>
        <ans:dataPagamento>2024-04-25</ans:dataPagamento>
        <ans:dataProcessamentoGuia>2024-04-20</ans:dataProcessamentoGuia>
{attendance}        <ans:valoresGuia>
          <ans:valorTotalInformado>{total}</ans:valorTotalInformado>
          <ans:valorProcessado>{total}</ans:valorProcessado>
          <ans:valorTotalPagoProcedimentos>{total}</ans:valorTotalPagoProcedimentos>
          <ans:valorTotalDiarias>0.00</ans:valorTotalDiarias>
          <ans:valorTotalTaxas>0.00</ans:valorTotalTaxas>
          <ans:valorTotalMateriais>0.00</ans:valorTotalMateriais>
          <ans:valorTotalOPME>0.00</ans:valorTotalOPME>
          <ans:valorTotalMedicamentos>0.00</ans:valorTotalMedicamentos>
          <ans:valorGlosaGuia>0.00</ans:valorGlosaGuia>
          <ans:valorPagoGuia>{total}</ans:valorPagoGuia>
          <ans:valorPagoFornecedores>0.00</ans:valorPagoFornecedores>
          <ans:valorTotalTabelaPropria>0.00</ans:valorTotalTabelaPropria>
          <ans:valorTotalCoParticipacao>0.00</ans:valorTotalCoParticipacao>
        </ans:valoresGuia>
)";

// The informed and paid figures share their placeholders, so nothing is left unpaid, in line with
// the zero valorGlosaGuia of the guide.
constexpr std::string_view kMonitoramentoProcedure = R"(        <ans:procedimentos>
          <ans:identProcedimento>
            <ans:codigoTabela>{table}</ans:codigoTabela>
            <ans:Procedimento>
              <ans:codigoProcedimento>{code}</ans:codigoProcedimento>
            </ans:Procedimento>
          </ans:identProcedimento>
          <ans:quantidadeInformada>{quantity}</ans:quantidadeInformada>
          <ans:valorInformado>{value}</ans:valorInformado>
          <ans:quantidadePaga>{quantity}</ans:quantidadePaga>
          <ans:valorPagoProc>{value}</ans:valorPagoProc>
          <ans:valorPagoFornecedor>0.00</ans:valorPagoFornecedor>
          <ans:valorCoParticipacao>0.00</ans:valorCoParticipacao>
        </ans:procedimentos>
)";

// What an SP/SADT guide of the contracted network must tell of its attendance.
constexpr std::string_view kMonitoramentoAtendimento =
    R"(        <ans:caraterAtendimento>1</ans:caraterAtendimento>
        <ans:tipoAtendimento>05</ans:tipoAtendimento>
        <ans:regimeAtendimento>01</ans:regimeAtendimento>
)";

// The values of a monitoring guide that the rules check, right and wrong.
struct TMonitoramentoValues {
  // Goes into municipioExecutante; the beneficiary's municipioResidencia is fixed in the template
  // and is the same in both sets.
  std::string_view City;
  // With weights from 15 down to 1, the digits of the right card sum to 550, a multiple of 11;
  // those of the wrong card sum to 560, which is not.
  std::string_view Card;
  std::string_view Attendance;
  std::string_view TableOfReference;
  // Gives all procedures of a guide the first code. A guide with a single procedure therefore
  // shows no repetition.
  bool RepeatedCodes;
};

// The values are matched to the fields by position, and four of them are string views, so two in
// the wrong order would still compile.
constexpr TMonitoramentoValues kRightValues{"3550308", "898001234567808", kMonitoramentoAtendimento,
                                            "22", false};
// 355030 is no city of tuss.db, the card's check digit is wrong, the attendance is missing,
// table 00 is no term of table 87 and the three procedures share one code.
constexpr TMonitoramentoValues kWrongValues{"355030", "898001234567890", "", "00", true};

constexpr std::string_view kMonitoramentoGuideTail = "      </ans:guiaMonitoramento>\n";

constexpr std::string_view kMonitoramentoTail = R"(    </ans:operadoraParaANS>
  </ans:Mensagem>
  <ans:epilogo>
    <ans:hash>@HASH@</ans:hash>
  </ans:epilogo>
</ans:mensagemEnvioANS>
)";

// The text without its line breaks and the blanks that indent the next line.
std::string OnOneLine(const std::string& text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    // A line break is dropped together with the blanks after it, while blanks inside a line, as
    // between the words of a description, are kept. The inner loop stops on the last blank and the
    // outer increment steps past it. Its bound check covers a break that ends the text.
    if (text[at] != '\n') {
      result += text[at];
      continue;
    }
    while (at + 1 < text.size() && text[at + 1] == ' ') ++at;
  }
  return result;
}

// Expects bare line feeds, as the templates have them; a text already holding CR LF would get a
// second carriage return.
std::string WithCrLf(const std::string& text) {
  std::string result;
  // Leaves room for one added character in 32. Shorter lines would merely cost a reallocation.
  result.reserve(text.size() + text.size() / 32);
  for (const char c : text) {
    if (c == '\n') result += '\r';
    result += c;
  }
  return result;
}

}  // namespace

// With zero guides the result is the head and tail alone. An identifierLength of zero leaves the
// identifier element out; otherwise the first guide alone carries a value of exactly that many
// characters, which makes one huge text node.
std::string GenerateSpSadtBatch(int guides, std::size_t identifierLength) {
  std::string text(kSpSadtHead);
  for (int guide = 1; guide <= guides; ++guide) {
    std::string identifier;
    if (guide == 1 && identifierLength > 0) {
      std::string value;
      value.reserve(identifierLength);
      while (value.size() < identifierLength) value += "QUJD";
      // The loop adds four characters at a time and may overshoot by up to three: for a length of
      // 10 it stops at 12, and this cuts the value back.
      value.resize(identifierLength);
      identifier = "\n            <ans:identificadorBeneficiario>" + value +
                   "</ans:identificadorBeneficiario>";
    }
    // fmt::runtime puts off the check of the template to the run, so a placeholder without a
    // matching argument throws fmt::format_error instead of failing the build.
    text += fmt::format(fmt::runtime(kSpSadtGuideHead), fmt::arg("guide", guide),
                        fmt::arg("card", 900000 + guide), fmt::arg("identifier", identifier));
    long guideTotal = 0;
    for (int item = 1; item <= 5; ++item) {
      // Runs from 1 to 3. Guide 1, item 1 has quantity 3 at 1751 cents, so its total is 52.53; the
      // five items of that guide add up to 220.10.
      const int quantity = 1 + (guide + item) % 3;
      const long unit = 1500 + 250L * item + guide % 7;
      guideTotal += unit * quantity;
      text +=
          fmt::format(fmt::runtime(kSpSadtProcedure), fmt::arg("item", item),
                      fmt::arg("code", kCodigoProcedimento), fmt::arg("quantity", quantity),
                      fmt::arg("unit", Amount(unit)), fmt::arg("total", Amount(unit * quantity)));
    }
    text += fmt::format(fmt::runtime(kSpSadtGuideTail), fmt::arg("total", Amount(guideTotal)));
  }
  text += kSpSadtTail;
  // Line breaks are converted before hashing, so that WithHash parses the text in its final form.
  return WithHash(WithCrLf(text));
}

// Any findings value other than None puts the wrong values into every guide. The shape sets the
// number of procedures and the length of numbers and amounts, independently of the findings.
std::string GenerateMonitoramento(int guides, TRuleFindings findings, TLayout layout,
                                  TGuideShape shape) {
  const TMonitoramentoValues& values =
      findings == TRuleFindings::None ? kRightValues : kWrongValues;
  const bool full = shape == TGuideShape::ThreeProcedures;
  std::string text(kMonitoramentoHead);
  for (int guide = 1; guide <= guides; ++guide) {
    // Procedures are gathered apart because the guide's head, which comes before them in the file,
    // already states their total.
    std::string procedures;
    long guideTotal = 0;
    // In the short shape the count cycles: guide 1 has two procedures, guide 2 three and guide 3
    // one.
    const int items = full ? 3 : 1 + guide % 3;
    for (int item = 1; item <= items; ++item) {
      // Guide 1, item 1 gives 21.26 in the full shape and 0.02 in the short one, where no value
      // exceeds 0.11. The quantity is one in both shapes, so the values are summed without
      // multiplying.
      const long value = full ? 2000 + 125L * item + guide % 11 : item + guide % 9;
      guideTotal += value;
      const std::string_view code = kCodigosMonitoramento[values.RepeatedCodes ? 0 : item - 1];
      procedures += fmt::format(fmt::runtime(kMonitoramentoProcedure),
                                fmt::arg("table", values.TableOfReference), fmt::arg("code", code),
                                fmt::arg("quantity", full ? "1.0000" : "1"),
                                fmt::arg("value", Amount(value)));
    }
    // Padding keeps the full numbers at nine characters, MP0000001 for guide 1, up to guide
    // 9,999,999; the short shape writes just 1.
    const std::string providerNumber =
        full ? fmt::format("MP{:07}", guide) : fmt::format("{}", guide);
    const std::string operatorNumber =
        full ? fmt::format("MO{:07}", guide) : fmt::format("{}", guide);
    // The plan number cycles through 50 values, 400000000 to 400000049, so plans recur across
    // guides.
    text += fmt::format(
        fmt::runtime(kMonitoramentoGuideHead), fmt::arg("providerNumber", providerNumber),
        fmt::arg("operatorNumber", operatorNumber), fmt::arg("plan", 400000000 + guide % 50),
        fmt::arg("city", values.City), fmt::arg("card", values.Card),
        fmt::arg("attendance", values.Attendance), fmt::arg("total", Amount(guideTotal)));
    text += procedures;
    text += kMonitoramentoGuideTail;
  }
  text += kMonitoramentoTail;
  // The one-line layout has no line breaks left to convert, and it loses the one at the end of the
  // file as well.
  return WithHash(layout == TLayout::Indented ? WithCrLf(text) : OnOneLine(text));
}

}  // namespace vexa::bench
