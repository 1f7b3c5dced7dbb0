/*
 * Checks which messages the monitoring batch rules give for the procedure and package fields of a
 * guide. A case in the table holds text replacements for the valid file and the findings they must
 * lead to. The parameterised test applies the replacements, binds the text, runs the batch and
 * compares the findings of the listed fields in order. Helper functions build the long message
 * texts and the recurring tweaks, so that a case shows little beyond its codes. A last test
 * doubles the guide to show that repetition is counted per guide. The document is read and bound
 * anew for each case, while the terminology database is shared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MonitoramentoTestFixtures.h"

// The procedure and package field rules 064 to 085 on tweaks of one valid monitoring guide,
// realised on 2024-04-01, whose procedures are: table 22 code 10101012; table 63 group 001;
// table 98 code PCT001 with the package items 19/70000018 and 20/90000010.
namespace vexa::tiss::validation {
namespace {

using test::At;
using test::Drop;
using test::Element;
using test::InItemPacote;
using test::InProcedimento;
using test::Set;
using test::TCampoCase;
using test::TTweak;

// CampoFindings drops messages of fields outside this list, so a case need not name side effects
// on other fields. In NegativePaidValue the second procedure is paid -250.00 instead of 250.00,
// which takes the procedures' sum from 1000.00 to 500.00 and so also upsets the guide's paid total
// in field 059. The codes are compared as text, leading zero included, and their order here has no
// effect on the order of the findings.
const std::vector<std::string> kCampos = {"064", "065", "066", "070", "071", "072", "073",
                                          "074", "075", "085", "077", "078", "079"};

// Begins with a space because it is appended directly to a table number, as in "O termo de código
// 21 da tabela 87" for field 064. It must be defined above kCases, whose initialisation
// concatenates it: objects of one source file are initialised in the order of their definitions.
const std::string kNaoLocalizado =
    " da TUSS não foi localizado no componente de representação de conceitos em saúde do padrão "
    "TISS.";
// Expected when a group is sent under table 98. The text names no code, so the excerpt is what
// ties it to a group. It does not replace the look-up: group 002 under table 98 gives the look-up
// message for table 63 first and then this one, whereas the known group 001 gives this one alone.
const std::string kCodigoPropio =
    "Quando for utilizado código próprio da operadora, a forma de envio do procedimento ou item "
    "assistencial deve ser individualizada.";

// The text names no table because the table plays no part in a group's repetition: group 002 under
// table 63 and again under table 98 counts as repeated. Two equal groups give one such message,
// not one for each procedure.
std::string GrupoRepetido(const std::string& grupo) {
  return "O grupo de procedimento " + grupo +
         " está repetido nesse lançamento. Não pode haver, em um mesmo lançamento, repetição de "
         "grupo de procedimento ou item assistencial.";
}
// Here the table is part of the key: 10101012 under tables 22 and 18 is no repetition, while X1
// twice under table 00 is one. Repetition does not depend on the look-up. Codes of table 00 are
// not looked up and still count, and an unknown code sent twice gives two look-up messages and
// then this one.
std::string CodigoRepetido(const std::string& codigo, const std::string& tabela) {
  return "O código de procedimento " + codigo + " da tabela " + tabela +
         " está repetido nesse lançamento. Não pode haver, em um mesmo lançamento, repetição de "
         "códigos de procedimento ou item assistencial da mesma tabela de referência.";
}
// Belongs to field 078, although its text refers to field 077 for the table. The key is again
// table and code, but within one package: RepeatedItem needs two tweaks, table 20 to 19 and code
// 90000010 to 70000018, before the second item equals the first.
std::string ItemRepetido(const std::string& codigo, const std::string& tabela) {
  return "O código de procedimento " + codigo + " da tabela " + tabela +
         " está repetido no pacote. Não pode haver, em um mesmo pacote, repetição de códigos de "
         "procedimento ou item assistencial da mesma tabela de referência (campo 077).";
}
// The quantity is the number of package items in the procedure, 2 for the valid guide's third
// procedure. Fields 077, 078 and 079 share this text, with the first item as excerpt, and it takes
// the place of the checks on the single items: a table 63 or a quantity of -1 inside such a
// package gives nothing more. Without a realisation date field 078 falls silent, while 077 and 079
// still report.
std::string Pacotes(const std::string& quantidade) {
  return "Pacotes só deverão ser informados quando o campo 064 for igual a 90 ou 98. Quantidade "
         "de pacote(s) encontrado(s): " +
         quantidade;
}

// The code of a procedure in place of its group, and back.
TTweak CodigoEmVezDeGrupo(int procedimento, const std::string& grupo, const std::string& codigo) {
  // Swaps the whole element, name and text, so grupo must be the text that stands there when the
  // tweak runs; otherwise Tweaked fails the test with "not in the file". The procedure's table is
  // left alone, which is why the cases pair this with Tabela, as in table 63 to 00 and group 001
  // to code X1.
  return InProcedimento(
      procedimento, {Element("grupoProcedimento", grupo), Element("codigoProcedimento", codigo)});
}
TTweak GrupoEmVezDeCodigo(int procedimento, const std::string& codigo, const std::string& grupo) {
  // Tweaks run in the order of the list, each on the result of the one before. Limiting the search
  // to one procedure lets a case give the first procedure table 63 and group 001 without the
  // second one's equal values making the search text ambiguous in later tweaks.
  return InProcedimento(
      procedimento, {Element("codigoProcedimento", codigo), Element("grupoProcedimento", grupo)});
}
TTweak Tabela(int procedimento, const std::string& de, const std::string& para) {
  // The old table has to be given because the third procedure contains three codigoTabela
  // elements, its own 98 and the items' 19 and 20, and the text sought must occur once within the
  // procedure. Changing 98 to 00 therefore leaves the package items in place, under a table that
  // may not have them.
  return InProcedimento(procedimento, Set("codigoTabela", de, para));
}

// The third procedure's first package item, as the messages show it: indented, CR LF.
const std::string kPrimeiroItem =
    "<ans:detalhePacote>\r\n"
    "  <ans:codigoTabela>19</ans:codigoTabela>\r\n"
    "  <ans:codigoProcedimento>70000018</ans:codigoProcedimento>\r\n"
    "  <ans:quantidade>3.0000</ans:quantidade>\r\n"
    "</ans:detalhePacote>";

// clang-format off
const TCampoCase kCases[] = {
    {"ValidGuide", {}, {}},

    // 064
    {"TableNotInTable87", {Tabela(0, "22", "21")},
     {At("064", "O código da tabela está inválido. O termo de código 21 da tabela 87" + kNaoLocalizado,
         Element("codigoTabela", "21"))}},
    {"WithoutRealisationNoLookUp", {Drop("dataRealizacao", "2024-04-01"), Tabela(0, "22", "21")}, {}},

    // 065
    {"GroupUnderAnOwnTable", {Tabela(1, "63", "98")}, {At("065", kCodigoPropio, Element("grupoProcedimento", "001"))}},
    {"UnknownGroup", {InProcedimento(1, Set("grupoProcedimento", "001", "002"))},
     {At("065", "O código do grupo do procedimento está inválido. O termo de código 002 da tabela 63" + kNaoLocalizado,
         Element("grupoProcedimento", "002"))}},
    {"RepeatedGroup", {Tabela(0, "22", "63"), GrupoEmVezDeCodigo(0, "10101012", "001")},
     {At("065", GrupoRepetido("001"), Element("grupoProcedimento", "001"))}},
    {"OwnTableUnknownAndRepeatedGroup",
     {Tabela(0, "22", "63"), GrupoEmVezDeCodigo(0, "10101012", "002"), Tabela(1, "63", "98"),
      InProcedimento(1, Set("grupoProcedimento", "001", "002"))},
     {At("065", "O código do grupo do procedimento está inválido. O termo de código 002 da tabela 63" + kNaoLocalizado,
         Element("grupoProcedimento", "002")),
      At("065", kCodigoPropio, Element("grupoProcedimento", "002")),
      At("065", "O código do grupo do procedimento está inválido. O termo de código 002 da tabela 63" + kNaoLocalizado,
         Element("grupoProcedimento", "002")),
      At("065", GrupoRepetido("002"), Element("grupoProcedimento", "002"))}},

    // 066
    {"CodeToBeSentConsolidated", {Set("dataRealizacao", "2024-04-01", "2021-06-15")},
     {At("066", "O código do procedimento está inválido. O termo de código 10101012 da tabela 22 da TUSS deverá ser "
                "enviado de forma consolidada, através do código de grupo 001 (de acordo com a tabela de domínio nº 64).",
         Element("codigoProcedimento", "10101012"))}},
    {"PercentInACodeIsEchoed", {InProcedimento(0, Set("codigoProcedimento", "10101012", "10%s%d")),
                                Tabela(1, "63", "22"), CodigoEmVezDeGrupo(1, "001", "10%s%d")},
     {At("066", "O código do procedimento está inválido. O termo de código 10%s%d da tabela 22" + kNaoLocalizado,
         Element("codigoProcedimento", "10%s%d")),
      At("066", "O código do procedimento está inválido. O termo de código 10%s%d da tabela 22" + kNaoLocalizado,
         Element("codigoProcedimento", "10%s%d")),
      At("066", CodigoRepetido("10%s%d", "22"), Element("codigoProcedimento", "10%s%d"))}},
    {"SameCodeUnderAnotherTable", {Tabela(1, "63", "18"), CodigoEmVezDeGrupo(1, "001", "10101012")},
     {At("066", "O código do procedimento está inválido. O termo de código 10101012 da tabela 18" + kNaoLocalizado,
         Element("codigoProcedimento", "10101012"))}},
    {"OwnCodesAreCheckedForRepetitionOnly",
     {Tabela(0, "22", "00"), InProcedimento(0, Set("codigoProcedimento", "10101012", "X1")),
      Tabela(1, "63", "00"), CodigoEmVezDeGrupo(1, "001", "X1")},
     {At("066", CodigoRepetido("X1", "00"), Element("codigoProcedimento", "X1"))}},

    // 070 to 075, 085
    {"ZeroInformedQuantity", {InProcedimento(0, Set("quantidadeInformada", "1.0000", "0"))},
     {At("070", "O valor da quantidade informada de procedimentos deve ser maior que zero. Porém o valor 0 foi encontrado.",
         Element("quantidadeInformada", "0"))}},
    {"InformedQuantityNotANumber", {InProcedimento(0, Set("quantidadeInformada", "1.0000", "dois"))},
     {At("070", "O valor da quantidade informada de procedimentos deve ser maior que zero. Porém o valor dois foi encontrado.",
         Element("quantidadeInformada", "dois"))}},
    {"NegativeInformedValue", {InProcedimento(0, Set("valorInformado", "600.50", "-600.5"))},
     {At("071", "O valor informado do procedimento deve ser maior ou igual a zero. Porém o valor -600.5 foi encontrado.",
         Element("valorInformado", "-600.5"))}},
    {"ZeroPaidQuantity", {InProcedimento(0, Set("quantidadePaga", "1.0000", "0.0000"))}, {}},
    {"NegativePaidQuantity", {InProcedimento(2, Set("quantidadePaga", "1.0000", "-1.5"))},
     {At("072", "A quantidade paga de procedimentos deve ser maior ou igual a zero. Porém o valor -1.5 foi encontrado.",
         Element("quantidadePaga", "-1.5"))}},
    {"NegativePaidValue", {InProcedimento(1, Set("valorPagoProc", "250.00", "-250.00"))},
     {At("073", "O valor pago do procedimento deve ser maior ou igual a zero. Porém o valor -250.00 foi encontrado.",
         Element("valorPagoProc", "-250.00"))}},
    {"NegativeSupplierValue", {InProcedimento(1, Set("valorPagoFornecedor", "0.00", "-0.01"))},
     {At("074", "O valor pago diretamente ao fornecedor deve ser maior ou igual a zero. Porém o valor -0.01 foi encontrado.",
         Element("valorPagoFornecedor", "-0.01"))}},
    {"InvalidSupplierCnpj", {Set("CNPJFornecedor", "11444777000161", "11444777000160")},
     {At("075", "O CNPJ do fornecedor do item assistencial está inválido. Valor encontrado: 11444777000160.",
         Element("CNPJFornecedor", "11444777000160"))}},
    {"NegativeCoParticipation", {InProcedimento(2, Set("valorCoParticipacao", "0.00", "-3"))},
     {At("085", "O valor da coparticipação deve ser maior ou igual a zero. Porém o valor -3 foi encontrado.",
         Element("valorCoParticipacao", "-3"))}},

    // 077 to 079
    {"PackageOutsideTables90And98", {Tabela(2, "98", "00")},
     {At("077", Pacotes("2"), kPrimeiroItem), At("078", Pacotes("2"), kPrimeiroItem), At("079", Pacotes("2"), kPrimeiroItem)}},
    {"PackageItemsOfAPackageOutsideTables90And98AreNotExamined",
     {Tabela(2, "98", "00"), InItemPacote(1, Set("codigoTabela", "20", "63")), InItemPacote(1, Set("quantidade", "0.5000", "-1"))},
     {At("077", Pacotes("2"), kPrimeiroItem), At("078", Pacotes("2"), kPrimeiroItem), At("079", Pacotes("2"), kPrimeiroItem)}},
    {"ItemTableNotOfAPackage", {InItemPacote(1, Set("codigoTabela", "20", "63"))},
     {At("077", "O código da tabela do item do pacote deve ser preenchido com um dos seguintes códigos possíveis: "
                "\"00\", \"18\", \"19\", \"20\" ou \"22\".",
         Element("codigoTabela", "63"))}},
    {"ItemOfOwnTableIsNotLookedUp", {InItemPacote(1, Set("codigoTabela", "20", "00"))}, {}},
    {"UnknownItemCode", {InItemPacote(0, Set("codigoProcedimento", "70000018", "70000019"))},
     {At("078", "O código do procedimento que compõe o pacote está inválido. O termo de código 70000019 da tabela 19" +
                    kNaoLocalizado,
         Element("codigoProcedimento", "70000019"))}},
    {"RepeatedItem", {InItemPacote(1, Set("codigoTabela", "20", "19")), InItemPacote(1, Set("codigoProcedimento", "90000010", "70000018"))},
     {At("078", ItemRepetido("70000018", "19"), Element("codigoProcedimento", "70000018"))}},
    {"NegativeItemQuantity", {InItemPacote(1, Set("quantidade", "0.5000", "-0.5"))},
     {At("079", "A quantidade do procedimento ou item assistencial que compõe o pacote deve ser maior ou igual a zero. "
                "Porém o valor -0.5 foi encontrado.",
         Element("quantidade", "-0.5"))}},
    {"WithoutRealisationOnlyTheChecksWithoutLookUps",
     {Drop("dataRealizacao", "2024-04-01"), Tabela(0, "22", "21"), InProcedimento(0, Set("quantidadeInformada", "1.0000", "0")),
      InProcedimento(1, Set("grupoProcedimento", "001", "002")), Tabela(2, "98", "00")},
     {At("070", "O valor da quantidade informada de procedimentos deve ser maior que zero. Porém o valor 0 foi encontrado.",
         Element("quantidadeInformada", "0")),
      At("077", Pacotes("2"), kPrimeiroItem), At("079", Pacotes("2"), kPrimeiroItem)}},
    {"NoProcedureIdentification",
     {InProcedimento(0, {"<ans:identProcedimento>", "<ans:outro>"}), InProcedimento(0, {"</ans:identProcedimento>", "</ans:outro>"}),
      InProcedimento(2, {"<ans:identProcedimento>", "<ans:outro>"}), InProcedimento(2, {"</ans:identProcedimento>", "</ans:outro>"})}, {}},
};
// clang-format on

class MonitoramentoProcedimentosRulesTest : public testing::TestWithParam<TCampoCase> {};

// A case with an empty expectation matters as much as the others: it shows that a rule stays
// silent, as for a paid quantity of 0.0000, whereas an informed quantity of 0 is an error.
TEST_P(MonitoramentoProcedimentosRulesTest, GivesTheFieldMessages) {
  // A tweak that doesn't find its text is reported and skipped, and the test goes on. When a case
  // fails, look first for "not in the file" or "twice in the file", since a wrong message list may
  // merely follow from that.
  const auto arquivoTiss = test::Bind(test::Tweaked(test::GuiaValida(), GetParam().Tweaks));
  // Equality covers number, order, reason, excerpt, the presence of a position and the fixes. At
  // leaves the fixes empty, so these cases also require that the messages offer none.
  // CampoFindings itself checks in addition that each kept message is an error and comes from the
  // rule named after its field.
  EXPECT_EQ(test::CampoFindings(test::RunLote(arquivoTiss), kCampos), GetParam().Expected);
}

// The case names become part of the test names, so they must be unique in the table and consist of
// letters, digits and underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Cases, MonitoramentoProcedimentosRulesTest, testing::ValuesIn(kCases),
                         test::CaseName);

// Repetitions count within one guide: the second guide's procedures repeat those of the first.
TEST(MonitoramentoProcedimentosRepetitionTest, TwoGuidesRepeatNothing) {
  std::string text = test::GuiaValida();
  // The search text includes the indentation, so that the copy starts at the beginning of a line.
  // If the file's indentation changed, find would give npos and substr would throw.
  const std::size_t begin = text.find("      <ans:guiaMonitoramento>");
  const std::string last = "</ans:guiaMonitoramento>\n";
  // The first closing tag is the right one because the file has a single guide. Adding the length
  // of the tag and its line break makes the range end after a complete line, where the copy can be
  // inserted.
  const std::size_t end = text.find(last) + last.size();
  // The copy differs from the first guide in this number alone. Group 001 and the codes 10101012
  // and PCT001 thus occur twice in the batch under the same tables, and a record of seen codes
  // kept from one guide to the next would show up as messages of fields 065 and 066.
  text.insert(end, test::Replaced(text.substr(begin, end - begin), "OP-2024-0001", "OP-2024-0002"));
  const auto messages = test::RunLote(test::Bind(text));
  EXPECT_EQ(test::CampoFindings(messages, kCampos), std::vector<test::TCampoFinding>{});
  // The one message left belongs to none of the listed fields. Counting the whole result makes the
  // test fail also when doubling the guide sets off a rule that the filter above would hide.
  EXPECT_EQ(messages.Count(), 1u);
}

}  // namespace
}  // namespace vexa::tiss::validation
