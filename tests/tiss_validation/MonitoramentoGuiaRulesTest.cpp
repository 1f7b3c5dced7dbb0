/*
 * Checks which messages the monitoring guide rules give when elements of a guide are changed,
 * dropped or added. Each table entry pairs a list of text tweaks with the exact findings expected.
 * The parameterised test applies the tweaks to the valid guide's text, binds the result, runs the
 * batch rules on it and compares the findings for the listed fields. Constants are initialised
 * from top to bottom and build on one another, so shared text has to stand above the messages, and
 * the messages above the table. A second test applies the fixes that some findings carry and
 * counts them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MonitoramentoTestFixtures.h"

// The field rules 010 to 049 on tweaks of one valid monitoring guide.
namespace vexa::tiss::validation {
namespace {

using test::At;
using test::AtNoExcerpt;
using test::Drop;
using test::Element;
using test::Nowhere;
using test::Set;
using test::TCampoCase;
using test::TTweak;

// These field numbers go to CampoFindings with the messages of a run. 080 stands after 033 because
// its cases sit among the date rules. A valid guide still gets the success message of the
// batch-size rule, yet its expected list is empty, so that message is no finding here.
const std::vector<std::string> kCampos = {"010", "014", "015", "016", "017", "018", "019", "023",
                                          "024", "025", "029", "030", "031", "032", "033", "080",
                                          "034", "038", "039", "040", "045", "046", "049"};

// Exactly twenty zeros. The length matters: an identification of "000" is still reported under
// 025, with this string as its fix. The constant is used by the reimbursement tweaks, the expected
// excerpts and the expected fixes alike.
const std::string kZeros = "00000000000000000000";
// Common ending of the messages for the fields that depend on the guide type. It begins with a
// space because it is joined straight onto the words before it, and it must be defined before the
// constants that add it.
const std::string kRedes =
    " e a origem da guia for igual a 1 (rede contratada, referenciada ou credenciada), 2 (rede "
    "própria - cooperados) ou 3 (rede própria - demais prestadores).";

// The blank at the end belongs to the message, and the comparison is exact, so trimming it would
// break the 010 case. The message is expected for origin 1. With origin 4, or with no origin at
// all, a missing version gives no 010.
const std::string kVersao =
    "A versão TISS utilizada pelo prestador não foi informada, conforme tabela de domínio nº 69. ";
// Due only while the guide has no national health card number. CardWithoutTheNoCardData adds a
// card and drops the sex, and no finding is expected. Renaming the whole identification element
// also gives none, so the rule needs that group to be there.
const std::string kSexo =
    "Caso o cartão nacional de saúde não seja informado, é necessário informar o sexo do "
    "beneficiário.";
// One of two messages under 018: this one is for a missing date, the other for a birth after the
// realisation date. With realisation on 2024-04-01, a birth on the same day passes and one on
// 2024-04-02 fails. Without a realisation date there is nothing to compare, and no finding is
// expected.
const std::string kNascimento =
    "Caso o cartão nacional de saúde não seja informado, é necessário informar a data de "
    "nascimento do beneficiário.";
// Stands for a missing municipality, whereas a code that is present but unknown gets a different
// 019 message: 3304557 passes and 3304558 does not. Once a card number is given, even the code "1"
// goes unreported.
const std::string kResidencia =
    "Caso o cartão nacional de saúde não seja informado, é necessário informar o município de "
    "residência do beneficiário.";
// Expected when only the origin is changed to 4 and the number stays PR-2024-0001. The finding
// sits on the number's own element and carries the twenty zeros as its fix.
const std::string kGuiaPrestador =
    "Quando a origem da guia for igual a 4 (reembolso), o campo número da guia no prestador deve "
    "ser preenchido com \"00000000000000000000\" (20 zeros).";
// The twin of the provider number's message, for field 024. Both come from the same change of
// origin, so a case that sets origin 4 without zeroing the numbers has to expect the two together.
const std::string kGuiaOperadora =
    "Quando a origem da guia for igual a 4 (reembolso), o campo número da guia na operadora deve "
    "ser preenchido com \"00000000000000000000\" (20 zeros).";
// Covers origins 1 to 3, where the right value is known in advance, so the expected finding has a
// fix. The check is on the exact string and not on its numeric value: "000" is reported.
const std::string kReembolsoZerado =
    "Quando a origem da conta for igual a 1 (Rede contratada, referenciada ou credenciada), 2 "
    "(Rede própria - cooperados) ou 3 (Rede própria - demais prestadores), o campo identificação "
    "do reembolso deve ser preenchido com \"00000000000000000000\" (20 zeros).";
// The reverse of the rule above, for origin 4. Here the expected finding has no fix, since the
// rule only says what the value must not be. The count in the fix test at the end relies on this.
const std::string kReembolsoNaoZerado =
    "Quando a origem da conta for igual a 4 (Reembolso), o campo identificação do reembolso deve "
    "ser diferente de \"00000000000000000000\" (20 zeros).";

// Messages of this kind report a field that is present on a guide type that may not have it. The
// case adds a consultation type of 1 to the valid guide, which is of type 3, and expects the
// excerpt to be that added element.
const std::string kConsultaSo =
    "O tipo da consulta só deverá ser informado quando o tipo da guia for igual a 1 (Consulta) ou "
    "2 (SP/SADT)" +
    kRedes;
// The counterpart for a field that is absent. It is expected for a type 1 guide of origin 1, and
// not for the same guide turned into a reimbursement.
const std::string kConsultaFalta =
    "Tipo de consulta não informado. O tipo da consulta deverá ser informado quando o tipo da "
    "guia for igual a 1 (Consulta) ou 2 (SP/SADT)" +
    kRedes;
// Unlike the messages for missing fields, the ones for surplus fields do not depend on the origin.
// A dental guide, type 4, with hospitalisation fields gets the same four findings, 038, 039, 040
// and 049, whether its origin is 1 or 4.
const std::string kCaraterSo =
    "O caráter do atendimento só deverá ser informado quando o tipo da guia for igual a 2 "
    "(SP/SADT) ou 3 (Internação)" +
    kRedes;
// Still due when the guide has no origin at all, which sets 038 apart from 039, 040, 046 and 049:
// those stay silent without an origin. With origin 4 none of the five is due.
const std::string kCaraterFalta =
    "Caráter do atendimento não informado. O caráter do atendimento deverá ser informado quando o "
    "tipo da guia for igual a 2 (SP/SADT) ou 3 (Internação)" +
    kRedes;
const std::string kInternacaoSo =
    "O tipo de internação só deverá ser informado quando o tipo da guia for igual a 3 "
    "(Internação)" +
    kRedes;
// Expected on a type 3 guide of origin 1 together with 040, 046 and 049 when the four fields are
// dropped at once. One missing field does not hide the next, and the findings come in field order.
const std::string kInternacaoFalta =
    "Tipo de internação não informado. O tipo de internação deverá ser informado quando o tipo "
    "da guia for 3 (Internação)" +
    kRedes;
const std::string kRegimeSo =
    "O regime de internação só deverá ser informado quando o tipo da guia for igual a 3 "
    "(Internação)" +
    kRedes;
const std::string kRegimeFalta =
    "Regime de internação não informado. O regime de internação deverá ser informado quando o "
    "tipo da guia for 3 (Internação)" +
    kRedes;
// The case puts an attendance type of 05 in front of the billing type of a type 3 guide. The
// excerpt keeps the leading zero, as it is the element's text.
const std::string kAtendimentoSo =
    "O tipo de atendimento só deverá ser informado quando o tipo da guia for igual a 2 (SP/SADT)" +
    kRedes;
// The SP/SADT case changes the type from 3 to 2 and drops the hospitalisation and billing fields,
// but keeps the character and the closing reason, which a type 2 guide must have. That leaves 045
// as the only finding.
const std::string kAtendimentoFalta =
    "Tipo de atendimento não informado. O tipo de atendimento deverá ser informado quando o tipo "
    "da guia for 2 (SP/SADT)" +
    kRedes;
// Has no counterpart for a surplus billing type in this table. The dental cases keep the billing
// type, which type 4 requires, and so expect nothing under 046.
const std::string kFaturamentoFalta =
    "Tipo de faturamento não informado. O tipo de faturamento deverá ser informado quando o tipo "
    "da guia for 3 (Internação) ou 4 (Odonto)" +
    kRedes;
// Applies to types other than 2 and 3. The dental case reaches it by changing only the guide type
// to 4, leaving the reason 12 of the valid guide in place.
const std::string kMotivoSo =
    "O motivo do encerramento do atendimento só deverá ser informado quando o tipo da guia for "
    "igual a 2 (SP/SADT) ou 3 (Internação)" +
    kRedes;
const std::string kMotivoFalta =
    "Motivo de encerramento do atendimento não informado. O motivo de encerramento deverá ser "
    "informado quando o tipo da guia for 2 (SP/SADT) ou 3 (Internação)" +
    kRedes;

// A reimbursed guide whose numbers and identification are as a reimbursement wants them.
std::vector<TTweak> Reembolso(std::vector<TTweak> more = {}) {
  // These four tweaks belong together. Changing the origin to 4 alone would bring findings under
  // 023, 024 and 025, which would mix with the one a case is about. With all four, and nothing
  // more, the guide is expected to have no findings.
  std::vector<TTweak> tweaks = {Set("origemEventoAtencao", "1", "4"),
                                Set("numeroGuia_prestador", "PR-2024-0001", kZeros),
                                Set("numeroGuia_operadora", "OP-2024-0001", kZeros),
                                Set("identificacaoReembolso", kZeros, "RB-2024-0001")};
  // The caller's tweaks follow the four basic ones. Cases use this to change the guide type or
  // drop fields on an otherwise correct reimbursement.
  tweaks.insert(tweaks.end(), more.begin(), more.end());
  return tweaks;
}

// Takes off what a type 3 guide carries, for the cases that turn it into a consultation. By the
// wording of the messages above, a type 1 guide may not have the character, hospitalisation type,
// regime or closing reason, so leaving them in would blur the one finding wanted under 034.
const TTweak kSemCaraterTipoRegimeFaturamentoMotivo[] = {
    Drop("caraterAtendimento", "1"), Drop("tipoInternacao", "1"), Drop("regimeInternacao", "1"),
    Drop("tipoFaturamento", "4"), Drop("motivoSaida", "12")};

// Takes the first list by value and appends to that copy, so the caller's list stays as it was.
// The span lets the plain array above be passed without first making a vector of it.
std::vector<TTweak> With(std::vector<TTweak> tweaks, std::span<const TTweak> more) {
  tweaks.insert(tweaks.end(), more.begin(), more.end());
  return tweaks;
}

// clang-format off
const TCampoCase kCases[] = {
    {"ValidGuide", {}, {}},

    // 010
    {"NoProviderVersion", {Drop("versaoTISSPrestador", "023")}, {AtNoExcerpt("010", kVersao)}},
    {"NoProviderVersionOnReimbursement", {Set("origemEventoAtencao", "1", "4"), Drop("versaoTISSPrestador", "023")},
     {At("023", kGuiaPrestador, Element("numeroGuia_prestador", "PR-2024-0001")).Fix(kZeros),
      At("024", kGuiaOperadora, Element("numeroGuia_operadora", "OP-2024-0001")).Fix(kZeros),
      At("025", kReembolsoNaoZerado, Element("identificacaoReembolso", kZeros))}},
    {"NoOriginNoVersion", {Drop("origemEventoAtencao", "1"), Drop("versaoTISSPrestador", "023")}, {}},

    // 014, 015
    {"InvalidCnpj", {Set("codigoCNPJ_CPF", "11222333000181", "11222333000180")},
     {At("014", "O CNPJ informado do prestador executante está inválido.",
         Element("codigoCNPJ_CPF", "11222333000180"))}},
    {"FormattedCnpj", {Set("codigoCNPJ_CPF", "11222333000181", "11.222.333/0001-81")},
     {At("014", "O CNPJ informado do prestador executante está inválido.",
         Element("codigoCNPJ_CPF", "11.222.333/0001-81"))}},
    {"CnpjUnderTheCpfIdentifier", {Set("identificadorExecutante", "1", "2")},
     {At("014", "O CPF informado do prestador executante está inválido.",
         Element("codigoCNPJ_CPF", "11222333000181"))}},
    {"ValidCpf", {Set("identificadorExecutante", "1", "2"), Set("codigoCNPJ_CPF", "11222333000181", "52998224725")}, {}},
    {"OtherIdentifierIsNotChecked", {Set("identificadorExecutante", "1", "3"), Set("codigoCNPJ_CPF", "11222333000181", "1")}, {}},
    {"UnknownProviderMunicipality", {Set("municipioExecutante", "3550308", "355030")},
     {At("015", "O código IBGE do município de localização do prestador executante está inválido.",
         Element("municipioExecutante", "355030"))}},

    // 016 to 019
    {"InvalidCard", {{"<ans:identBeneficiario>\n", "<ans:identBeneficiario>" + Element("numeroCartaoNacionalSaude", "123456789010001")}},
     {At("016", "O número do cartão nacional de saúde \"123456789010001\" está inválido.",
         Element("numeroCartaoNacionalSaude", "123456789010001"))}},
    {"CardWithoutTheNoCardData",
     {{"<ans:identBeneficiario>\n", "<ans:identBeneficiario>" + Element("numeroCartaoNacionalSaude", "123456789010000")},
      Drop("sexo", "3"), Set("dataNascimento", "1980-02-29", "2025-01-01"), Set("municipioResidencia", "3304557", "1")}, {}},
    {"NoSex", {Drop("sexo", "3")}, {AtNoExcerpt("017", kSexo)}},
    {"NoNoCardData", {Drop("sexo", "3"), Drop("dataNascimento", "1980-02-29"), Drop("municipioResidencia", "3304557")},
     {AtNoExcerpt("017", kSexo), AtNoExcerpt("018", kNascimento), AtNoExcerpt("019", kResidencia)}},
    {"BornAfterTheRealisation", {Set("dataNascimento", "1980-02-29", "2024-04-02")},
     {At("018", "A data de nascimento do beneficiário deve ser menor ou igual à data de realização do procedimento.",
         Element("dataNascimento", "2024-04-02"))}},
    {"BornOnTheRealisationDay", {Set("dataNascimento", "1980-02-29", "2024-04-01")}, {}},
    {"BirthWithoutRealisation", {Set("dataNascimento", "1980-02-29", "2024-04-02"), Drop("dataRealizacao", "2024-04-01")}, {}},
    {"UnknownResidence", {Set("municipioResidencia", "3304557", "3304558")},
     {At("019", "O código IBGE do município de residência do beneficiário está inválido.",
         Element("municipioResidencia", "3304558"))}},
    {"NoBeneficiaryIdentification", {{"<ans:identBeneficiario>", "<ans:outro>"}, {"</ans:identBeneficiario>", "</ans:outro>"}}, {}},

    // 023 to 025
    {"ReimbursementWithZeros", Reembolso(), {}},
    {"ReimbursementIdentificationNotZeros", {Set("identificacaoReembolso", kZeros, "000")},
     {At("025", kReembolsoZerado, Element("identificacaoReembolso", "000")).Fix(kZeros)}},

    // 029 to 033, 080 (reference date: the header's 2024-05-02)
    {"PaidOnTheTransactionDate", {Set("dataPagamento", "2024-04-25", "2024-05-02")},
     {At("033", "A data do pagamento deve ser anterior à data atual.", Element("dataPagamento", "2024-05-02"))}},
    {"PaidTheDayBefore", {Set("dataPagamento", "2024-04-25", "2024-05-01")}, {}},
    {"RealisedOnTheTransactionDate", {Set("dataRealizacao", "2024-04-01", "2024-05-02")},
     {At("029", "A data de realização deve ser anterior à data atual.", Element("dataRealizacao", "2024-05-02")),
      At("032", "A data do protocolo da cobrança deve ser maior ou igual à data de realização.",
         Element("dataProtocoloCobranca", "2024-04-08"))}},
    {"BillingPeriodAfterTheReferenceAndReversed",
     {Set("dataInicialFaturamento", "2024-04-01", "2024-05-04"), Set("dataFimPeriodo", "2024-04-05", "2024-05-03")},
     {At("030", "A data de início do faturamento deve ser anterior à data atual.", Element("dataInicialFaturamento", "2024-05-04")),
      At("031", "A data final do período deve ser anterior à data atual.", Element("dataFimPeriodo", "2024-05-03")),
      At("031", "A data final do período deve ser maior ou igual à data de início do faturamento.", Element("dataFimPeriodo", "2024-05-03"))}},
    {"PeriodEndsOnItsStart", {Set("dataFimPeriodo", "2024-04-05", "2024-04-01")}, {}},
    {"ProtocolBeforeRealisation", {Set("dataProtocoloCobranca", "2024-04-08", "2024-03-31")},
     {At("032", "A data do protocolo da cobrança deve ser maior ou igual à data de realização.",
         Element("dataProtocoloCobranca", "2024-03-31"))}},
    {"PaidBeforeTheProtocol", {Set("dataPagamento", "2024-04-25", "2024-04-07")},
     {At("033", "A data do pagamento deve ser maior ou igual à data do protocolo de cobrança.", Element("dataPagamento", "2024-04-07"))}},
    {"PaymentDateNotADate", {Set("dataPagamento", "2024-04-25", "2024-13-45")},
     {At("033", "A data do pagamento deve ser maior ou igual à data do protocolo de cobrança.", Element("dataPagamento", "2024-13-45"))}},
    {"ProcessedOnTheLastDayOfTheCompetence", {Set("dataProcessamentoGuia", "2024-04-20", "2024-04-30")}, {}},
    {"ProcessedOutsideTheCompetence", {Set("dataProcessamentoGuia", "2024-04-20", "2024-05-01")},
     {At("080", "Quando o indicador do tipo de registro for igual a 1 (inclusão), o mês e o ano da data de "
                "processamento devem ser iguais ao mês e ao ano da competência dos dados.",
         Element("dataProcessamentoGuia", "2024-05-01"))}},
    {"ProcessedOnTheTransactionDate", {Set("dataProcessamentoGuia", "2024-04-20", "2024-05-02")},
     {At("080", "A data do processamento da guia deve ser anterior à data atual.", Element("dataProcessamentoGuia", "2024-05-02")),
      At("080", "Quando o indicador do tipo de registro for igual a 1 (inclusão), o mês e o ano da data de "
                "processamento devem ser iguais ao mês e ao ano da competência dos dados.",
         Element("dataProcessamentoGuia", "2024-05-02"))}},
    {"ChangeRecordOutsideTheCompetence", {Set("tipoRegistro", "1", "2"), Set("dataProcessamentoGuia", "2024-04-20", "2024-03-20")}, {}},
    {"NoCompetence", {Drop("competenciaLote", "202404"), Set("dataProcessamentoGuia", "2024-04-20", "2024-03-20")}, {}},

    // 034 to 049
    {"ConsultationWithoutItsType", With({Set("tipoEventoAtencao", "3", "1")}, kSemCaraterTipoRegimeFaturamentoMotivo),
     {AtNoExcerpt("034", kConsultaFalta)}},
    {"ReimbursedConsultationWithoutItsType", With(Reembolso({Set("tipoEventoAtencao", "3", "1")}), kSemCaraterTipoRegimeFaturamentoMotivo), {}},
    {"ConsultationTypeOnAHospitalisation", {{"<ans:caraterAtendimento>", Element("tipoConsulta", "1") + "<ans:caraterAtendimento>"}},
     {At("034", kConsultaSo, Element("tipoConsulta", "1"))}},
    {"SpSadtWithoutAttendanceType",
     {Set("tipoEventoAtencao", "3", "2"), Drop("tipoInternacao", "1"), Drop("regimeInternacao", "1"), Drop("tipoFaturamento", "4")},
     {Nowhere("045", kAtendimentoFalta)}},
    {"HospitalisationWithoutCharacter", {Drop("caraterAtendimento", "1")}, {Nowhere("038", kCaraterFalta)}},
    {"WithoutOriginTheCharacterIsStillDue", {Drop("origemEventoAtencao", "1"), Drop("caraterAtendimento", "1")},
     {Nowhere("038", kCaraterFalta)}},
    {"HospitalisationWithoutItsFields",
     {Drop("tipoInternacao", "1"), Drop("regimeInternacao", "1"), Drop("tipoFaturamento", "4"), Drop("motivoSaida", "12")},
     {Nowhere("039", kInternacaoFalta), Nowhere("040", kRegimeFalta), Nowhere("046", kFaturamentoFalta),
      Nowhere("049", kMotivoFalta)}},
    {"ReimbursedHospitalisationWithoutItsFields",
     Reembolso({Drop("caraterAtendimento", "1"), Drop("tipoInternacao", "1"), Drop("regimeInternacao", "1"),
                Drop("tipoFaturamento", "4"), Drop("motivoSaida", "12")}), {}},
    {"WithoutOriginTheHospitalisationFieldsAreNotDue",
     {Drop("origemEventoAtencao", "1"), Drop("tipoInternacao", "1"), Drop("regimeInternacao", "1"),
      Drop("tipoFaturamento", "4"), Drop("motivoSaida", "12")}, {}},
    {"AttendanceTypeOnAHospitalisation", {{"<ans:tipoFaturamento>", Element("tipoAtendimento", "05") + "<ans:tipoFaturamento>"}},
     {At("045", kAtendimentoSo, Element("tipoAtendimento", "05"))}},
    {"DentalWithHospitalisationFields", {Set("tipoEventoAtencao", "3", "4")},
     {At("038", kCaraterSo, Element("caraterAtendimento", "1")),
      At("039", kInternacaoSo, Element("tipoInternacao", "1")),
      At("040", kRegimeSo, Element("regimeInternacao", "1")),
      At("049", kMotivoSo, Element("motivoSaida", "12"))}},
    {"ReimbursedDentalWithHospitalisationFields", Reembolso({Set("tipoEventoAtencao", "3", "4")}),
     {At("038", kCaraterSo, Element("caraterAtendimento", "1")),
      At("039", kInternacaoSo, Element("tipoInternacao", "1")),
      At("040", kRegimeSo, Element("regimeInternacao", "1")),
      At("049", kMotivoSo, Element("motivoSaida", "12"))}},
};
// clang-format on

class MonitoramentoGuiaRulesTest : public testing::TestWithParam<TCampoCase> {};

// The date cases show how one change can touch several rules. Realisation moved to 2024-05-02
// equals the reference date, so it is not before it and gives 029; it is also later than the
// protocol date 2024-04-08, which gives 032. A processing date of 2024-05-01 is before the
// reference date but outside competence 202404, so it gives only the competence message of 080.
TEST_P(MonitoramentoGuiaRulesTest, GivesTheFieldMessages) {
  // Each case starts again from the valid text, so no tweak carries over to the next. Set and Drop
  // name the value the valid guide has now; when a value in that guide changes, the tweaks quoting
  // it have to change too.
  const auto arquivoTiss = test::Bind(test::Tweaked(test::GuiaValida(), GetParam().Tweaks));
  // Compares complete lists, in order. An additional finding, a missing one or two in the wrong
  // order fails the case, which is why cases with an empty list are real checks that nothing is
  // reported.
  EXPECT_EQ(test::CampoFindings(test::RunLote(arquivoTiss), kCampos), GetParam().Expected);
}

// Makes one test of each table entry, so a new entry runs without further code. GoogleTest
// requires the names to be unique within the suite and made only of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, MonitoramentoGuiaRulesTest, testing::ValuesIn(kCases),
                         test::CaseName);

// Every fix writes twenty zeros, after which its message is gone.
TEST(MonitoramentoGuiaRulesFixTest, EachFixSolvesItsMessage) {
  // Counts the fixes tried. Without the count, the test would also pass if no finding offered a
  // fix.
  int fixes = 0;
  // The first text only changes the origin to 4 and so gives 023 and 024 with fixes, and 025
  // without one. The second has origin 1 and a short identification, which gives a single 025 with
  // a fix.
  for (const auto& tweaks : {std::vector<TTweak>{Set("origemEventoAtencao", "1", "4")},
                             std::vector<TTweak>{Set("identificacaoReembolso", kZeros, "000")}}) {
    fixes +=
        test::ExpectEachFixSolvesItsMessage(test::Tweaked(test::GuiaValida(), tweaks), kCampos);
  }
  // Two fixes from the first text and one from the second. A rule that gains or loses a fix
  // changes this number.
  EXPECT_EQ(fixes, 3);
}

}  // namespace
}  // namespace vexa::tiss::validation
