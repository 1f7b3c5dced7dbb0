/*
 * Checks the rules that look at a guide as a whole: stated totals against the sums of its items,
 * and sequence numbers that must not repeat within a guide. A common set of procedures and
 * expenses with known sums feeds most tests, which vary the value block around it. The batch is
 * validated and its messages are picked by rule key, or reduced to the set of keys that reported.
 * Other tests cover which versions switch the rules on, where messages point, and what the fixes
 * write.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "LoteGuiasFixtures.h"

namespace vexa::tiss::validation {
namespace {

using test::Error;
using test::Findings;
using test::OfRule;
using test::Success;
using test::TFinding;
using test::TItem;

// Makes an item whose unit value and total are the same text, with no factor, so that the sums can
// be read straight from the arguments.
TItem Item(std::string sequencial, std::string total, std::string codigoDespesa = "02") {
  TItem item;
  item.Sequencial = std::move(sequencial);
  item.Fator.reset();
  // Has to come before the next line, which moves total away and leaves it unspecified.
  item.Unitario = total;
  item.Total = std::move(total);
  item.CodigoDespesa = std::move(codigoDespesa);
  return item;
}

// Procedures of 10.00 and 5.50 and one expense of each kind that the value block totals.
const std::vector<TItem> kProcedimentos{Item("1", "10.00"), Item("2", "5.50")};
// Code 05 sums to 100.00 for daily rates, 07 and 4 to 25.00 for fees and rentals, 03 to 4.25 for
// materials, 2 to 7.50 for medicines, 08 to 1000.00 for OPME and 01 to 3.00 for gases. Together
// that is 1139.75, and with procedures of 15.50 the grand total is 1155.25. Codes 4 and 2 have no
// leading zero and must still be counted.
const std::vector<TItem> kDespesas{Item("3", "100.00", "05"), Item("4", "20.00", "07"),
                                   Item("5", "5.00", "4"),    Item("6", "4.25", "03"),
                                   Item("7", "7.50", "2"),    Item("8", "1000.00", "08"),
                                   Item("9", "3.00", "01")};

// Puts the value block after both lists. Passing {} for despesas leaves the list without items, so
// only the procedures count towards the grand total.
std::string SpSadt(const std::string& valorTotal, const std::vector<TItem>& despesas = kDespesas,
                   const std::vector<TItem>& procedimentos = kProcedimentos) {
  return test::GuiaSpSadt("S-1", test::ProcedimentosExecutados(procedimentos) +
                                     test::OutrasDespesas(despesas) + valorTotal);
}

// The SP/SADT value block with every total right (grand total 1155.25).
const std::string kValorTotalCorreto =
    test::ValorTotal("15.50", "100.00", "25.00", "4.25", "7.50", "1000.00", "3.00", "1155.25");

// Endings of the rule keys after "spsadt.valortotal.", in the order in which ValorTotal takes its
// amounts.
const std::vector<std::string> kTotais{"procedimentos", "diarias", "taxasalugueis", "materiais",
                                       "medicamentos",  "opme",    "gases",         "totalgeral"};

// The keys (after "tiss.mensagem.loteguias.") that report anything.
std::set<std::string> Reporting(const TValidationMessages& messages) {
  std::set<std::string> keys;
  // The prefix is 24 characters long, so "tiss.mensagem.loteguias.spsadt.sequencial" becomes
  // "spsadt.sequencial". A shorter name would make substr throw. Successes count as well, so a key
  // in the set means that the rule ran and said something.
  for (const auto& message : messages) keys.insert(message->Validation()->Name().substr(24));
  return keys;
}

// The rules go by the version text given to RunLoteGuias, not by the binding that parsed the
// document, which is why the two are separate columns.
TEST(GuiaTotaisTest, VersionGates) {
  struct TCase {
    std::string Versao;   // the file's version text
    std::string Binding;  // the version of the binding that reads the file
    // Whether the totals other than the SP/SADT procedures total report.
    bool Totais;
    // Whether the sequence rules report, for SP/SADT and fees guides alike.
    bool Sequencial;
  };
  // The rows lie on both sides of each switch: the totals are silent for 2.02.03 and report from
  // 3.00.00, the sequence rules are silent for 3.03.03 and report from 3.04.00. The file of
  // version 2.02.03 is read through the 3.04.00 binding.
  const TCase cases[] = {
      {"2.02.03", "3.04.00", false, false}, {"3.00.00", "3.00.00", true, false},
      {"3.03.03", "3.03.03", true, false},  {"3.04.00", "3.04.00", true, true},
      {"4.01.00", "4.01.00", true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Versao);
    // All totals are stated and right, so a rule that is switched on reports at least a success
    // and its absence can only come from the version.
    const std::string guias =
        SpSadt(kValorTotalCorreto) +
        test::GuiaHonorarios("H-1",
                             test::ProcedimentosRealizados(kProcedimentos) +
                                 "<ans:valorTotalHonorarios>15.50</ans:valorTotalHonorarios>\n",
                             c.Binding);
    const std::set<std::string> keys =
        Reporting(test::RunLoteGuias(test::Bind(test::LoteGuias(c.Binding, guias)), c.Versao));
    // The procedures total of SP/SADT guides reports in every version.
    EXPECT_TRUE(keys.contains("spsadt.valortotal.procedimentos"));
    for (const std::string& total : kTotais) {
      if (total == "procedimentos") continue;
      EXPECT_EQ(keys.contains("spsadt.valortotal." + total), c.Totais) << total;
    }
    EXPECT_EQ(keys.contains("honorarios.valortotal"), c.Totais);
    EXPECT_EQ(keys.contains("spsadt.sequencial"), c.Sequencial);
    EXPECT_EQ(keys.contains("honorarios.sequencial"), c.Sequencial);
  }
}

std::string Divergente(const std::string& inicio, const std::string& found,
                       const std::string& expected) {
  return inicio + " O valor " + found + " foi encontrado, porém o esperado é " + expected + ".";
}

// Runs one value block per case and looks at a single total's rule. Where the message offers a
// fix, the fixed document is validated as well.
TEST(GuiaTotaisTest, StatedTotalsAgainstTheSumsOfTheItems) {
  struct TCase {
    std::string Name;
    std::string Guia;
    std::string Total;  // after "spsadt.valortotal."
    std::vector<TFinding> Expected;
  };
  // A "-" or an omitted argument leaves that total out of the block, which gives a success saying
  // that none is stated. The OPME case shows that the comparison uses the stated amount before
  // rounding: 999.995 differs from 1000.00 although both are printed as 1000.00. Without
  // procedures the grand total is the expenses alone, 1139.75.
  const TCase cases[] = {
      {"procedures total written with one decimal",
       SpSadt(test::ValorTotal("15.5")),
       "procedimentos",
       {Success("O valor total de procedimentos informado na guia está correto.")}},
      {"procedures total short",
       SpSadt(test::ValorTotal("15.00")),
       "procedimentos",
       {Error(Divergente("O valor total de procedimentos deve ser igual a soma do valor dos "
                         "procedimentos da guia.",
                         "15.00", "15.50"),
              "15.50")}},
      {"no procedures total",
       SpSadt(test::ValorTotal("-", "100.00")),
       "procedimentos",
       {Success("Não há valor total de procedimentos informado na guia.")}},
      {"daily rates",
       SpSadt(kValorTotalCorreto),
       "diarias",
       {Success("O valor total de diárias informado na guia está correto.")}},
      {"no daily-rate total",
       SpSadt(test::ValorTotal("15.50")),
       "diarias",
       {Success("Não há valor total de diárias informado na guia.")}},
      {"fees and rentals of three codes",
       SpSadt(test::ValorTotal("15.50", "100.00", "20.00")),
       "taxasalugueis",
       {Error(Divergente("O valor total de taxas/aluguéis deve ser igual a soma do valor das "
                         "despesas com taxas/aluguéis.",
                         "20.00", "25.00"),
              "25.00")}},
      {"materials",
       SpSadt(test::ValorTotal("-", "-", "-", "4.2")),
       "materiais",
       {Error(Divergente("O valor total de materiais deve ser igual a soma do valor das despesas "
                         "com materiais.",
                         "4.20", "4.25"),
              "4.25")}},
      {"medicines",
       SpSadt(test::ValorTotal("-", "-", "-", "-", "0")),
       "medicamentos",
       {Error(Divergente("O valor total de medicamentos deve ser igual a soma do valor das "
                         "despesas com medicamentos.",
                         "0.00", "7.50"),
              "7.50")}},
      {"OPME",
       SpSadt(test::ValorTotal("-", "-", "-", "-", "-", "999.995")),
       "opme",
       {Error(Divergente("O valor total de OPME deve ser igual a soma do valor das despesas com "
                         "OPME.",
                         "1000.00", "1000.00"),
              "1000.00")}},
      {"medicinal gases",
       SpSadt(test::ValorTotal("-", "-", "-", "-", "-", "-", "3")),
       "gases",
       {Success("O valor total de gases medicinais informado na guia está correto.")}},
      {"grand total",
       SpSadt(kValorTotalCorreto),
       "totalgeral",
       {Success("O valor total geral informado na guia está correto.")}},
      {"grand total of the procedures alone",
       SpSadt(kValorTotalCorreto, {}),
       "totalgeral",
       {Error(Divergente("O valor total geral deve ser igual a soma do valor dos "
                         "procedimentos/despesas.",
                         "1155.25", "15.50"),
              "15.50")}},
      {"grand total without procedures",
       test::GuiaSpSadt("S-1", test::OutrasDespesas(kDespesas) +
                                   test::ValorTotal("-", "-", "-", "-", "-", "-", "-", "1139.75")),
       "totalgeral",
       {Success("O valor total geral informado na guia está correto.")}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The file stays bound while its fixes are applied.
    const auto arquivoTiss = test::Bind(test::LoteGuias(test::kVersao, c.Guia));
    const TValidationMessages messages = test::RunLoteGuias(arquivoTiss);
    EXPECT_EQ(Findings(OfRule(messages, "spsadt.valortotal." + c.Total)), c.Expected);

    // Each fix, applied, leaves a document that no longer gets the message.
    for (const auto& message : OfRule(messages, "spsadt.valortotal." + c.Total)) {
      // Successes have nothing to fix; indexing the first solver below needs this check.
      if (message->Solvers().empty()) continue;
      const auto after =
          Findings(OfRule(test::RunLoteGuias(test::Bind(message->Solvers()[0]->SolvedXml())),
                          "spsadt.valortotal." + c.Total));
      // Findings turns the single message into the same comparable form as the entries of after.
      EXPECT_EQ(std::count(after.begin(), after.end(), Findings({message})[0]), 0);
      // The rule must still report exactly once, so a fix that simply removed the total or the
      // guide would not pass unnoticed.
      EXPECT_EQ(after.size(), 1u);
    }
  }
}

// The value block states all totals, but the guide has no element for other expenses. The expense
// rules then stay silent instead of comparing with a sum of zero, and the grand total is checked
// against the procedures alone, 15.50.
TEST(GuiaTotaisTest, WithoutOtherExpensesNoExpenseTotalReports) {
  const TValidationMessages messages = test::RunLoteGuias(test::Bind(test::LoteGuias(
      test::kVersao, test::GuiaSpSadt("S-1", test::ProcedimentosExecutados(kProcedimentos) +
                                                 kValorTotalCorreto))));
  const std::set<std::string> keys = Reporting(messages);
  for (const std::string& total : kTotais) {
    const bool reports = total == "procedimentos" || total == "totalgeral";
    EXPECT_EQ(keys.contains("spsadt.valortotal." + total), reports) << total;
  }
  EXPECT_EQ(OfRule(messages, "spsadt.valortotal.totalgeral")[0]->Reason(),
            Divergente("O valor total geral deve ser igual a soma do valor dos "
                       "procedimentos/despesas.",
                       "1155.25", "15.50"));
}

TEST(GuiaTotaisTest, MessagesPointAtTheTotalAndCorrectTotalsCarryNoFix) {
  // One document gives three outcomes: a procedures total that is too low, a daily-rate total that
  // is right, and a materials total that is not stated.
  const std::string document =
      test::LoteGuias(test::kVersao, SpSadt(test::ValorTotal("15.00", "100.00")));
  const TValidationMessages messages = test::RunLoteGuias(test::Bind(document));
  const auto procedimentos = OfRule(messages, "spsadt.valortotal.procedimentos");
  ASSERT_EQ(procedimentos.size(), 1u);
  // The source text is the whole element with its tags, not only the amount.
  EXPECT_EQ(procedimentos[0]->SrcText(), "<ans:valorProcedimentos>15.00</ans:valorProcedimentos>");
  EXPECT_EQ(procedimentos[0]->Line(),
            1 + std::count(
                    document.begin(),
                    document.begin() + static_cast<long>(document.find("<ans:valorProcedimentos>")),
                    '\n'));
  // The fixture writes this element at the start of its line, and columns count from 1.
  EXPECT_EQ(procedimentos[0]->LinePos(), 1);
  const auto diarias = OfRule(messages, "spsadt.valortotal.diarias");
  ASSERT_EQ(diarias.size(), 1u);
  EXPECT_EQ(diarias[0]->MsgType(), xml::mtSuccess);
  EXPECT_TRUE(diarias[0]->Solvers().empty());
  // An absent total is a message about the guide.
  const auto materiais = OfRule(messages, "spsadt.valortotal.materiais");
  ASSERT_EQ(materiais.size(), 1u);
  EXPECT_EQ(materiais[0]->Line(), 0);
  EXPECT_EQ(materiais[0]->SrcText(), "");
  EXPECT_EQ(materiais[0]->Msg(), "[Guia: S-1] Não há valor total de materiais informado na guia.");
}

// Unlike the partial totals, a missing grand total is an error: it counts as 0.00 and the fix has
// to add the element.
TEST(GuiaTotaisTest, AbsentGrandTotalIsReadWithoutCreatingItAndItsFixWritesIt) {
  const auto arquivoTiss = test::Bind(test::LoteGuias(
      test::kVersao,
      SpSadt(test::ValorTotal("15.50", "100.00", "25.00", "4.25", "7.50", "1000.00", "3.00"))));
  const auto document = arquivoTiss->Xml()->DocumentNode();
  // Taken before the run, to prove that looking for the absent element does not add an empty one
  // to the bound document.
  const std::string before = document->Xml();
  const auto geral = OfRule(test::RunLoteGuias(arquivoTiss), "spsadt.valortotal.totalgeral");
  EXPECT_EQ(document->Xml(), before);
  EXPECT_EQ(Findings(geral),
            (std::vector{Error(Divergente("O valor total geral deve ser igual a soma do valor dos "
                                          "procedimentos/despesas.",
                                          "0.00", "1155.25"),
                               "1155.25")}));
  ASSERT_EQ(geral.size(), 1u);
  // There is no element to point at, so line and source text stay empty even though this is an
  // error.
  EXPECT_EQ(geral[0]->Line(), 0);
  EXPECT_EQ(geral[0]->SrcText(), "");

  const std::string fixed = geral[0]->Solvers()[0]->SolvedXml();
  // The new element must follow the gases total, the last one stated, on a line of its own and
  // indented by twelve spaces.
  EXPECT_NE(fixed.find("<ans:valorGasesMedicinais>3.00</ans:valorGasesMedicinais>\n"
                       "            <ans:valorTotalGeral>1155.25</ans:valorTotalGeral>"),
            std::string::npos)
      << fixed;
  // Validates the repaired text from scratch, so the inserted element must also be readable by the
  // binding.
  EXPECT_EQ(Findings(OfRule(test::RunLoteGuias(test::Bind(fixed)), "spsadt.valortotal.totalgeral")),
            (std::vector{Success("O valor total geral informado na guia está correto.")}));
}

TEST(GuiaTotaisTest, FeesAndHospitalisationTotals) {
  // The hospitalisation guide states 15.51 for procedures worth 10.00 + 5.50 = 15.50, but a
  // correct grand total. Its empty list of expenses matters: without that element the daily-rate
  // rule would say nothing. The value block stands before the expenses here, so the sums must not
  // depend on the order of the elements.
  const std::string guias =
      test::GuiaResumoInternacao(
          "R-1", test::ProcedimentosExecutados(kProcedimentos) +
                     test::ValorTotal("15.51", "-", "-", "-", "-", "-", "-", "15.50") +
                     test::OutrasDespesas({})) +
      test::GuiaHonorarios("H-1", test::ProcedimentosRealizados(kProcedimentos) +
                                      "<ans:valorTotalHonorarios>16</ans:valorTotalHonorarios>\n") +
      test::GuiaHonorarios("H-2", test::ProcedimentosRealizados(kProcedimentos));
  const TValidationMessages messages =
      test::RunLoteGuias(test::Bind(test::LoteGuias(test::kVersao, guias)));
  EXPECT_EQ(Findings(OfRule(messages, "internacao.valortotal.procedimentos")),
            (std::vector{Error(Divergente("O valor total de procedimentos deve ser igual a soma do "
                                          "valor dos procedimentos da guia.",
                                          "15.51", "15.50"),
                               "15.50")}));
  EXPECT_EQ(Findings(OfRule(messages, "internacao.valortotal.totalgeral")),
            (std::vector{Success("O valor total geral informado na guia está correto.")}));
  EXPECT_EQ(Findings(OfRule(messages, "internacao.valortotal.diarias")),
            (std::vector{Success("Não há valor total de diárias informado na guia.")}));
  // The second fees guide states no fees total: its rule reports nothing.
  EXPECT_EQ(Findings(OfRule(messages, "honorarios.valortotal")),
            (std::vector{Error(Divergente("O valor total de honorários deve ser igual a soma do "
                                          "valor dos procedimentos da guia.",
                                          "16.00", "15.50"),
                               "15.50")}));
}

// The line is that of the item that used the number first, and holder says whether that one is a
// procedure or an expense. The ending follows its gender, "localizado" for "O procedimento" and
// "localizada" otherwise. The line break inside the text is a carriage return plus line feed and
// is compared exactly.
std::string Repetido(const std::string& holder, int numero, int line) {
  return "O sequencial de número " + std::to_string(numero) + " está repetido. " + holder +
         " localizad" + (holder == "O procedimento" ? "o" : "a") + " na linha " +
         std::to_string(line) +
         " já o está utilizando.\r\nEm uma mesma guia, o sequencial de referência do "
         "procedimento ou item assistencial não pode se repetir, inclusive considerando os itens "
         "assistenciais do Anexo de Outras Despesas.";
}

// The 1-based line of the n-th (0-based) item whose sequence number is numero.
int LineOfSequence(const std::string& document, const std::string& numero, int n = 0) {
  // The closing tag is part of the search, so looking for 1 does not stop at 10. The number must
  // occur more than n times in the document.
  const std::string element = "<ans:sequencialItem>" + numero + "</ans:sequencialItem>";
  std::size_t at = document.find(element);
  // Starts one character past the last match, which would otherwise be found again.
  for (int i = 0; i < n; ++i) at = document.find(element, at + 1);
  return 1 + static_cast<int>(
                 std::count(document.begin(), document.begin() + static_cast<long>(at), '\n'));
}

TEST(GuiaTotaisTest, RepeatedSequenceNumbers) {
  // In S-1 the procedures are numbered 1, 1, 2 and the expenses 1, 3, 3, 2. That gives four errors
  // in document order: the second procedure and the first expense both repeat the first procedure,
  // the third expense repeats the second, and the last expense repeats the third procedure. The
  // lists therefore share one numbering.
  const std::string document = test::LoteGuias(
      test::kVersao,
      test::GuiaSpSadt(
          "S-1", test::ProcedimentosExecutados({Item("1", "1"), Item("1", "1"), Item("2", "1")}) +
                     test::OutrasDespesas(
                         {Item("1", "1"), Item("3", "1"), Item("3", "1"), Item("2", "1")})) +
          // No repetition in the second guide: the numbers of the first do not count.
          test::GuiaSpSadt("S-2", test::ProcedimentosExecutados({Item("1", "1")}) +
                                      test::OutrasDespesas({Item("2", "1")})) +
          test::GuiaHonorarios("H-1",
                               test::ProcedimentosRealizados({Item("7", "1"), Item("7", "1")})));
  const TValidationMessages messages = test::RunLoteGuias(test::Bind(document));
  const int primeiroProcedimento = LineOfSequence(document, "1");
  EXPECT_EQ(Findings(OfRule(messages, "spsadt.sequencial")),
            (std::vector{Error(Repetido("O procedimento", 1, primeiroProcedimento)),
                         Error(Repetido("O procedimento", 1, primeiroProcedimento)),
                         Error(Repetido("A despesa", 3, LineOfSequence(document, "3"))),
                         Error(Repetido("O procedimento", 2, LineOfSequence(document, "2"))),
                         Success("O sequencial de referência dos procedimentos ou itens "
                                 "assistenciais estão de acordo com o componente "
                                 "organizacional.")}));
  // Each error is about the repeating item's element.
  const auto spsadt = OfRule(messages, "spsadt.sequencial");
  EXPECT_EQ(spsadt[0]->Line(), LineOfSequence(document, "1", 1));
  EXPECT_EQ(spsadt[2]->Line(), LineOfSequence(document, "3", 1));
  EXPECT_EQ(spsadt[2]->SrcText(), "<ans:sequencialItem>3</ans:sequencialItem>");
  // The success belongs to S-2 as a whole, so it has no element and no line.
  EXPECT_EQ(spsadt[4]->Line(), 0);
  // A guide with a repetition gets only its errors, with no success after them.
  EXPECT_EQ(Findings(OfRule(messages, "honorarios.sequencial")),
            (std::vector{Error(Repetido("O procedimento", 7, LineOfSequence(document, "7")))}));
}

}  // namespace
}  // namespace vexa::tiss::validation
