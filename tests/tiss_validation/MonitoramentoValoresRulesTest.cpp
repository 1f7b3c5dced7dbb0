/*
 * Checks the totals of a guide: that they are not negative, and that they equal the sums they
 * stand for. One table of cases serves two tests. The first compares the messages with the
 * expected ones, including the corrected value each offers; the second applies every offered fix
 * to a fresh document and validates again. A third test applies a single fix to the bound document
 * itself and compares the written result with that of the valid file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MonitoramentoTestFixtures.h"

// The value field rules 050 to 061 and 084 on tweaks of one valid monitoring guide, whose
// procedures inform 600.50, 300.00 and 250.00, are paid 550.00, 250.00 and 200.00, paid to
// suppliers 100.00, 0.00 and 0.00 and co-paid 25.75, 0.00 and 0.00.
namespace vexa::tiss::validation {
namespace {

using test::At;
using test::Drop;
using test::Element;
using test::InProcedimento;
using test::Set;
using test::TCampoCase;
using test::TTweak;

// Used both to compare messages and to collect the fixes to try. ExpectEachFixSolvesItsMessage
// finds a message again by its position among those of these fields, so both of its runs must be
// filtered by the same list.
const std::vector<std::string> kCampos = {"050", "051", "052", "053", "054", "055", "056",
                                          "057", "058", "059", "060", "061", "084"};

// The first argument carries the rest of the total's name, such as "pago de diárias" or "de
// glosa". The value appears with two decimals whatever the file says, while the excerpt keeps the
// file's own text: -5 is reported as -5.00 next to an element that still reads -5.
std::string NaoNegativo(const std::string& total, const std::string& valor) {
  return "O valor total " + total + " deve ser igual ou maior que zero. Porém o valor " + valor +
         " foi encontrado.";
}
// Takes the value found first and the sum second, as do the four functions below. The valid guide
// gives 600.50 + 300.00 + 250.00 = 1150.50; without the 300.00 element the expected value falls to
// 850.50, since a procedure with no informed value adds nothing.
std::string Informado(const std::string& valor, const std::string& esperado) {
  return "O valor total informado da guia deve ser igual à soma dos valores informados de "
         "procedimentos ou itens assistenciais. O valor " +
         valor + " foi encontrado, porém o esperado é " + esperado + ".";
}
// The first of two separate checks of field 059, against the guide's own totals: 700.00 + 200.00 +
// 50.00 + 30.00 + 0.00 + 20.00 = 1000.00. Absent totals are left out, so 100.00 and 50.00 alone
// give 150.00, and negative ones count with their sign: -700.00 in place of 700.00 gives -400.00.
// The line breaks are CR LF and must match exactly.
std::string PagoTotais(const std::string& valor, const std::string& esperado) {
  return "O valor total pago ao prestador deve ser igual à soma dos dos valores dos campos abaixo "
         "no mesmo lançamento: \r\n"
         "  - Valor total pago dos procedimentos (052)\r\n"
         "  - Valor total de diárias (053)\r\n"
         "  - Valor total de taxas (054)\r\n"
         "  - Valor total de materiais (055)\r\n"
         "  - Valor total de OPME (056)\r\n"
         "  - Valor total de medicamentos (057)\r\n"
         "O valor " +
         valor + " foi encontrado, porém o esperado é " + esperado + ".";
}
// The second check of field 059, against what the procedures were paid: 550.00 + 250.00 + 200.00 =
// 1000.00. It can fail alone, as when 240.00 in the second procedure gives 990.00. If both checks
// fail, as for a paid value of 999.99, the message about the totals comes first.
std::string PagoProcedimentos(const std::string& valor, const std::string& esperado) {
  return "O valor total pago ao prestador deve ser igual à soma do campo Valor pago ao prestador "
         "executante ou reembolsado ao beneficiário (campo 073) dos procedimentos ou itens "
         "assistenciais do mesmo lançamento. O valor " +
         valor + " foi encontrado, porém o esperado é " + esperado + ".";
}
// The expected value is rounded to cents, halves upwards: a first procedure with 90.005 and two
// with 0.00 give 90.01.
std::string Fornecedores(const std::string& valor, const std::string& esperado) {
  return "O valor total pago diretamente aos fornecedores deve ser igual à soma do campo Valor "
         "pago diretamente ao fornecedor (campo 074) dos procedimentos ou itens assistenciais do "
         "mesmo lançamento. O valor " +
         valor + " foi encontrado, porém o esperado é " + esperado + ".";
}
// The comparison is made to the cent, so shares of 0.1, 0.2 and 0.3 agree with a total of 0.60 and
// give no message.
std::string CoParticipacao(const std::string& valor, const std::string& esperado) {
  return "O valor total de coparticipação deve ser igual à soma do valor de coparticipação (campo "
         "085) dos procedimentos ou itens assistenciais do mesmo lançamento. O valor " +
         valor + " foi encontrado, porém o esperado é " + esperado + ".";
}

// The three procedures of the valid guide, from the first to the end of the last.
TTweak SemProcedimentos() {
  const std::string text = test::GuiaValida();
  // Steps back from the first opening tag to the start of its line, so that the indentation goes
  // too and no stray blanks remain.
  const std::size_t begin = text.rfind('\n', text.find("<ans:procedimentos>")) + 1;
  const std::string last = "</ans:procedimentos>\n";
  // Searching from the end finds the last procedure's closing tag, so the range spans all three
  // procedures.
  const std::size_t end = text.rfind(last) + last.size();
  // The tweak looks for this whole block as it stands in the valid file. It must therefore come
  // before any tweak inside a procedure in the same list, or the block would no longer be found;
  // changes to the guide's totals can be combined with it freely.
  return {text.substr(begin, end - begin), ""};
}

// Built on the first call and kept, so both tests that use it see the same cases. Building it
// reads the valid file, through SemProcedimentos. A tweak that upsets a sum by accident needs a
// counterweight: daily rates of -200.00 lower the totals by 400.00, so fees rise from 50.00 to
// 450.00.
const std::vector<TCampoCase>& Cases() {
  // clang-format off
  static const std::vector<TCampoCase> cases = {
      {"ValidGuide", {}, {}},
      {"NoValuesElement", {{"<ans:valoresGuia>", "<ans:outro>"}, {"</ans:valoresGuia>", "</ans:outro>"},
                           Set("valorGlosaGuia", "150.50", "-1.00")}, {}},

      // Not negative; each paid total is balanced by another, so that their sum stays 1000.00.
      {"NegativeProcessed", {Set("valorProcessado", "1150.50", "-1")},
       {At("051", "O valor total processado pela operadora deve ser igual ou maior que zero. Porém o valor -1.00 foi encontrado.",
           Element("valorProcessado", "-1"))}},
      {"NegativeDailyRates", {Set("valorTotalDiarias", "200.00", "-200.00"), Set("valorTotalTaxas", "50.00", "450.00")},
       {At("053", NaoNegativo("pago de diárias", "-200.00"), Element("valorTotalDiarias", "-200.00"))}},
      {"NegativeFees", {Set("valorTotalTaxas", "50.00", "-50.00"), Set("valorTotalMateriais", "30.00", "130.00")},
       {At("054", NaoNegativo("pago de taxas e aluguéis", "-50.00"), Element("valorTotalTaxas", "-50.00"))}},
      {"NegativeMaterials", {Set("valorTotalMateriais", "30.00", "-30.00"), Set("valorTotalMedicamentos", "20.00", "80.00")},
       {At("055", NaoNegativo("pago de materiais", "-30.00"), Element("valorTotalMateriais", "-30.00"))}},
      {"NegativeOpme", {Set("valorTotalOPME", "0.00", "-10.00"), Set("valorTotalMedicamentos", "20.00", "30.00")},
       {At("056", NaoNegativo("pago de OPME", "-10.00"), Element("valorTotalOPME", "-10.00"))}},
      {"NegativeMedicines", {Set("valorTotalMedicamentos", "20.00", "-20.00"), Set("valorTotalOPME", "0.00", "40.00")},
       {At("057", NaoNegativo("pago de medicamentos", "-20.00"), Element("valorTotalMedicamentos", "-20.00"))}},
      {"NegativeGlosa", {Set("valorGlosaGuia", "150.50", "-0.01")},
       {At("058", NaoNegativo("de glosa", "-0.01"), Element("valorGlosaGuia", "-0.01"))}},
      {"ZeroGlosa", {Set("valorGlosaGuia", "150.50", "0.00")}, {}},
      {"NegativeOwnTable", {Set("valorTotalTabelaPropria", "0.00", "-5")},
       {At("061", NaoNegativo("pago em tabela própria da operadora", "-5.00"), Element("valorTotalTabelaPropria", "-5"))}},
      {"NegativeProceduresTotalAlsoUnbalancesThePaidValue", {Set("valorTotalPagoProcedimentos", "700.00", "-700.00")},
       {At("052", NaoNegativo("pago de procedimentos", "-700.00"), Element("valorTotalPagoProcedimentos", "-700.00")),
        At("059", PagoTotais("1000.00", "-400.00"), Element("valorPagoGuia", "1000.00")).Fix("-400.00")}},

      // Sums
      {"InformedTotalDiffers", {Set("valorTotalInformado", "1150.50", "1150.00")},
       {At("050", Informado("1150.00", "1150.50"), Element("valorTotalInformado", "1150.00")).Fix("1150.50")}},
      {"ProcedureWithoutInformedValueAddsNothing", {Drop("valorInformado", "300.00")},
       {At("050", Informado("1150.50", "850.50"), Element("valorTotalInformado", "1150.50")).Fix("850.50")}},
      {"PaidValueDiffersFromThePaidTotals", {Set("valorTotalDiarias", "200.00", "150.00")},
       {At("059", PagoTotais("1000.00", "950.00"), Element("valorPagoGuia", "1000.00")).Fix("950.00")}},
      {"PaidTotalsAddOnlyThoseGiven",
       {Set("valorTotalPagoProcedimentos", "700.00", "100.00"), Set("valorTotalDiarias", "200.00", "50.00"),
        Drop("valorTotalTaxas", "50.00"), Drop("valorTotalMateriais", "30.00"), Drop("valorTotalOPME", "0.00"),
        Drop("valorTotalMedicamentos", "20.00")},
       {At("059", PagoTotais("1000.00", "150.00"), Element("valorPagoGuia", "1000.00")).Fix("150.00")}},
      {"PaidValueDiffersFromTheProcedures", {InProcedimento(1, Set("valorPagoProc", "250.00", "240.00"))},
       {At("059", PagoProcedimentos("1000.00", "990.00"), Element("valorPagoGuia", "1000.00")).Fix("990.00")}},
      {"PaidValueDiffersFromBoth", {Set("valorPagoGuia", "1000.00", "999.99")},
       {At("059", PagoTotais("999.99", "1000.00"), Element("valorPagoGuia", "999.99")).Fix("1000.00"),
        At("059", PagoProcedimentos("999.99", "1000.00"), Element("valorPagoGuia", "999.99")).Fix("1000.00")}},
      {"SuppliersTotalDiffers", {InProcedimento(0, Set("valorPagoFornecedor", "100.00", "90.005"))},
       {At("060", Fornecedores("100.00", "90.01"), Element("valorPagoFornecedores", "100.00")).Fix("90.01")}},
      {"CoParticipationDiffers", {InProcedimento(0, Set("valorCoParticipacao", "25.75", "25.70"))},
       {At("084", CoParticipacao("25.75", "25.70"), Element("valorTotalCoParticipacao", "25.75")).Fix("25.70")}},
      {"CentsAddUpAfterRounding",
       {InProcedimento(0, Set("valorCoParticipacao", "25.75", "0.1")), InProcedimento(1, Set("valorCoParticipacao", "0.00", "0.2")),
        InProcedimento(2, Set("valorCoParticipacao", "0.00", "0.3")), Set("valorTotalCoParticipacao", "25.75", "0.60")}, {}},
      {"NoProcedures", {SemProcedimentos()},
       {At("050", Informado("1150.50", "0.00"), Element("valorTotalInformado", "1150.50")).Fix("0.00"),
        At("059", PagoProcedimentos("1000.00", "0.00"), Element("valorPagoGuia", "1000.00")).Fix("0.00"),
        At("060", Fornecedores("100.00", "0.00"), Element("valorPagoFornecedores", "100.00")).Fix("0.00"),
        At("084", CoParticipacao("25.75", "0.00"), Element("valorTotalCoParticipacao", "25.75")).Fix("0.00")}},
      {"NoProceduresAndZeroTotals",
       {SemProcedimentos(), Set("valorTotalInformado", "1150.50", "0.00"), Set("valorPagoFornecedores", "100.00", "0.00"),
        Set("valorTotalCoParticipacao", "25.75", "0.00")},
       {At("059", PagoProcedimentos("1000.00", "0.00"), Element("valorPagoGuia", "1000.00")).Fix("0.00")}},
  };
  // clang-format on
  return cases;
}

class MonitoramentoValoresRulesTest : public testing::TestWithParam<TCampoCase> {};

// A negative total is expected without a fix, while a wrong sum is expected with exactly one,
// which writes the sum.
TEST_P(MonitoramentoValoresRulesTest, GivesTheFieldMessages) {
  const auto arquivoTiss = test::Bind(test::Tweaked(test::GuiaValida(), GetParam().Tweaks));
  // Compares the fixes too, by their description, so a case fails if a rule offers another amount
  // than the one given to Fix.
  EXPECT_EQ(test::CampoFindings(test::RunLote(arquivoTiss), kCampos), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, MonitoramentoValoresRulesTest, testing::ValuesIn(Cases()),
                         test::CaseName);

// Each sum check's fix writes the sum, after which that check passes.
TEST(MonitoramentoValoresRulesFixTest, EachFixSolvesItsMessage) {
  int fixes = 0;
  for (const TCampoCase& kase : Cases()) {
    // The cases run inside one test here, so the name has to be added to failures to tell them
    // apart.
    SCOPED_TRACE(kase.Name);
    // A fix has to silence its own check, not the whole field. Writing 990.00 as the paid value
    // satisfies the sum of the procedures but then contradicts the totals of 1000.00; that new
    // message of field 059 has a different wording and is accepted.
    fixes += test::ExpectEachFixSolvesItsMessage(test::Tweaked(test::GuiaValida(), kase.Tweaks),
                                                 kCampos);
  }
  // Messages without fixes are skipped, so the loop would also pass if the rules stopped offering
  // them. The number is the count of Fix calls in the table, four of them in NoProcedures, and
  // must be changed along with it.
  EXPECT_EQ(fixes, 15);
}

// A fix replaces the element's text, and the file is otherwise written as it was.
TEST(MonitoramentoValoresRulesFixTest, FixChangesOnlyItsElement) {
  const std::string text =
      test::Tweaked(test::GuiaValida(), {Set("valorTotalInformado", "1150.50", "1150.00")});
  // Kept in a variable because the fix below changes this very tree, which is then written out.
  const auto arquivoTiss = test::Bind(text);
  const auto messages = test::RunLote(arquivoTiss);
  // The message of field 050 is the second of the whole, unfiltered result. Both assertions stop
  // the test before an index could run past the end.
  ASSERT_EQ(messages.Count(), 2u);
  ASSERT_EQ(messages[1]->Solvers().size(), 1u);
  // The expected text also goes through binding and writing, instead of being compared as raw
  // text, so differences that the writer itself introduces appear on both sides and cancel out.
  const std::string expected = test::Render(
      test::Bind(test::Tweaked(text, {Set("valorTotalInformado", "1150.00", "1150.50")})));
  messages[1]->Solvers()[0]->Solve();
  EXPECT_EQ(test::Render(arquivoTiss), expected);
}

}  // namespace
}  // namespace vexa::tiss::validation
