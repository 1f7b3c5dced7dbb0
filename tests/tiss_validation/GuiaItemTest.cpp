/*
 * Checks the rules that look at single items of a guide: code, quantity, factor, unit value and
 * total of procedures and expenses, and the code and value of a consultation. Most tests build a
 * TItem, wrap it in a guide and a batch document, bind that to a file object, run the batch rules
 * and filter the messages by rule key. The table in ItemCases feeds two tests, one for the
 * messages and one for the fixes they offer. The rest cover positions in the file, empty or absent
 * lists, the other guide kinds and a missing terminology database.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "LoteGuiasFixtures.h"
#include "tiss/validation/ValidationExceptions.h"

namespace vexa::tiss::validation {
namespace {

using test::Error;
using test::Findings;
using test::OfRule;
using test::Success;
using test::TFinding;
using test::TItem;

// Selects the list that holds the item, and with it the element that Document writes and the
// middle part of the key that KeyOf builds.
enum TLista { kProcedimento, kDespesa };

// One item in a SP/SADT guide, checked by the rule spsadt.<procedimento|despesa>.<rule>.
struct TItemCase {
  // Shown by SCOPED_TRACE when a case fails, since all cases run inside one test.
  std::string Name;
  TLista Lista;
  // Last part of the rule's key, such as "fator"; KeyOf puts the guide and list in front.
  std::string Rule;
  TItem Item;
  // Findings of this one rule in the order it reports them. An empty list means that the rule must
  // stay silent, which differs from reporting a success.
  std::vector<TFinding> Expected;
};

// The guide gets only the list under test, so rules of the other list have no items to report on.
std::string Document(TLista lista, const TItem& item) {
  return test::LoteGuias(
      test::kVersao,
      test::GuiaSpSadt("S-1", lista == kProcedimento ? test::ProcedimentosExecutados({item})
                                                     : test::OutrasDespesas({item})));
}

// KeyOf(kDespesa, "fator") gives "spsadt.despesa.fator", the form that OfRule is given to pick a
// rule's messages.
std::string KeyOf(TLista lista, const std::string& rule) {
  return std::string("spsadt.") + (lista == kProcedimento ? "procedimento." : "despesa.") + rule;
}

// Starts from a default TItem and alters only what the case is about. The parameter is a plain
// function pointer, so the lambdas passed in cannot capture anything.
TItem With(void (*change)(TItem&)) {
  TItem item;
  change(item);
  return item;
}

// Shared ending of the not-found messages. It begins with a space because the number of the table
// comes directly before it.
const std::string kNaoLocalizado =
    " da TUSS não foi localizado no componente de representação de conceitos em saúde do padrão "
    "TISS.";

// Quantities, factors, unit values, totals and codes, with the messages and fixes they get.
const std::vector<TItemCase>& ItemCases() {
  // Built once and shared by both tests that loop over it. An Error with a second argument expects
  // a fix with that value, one without it expects none. Cases with {} as the item use the
  // defaults, which pass the rules they are listed under. The success text for a procedure code
  // ends in a space, and the comparison is exact.
  static const std::vector<TItemCase> cases = {
      // quantity
      {"zero quantity",
       kProcedimento,
       "quantidade",
       With([](TItem& i) { i.Quantidade = "0"; }),
       {Error("A quantidade informada de procedimentos deve ser maior que zero. Valor "
              "encontrado: 0.")}},
      {"negative quantity",
       kProcedimento,
       "quantidade",
       With([](TItem& i) { i.Quantidade = "-1"; }),
       {Error("A quantidade informada de procedimentos deve ser maior que zero. Valor "
              "encontrado: -1.")}},
      {"quantity as text",
       kProcedimento,
       "quantidade",
       With([](TItem& i) { i.Quantidade = "dois"; }),
       {Error("A quantidade informada de procedimentos deve ser maior que zero. Valor "
              "encontrado: dois.")}},
      {"fractional quantity",
       kProcedimento,
       "quantidade",
       With([](TItem& i) { i.Quantidade = "0.5"; }),
       {Success("A quantidade informada de procedimentos está válida.")}},
      {"zero expense quantity",
       kDespesa,
       "quantidade",
       With([](TItem& i) { i.Quantidade = "0"; }),
       {Error("A quantidade informada de itens de despesa deve ser maior que zero. Valor "
              "encontrado: 0.")}},
      {"expense quantity",
       kDespesa,
       "quantidade",
       {},
       {Success("A quantidade informada de itens de despesa está válida.")}},
      {"absent quantity",
       kProcedimento,
       "quantidade",
       With([](TItem& i) { i.Quantidade.reset(); }),
       {}},
      // factor
      {"zero factor",
       kProcedimento,
       "fator",
       With([](TItem& i) { i.Fator = "0.00"; }),
       {Error("O valor do fator de redução ou acréscimo sobre o procedimento deve ser maior que "
              "zero. Caso não haja redução ou acréscimo o fator deverá ser igual a 1,00. Valor "
              "encontrado: 0.00.")}},
      {"reducing factor",
       kProcedimento,
       "fator",
       With([](TItem& i) { i.Fator = "0.70"; }),
       {Success("O valor do fator de redução ou acréscimo do procedimento está válido.")}},
      {"negative expense factor",
       kDespesa,
       "fator",
       With([](TItem& i) { i.Fator = "-1"; }),
       {Error("O valor do fator de redução ou acréscimo sobre a despesa deve ser maior que zero. "
              "Caso não haja redução ou acréscimo o fator deverá ser igual a 1,00. Valor "
              "encontrado: -1.")}},
      {"expense factor",
       kDespesa,
       "fator",
       {},
       {Success("O valor do fator de redução ou acréscimo da despesa está válido.")}},
      // unit value
      {"three decimals",
       kProcedimento,
       "valorunitario",
       With([](TItem& i) { i.Unitario = "10.006"; }),
       {Error("O valor unitário do procedimento deve ter apenas duas casas decimais. O valor "
              "encontrado foi 10.006, porém o esperado é 10.01.",
              "10.01")}},
      {"negative with three decimals",
       kProcedimento,
       "valorunitario",
       With([](TItem& i) { i.Unitario = "-10.006"; }),
       {Error("O valor unitário do procedimento deve ser maior ou igual a zero. Valor encontrado: "
              "-10.006."),
        Error("O valor unitário do procedimento deve ter apenas duas casas decimais. O valor "
              "encontrado foi -10.006, porém o esperado é -10.01.",
              "-10.01")}},
      {"one decimal",
       kProcedimento,
       "valorunitario",
       With([](TItem& i) { i.Unitario = "10.5"; }),
       {Success("O valor unitário do procedimento está válido.")}},
      {"half cent rounds up",
       kDespesa,
       "valorunitario",
       With([](TItem& i) { i.Unitario = "2.345"; }),
       {Error("O valor unitário da despesa deve ter apenas duas casas decimais. O valor encontrado "
              "foi 2.345, porém o esperado é 2.35.",
              "2.35")}},
      {"negative expense unit value",
       kDespesa,
       "valorunitario",
       With([](TItem& i) { i.Unitario = "-5"; }),
       {Error(
           "O valor unitário da despesa deve ser maior ou igual a zero. Valor encontrado: -5.")}},
      {"expense unit value",
       kDespesa,
       "valorunitario",
       {},
       {Success("O valor unitário da despesa está válido.")}},
      // total
      {"total without factor",
       kProcedimento,
       "valortotal",
       With([](TItem& i) {
         // Without a factor the product is 2 x 10.50 = 21.00. The stated "21" is accepted, so
         // amounts are compared and not their spelling.
         i.Fator.reset();
         i.Quantidade = "2";
         i.Unitario = "10.50";
         i.Total = "21";
       }),
       {Success("O valor total do procedimento está válido.")}},
      {"total off by a cent",
       kProcedimento,
       "valortotal",
       With([](TItem& i) {
         // One cent away from 21.00 is already an error. As the item has no factor, the message
         // leaves out the sentence about a factor of 1.00, which the next case does get.
         i.Fator.reset();
         i.Quantidade = "2";
         i.Unitario = "10.50";
         i.Total = "21.01";
       }),
       {Error("O valor total do procedimento deve considerar a quantidade de procedimentos "
              "realizados, o valor unitário e o fator de redução ou acréscimo. O valor encontrado "
              "foi 21.01, porém o esperado é 21.00.",
              "21.00")}},
      {"total ignoring the factor",
       kProcedimento,
       "valortotal",
       With([](TItem& i) {
         // The expected total is 2 x 10.50 x 0.70 = 14.70; the stated 21.00 is the product before
         // the factor.
         i.Fator = "0.70";
         i.Quantidade = "2";
         i.Unitario = "10.50";
         i.Total = "21.00";
       }),
       {Error("O valor total do procedimento deve considerar a quantidade de procedimentos "
              "realizados, o valor unitário e o fator de redução ou acréscimo. Caso não haja "
              "redução ou acréscimo sobre o valor do procedimento, o fator deverá ser igual a "
              "1.00. O valor encontrado foi 21.00, porém o esperado é 14.70.",
              "14.70")}},
      {"total with the factor",
       kProcedimento,
       "valortotal",
       With([](TItem& i) {
         // The same product as above, 14.70, written with a single decimal.
         i.Fator = "0.70";
         i.Quantidade = "2";
         i.Unitario = "10.50";
         i.Total = "14.7";
       }),
       {Success("O valor total do procedimento está válido.")}},
      {"product rounded half away from zero",
       kProcedimento,
       "valortotal",
       With([](TItem& i) {
         // The exact product is 3 x 1.115 = 3.345, halfway between two cents. It must become 3.35;
         // cutting off the third decimal or rounding half to even would give 3.34 and accept the
         // stated total.
         i.Fator.reset();
         i.Quantidade = "3";
         i.Unitario = "1.115";
         i.Total = "3.34";
       }),
       {Error("O valor total do procedimento deve considerar a quantidade de procedimentos "
              "realizados, o valor unitário e o fator de redução ou acréscimo. O valor encontrado "
              "foi 3.34, porém o esperado é 3.35.",
              "3.35")}},
      {"negative total",
       kProcedimento,
       "valortotal",
       With([](TItem& i) { i.Total = "-1"; }),
       {Error("O valor total do procedimento deve ser maior ou igual a zero. Valor informado: -1."),
        Error("O valor total do procedimento deve considerar a quantidade de procedimentos "
              "realizados, o valor unitário e o fator de redução ou acréscimo. Caso não haja "
              "redução ou acréscimo sobre o valor do procedimento, o fator deverá ser igual a "
              "1.00. O valor encontrado foi -1, porém o esperado é 10.00.",
              "10.00")}},
      {"total without quantity",
       kProcedimento,
       "valortotal",
       With([](TItem& i) { i.Quantidade.reset(); }),
       {}},
      {"expense total",
       kDespesa,
       "valortotal",
       With([](TItem& i) {
         // 3 x 2.50 = 7.50; the default factor stays in place and does not change the product.
         i.Quantidade = "3";
         i.Unitario = "2.50";
         i.Total = "7.50";
       }),
       {Success("O valor total do item da despesa está válido.")}},
      {"expense total with factor",
       kDespesa,
       "valortotal",
       With([](TItem& i) {
         // One cent below 7.50. The factor is present here, so the message carries the sentence
         // about 1.00, in the wording for expenses.
         i.Quantidade = "3";
         i.Unitario = "2.50";
         i.Total = "7.49";
       }),
       {Error("O valor total do item da despesa deve considerar a quantidade de itens, o valor "
              "unitário e o fator de redução ou acréscimo. Caso não haja redução ou acréscimo "
              "sobre o valor do item de despesa, o fator deverá ser igual a 1.00. O valor "
              "encontrado foi 7.49, porém o esperado é 7.50.",
              "7.50")}},
      {"expense total without factor",
       kDespesa,
       "valortotal",
       With([](TItem& i) {
         // Two independent checks fail: the sign, which offers no fix, and the product of the
         // default quantity and unit value, 10.00, which does. The message quotes the total as the
         // document writes it, -0.5 and not -0.50.
         i.Fator.reset();
         i.Total = "-0.5";
       }),
       {Error("O valor total da despesa deve ser maior ou igual a zero. Valor informado: -0.5."),
        Error("O valor total do item da despesa deve considerar a quantidade de itens, o valor "
              "unitário e o fator de redução ou acréscimo. O valor encontrado foi -0.5, porém o "
              "esperado é 10.00.",
              "10.00")}},
      // code
      {"code in force",
       kProcedimento,
       "codigo",
       {},
       {Success("O código do procedimento está válido. ")}},
      {"code not found",
       kProcedimento,
       "codigo",
       With([](TItem& i) { i.Codigo = "99999999"; }),
       {Error("O código do procedimento está inválido. O termo de código 99999999 da tabela 22" +
              kNaoLocalizado)}},
      {"code inactivated",
       kProcedimento,
       "codigo",
       With([](TItem& i) { i.Codigo = "20101023"; }),
       {Error("O código do procedimento está inválido. O termo de código 20101023 da tabela 22 "
              "da TUSS foi inativado em 01/06/2020.")}},
      {"code not yet in force",
       kProcedimento,
       "codigo",
       With([](TItem& i) { i.Data = "2019-05-01"; }),
       {Error("O código do procedimento está inválido. O termo de código 10101012 da tabela 22 "
              "da TUSS entrará em vigência somente em 01/01/2020.")}},
      {"own table", kProcedimento, "codigo", With([](TItem& i) { i.Tabela = "00"; }), {}},
      {"table 98", kProcedimento, "codigo", With([](TItem& i) { i.Tabela = "98"; }), {}},
      {"no date of execution", kProcedimento, "codigo", With([](TItem& i) { i.Data.reset(); }), {}},
      {"expense code in force",
       kDespesa,
       "codigo",
       With([](TItem& i) {
         // Expense codes are looked up in the table that the item names, so table and code are
         // changed together.
         i.Tabela = "20";
         i.Codigo = "90000010";
       }),
       {Success("O código da despesa está válido.")}},
      {"expense code not found",
       kDespesa,
       "codigo",
       With([](TItem& i) {
         // The table number in the message comes from the item, here 19.
         i.Tabela = "19";
         i.Codigo = "70000002";
       }),
       {Error("O código da despesa está inválido. O termo de código 70000002 da tabela 19" +
              kNaoLocalizado)}},
  };
  return cases;
}

// Compares whole lists, so a missing, additional or reordered finding fails the case. Messages of
// other rules are filtered out first, as a changed value can upset them too: a quantity of 0 also
// alters the product that the total is checked against.
TEST(GuiaItemTest, EachItemGetsTheMessagesAndFixesOfItsValues) {
  for (const TItemCase& c : ItemCases()) {
    SCOPED_TRACE(c.Name);
    const TValidationMessages messages = test::RunLoteGuias(test::Bind(Document(c.Lista, c.Item)));
    EXPECT_EQ(Findings(OfRule(messages, KeyOf(c.Lista, c.Rule))), c.Expected);
  }
}

// Applies each offered fix to a fresh copy of the case's document, validates the result again and
// expects that finding to be gone. Cases whose findings carry no fix are passed over.
TEST(GuiaItemTest, EachFixRemovesItsMessage) {
  for (const TItemCase& c : ItemCases()) {
    for (const TFinding& expected : c.Expected) {
      if (expected.Fixes.empty()) continue;
      SCOPED_TRACE(c.Name + ": " + expected.Reason);
      // Bound again for each finding, so that one fix is not applied on top of another. The file
      // object is held in a variable because the solver is used after the validation has ended.
      const auto arquivoTiss = test::Bind(Document(c.Lista, c.Item));
      const auto before = OfRule(test::RunLoteGuias(arquivoTiss), KeyOf(c.Lista, c.Rule));
      // A rule may report several messages for one item, so the one to fix is found by its text.
      const auto message = std::find_if(before.begin(), before.end(), [&](const auto& m) {
        return m->Reason() == expected.Reason;
      });
      // Must stop the test on failure, as the next lines dereference the iterator and take the
      // first solver.
      ASSERT_NE(message, before.end());
      ASSERT_EQ((*message)->Solvers().size(), 1u);
      const std::string fixed = (*message)->Solvers()[0]->SolvedXml();
      const auto after =
          Findings(OfRule(test::RunLoteGuias(test::Bind(fixed)), KeyOf(c.Lista, c.Rule)));
      // Only the fixed finding has to vanish. With a unit value of -10.006 the fix writes -10.01,
      // which has two decimals but is still negative, so the error about the sign stays.
      EXPECT_EQ(std::count(after.begin(), after.end(), expected), 0);
      // An empty result would also pass the count above, so this shows that the rule still ran on
      // the fixed document.
      EXPECT_FALSE(after.empty());
    }
  }
}

// Works out the expected position from the document text itself, so the test keeps holding when
// the fixture's layout changes.
TEST(GuiaItemTest, MessagesPointAtTheElementOfTheGuide) {
  const std::string document = Document(kProcedimento, With([](TItem& i) { i.Quantidade = "0"; }));
  const auto messages =
      OfRule(test::RunLoteGuias(test::Bind(document)), "spsadt.procedimento.quantidade");
  ASSERT_EQ(messages.size(), 1u);
  const std::size_t at = document.find("<ans:quantidadeExecutada>");
  // The character after the last line break before the tag. On the first line rfind returns npos,
  // and adding 1 wraps it to 0, the start of the text.
  const std::size_t lineStart = document.rfind('\n', at) + 1;
  EXPECT_EQ(messages[0]->Line(),
            1 + std::count(document.begin(), document.begin() + static_cast<long>(at), '\n'));
  // Columns count from 1: a tag that starts four characters into its line is at position 5.
  EXPECT_EQ(messages[0]->LinePos(), static_cast<int>(at - lineStart) + 1);
  EXPECT_EQ(messages[0]->FilePos(), 0);
  EXPECT_EQ(messages[0]->SrcText(), "<ans:quantidadeExecutada>0</ans:quantidadeExecutada>");
  // The line and the guide number are put in front of the reason. Messages without a line leave
  // out the first bracket, as the test below shows.
  EXPECT_EQ(messages[0]->Msg(), "[Linha: " + std::to_string(messages[0]->Line()) +
                                    "] [Guia: S-1] " + messages[0]->Reason());
}

// Tells two situations apart: a list element without items gets a success message from each of its
// rules, while a guide that has no list element gets nothing.
TEST(GuiaItemTest, ListsWithoutItemsAndGuidesWithoutLists) {
  const std::string vazia =
      test::LoteGuias(test::kVersao, test::GuiaSpSadt("S-1",
                                                      "<ans:procedimentosExecutados/>\n"
                                                      "<ans:outrasDespesas/>\n"));
  const TValidationMessages messages = test::RunLoteGuias(test::Bind(vazia));
  // These five endings exist for procedures and expenses alike, so one loop covers ten rules.
  for (const char* rule : {"codigo", "quantidade", "fator", "valorunitario", "valortotal"}) {
    SCOPED_TRACE(rule);
    const auto procedimentos = OfRule(messages, KeyOf(kProcedimento, rule));
    EXPECT_EQ(Findings(procedimentos), (std::vector{Success("Não há procedimentos na guia.")}));
    ASSERT_EQ(procedimentos.size(), 1u);
    // There is no item to point at, so the line is 0 and Msg carries only the guide.
    EXPECT_EQ(procedimentos[0]->Line(), 0);
    EXPECT_EQ(procedimentos[0]->Msg(), "[Guia: S-1] Não há procedimentos na guia.");
    EXPECT_EQ(Findings(OfRule(messages, KeyOf(kDespesa, rule))),
              (std::vector{Success("Não há despesas na guia.")}));
  }

  // The second guide lacks both lists: nothing of the first guide is reported again for it.
  const std::string semListas =
      test::LoteGuias(test::kVersao, test::GuiaSpSadt("S-1", test::ProcedimentosExecutados({{}})) +
                                         test::GuiaSpSadt("S-2"));
  // The rule is created and visited directly, so one object goes through both guides and anything
  // it kept from S-1 would show up under S-2.
  const auto rule = TValidation::New<TLoteGuiasValidation>(test::kVersao, &test::Tuss());
  rule->Visit(test::AsMensagem(test::Bind(semListas)));
  for (const auto& message : rule->ValidationMessages()) {
    // The guide number exists only on this message type; messages of another type are skipped.
    const auto* lote = dynamic_cast<const TLoteGuiasValidationMessage*>(message.get());
    if (lote) {
      EXPECT_EQ(lote->NumeroGuia(), "S-1") << message->Reason();
    }
  }
}

// Puts the same faulty item into each list of three guide kinds. The fees guide holds its
// procedures in a different element and has no expenses here, hence five keys and not six.
TEST(GuiaItemTest, EveryGuideKindChecksItsItems) {
  const TItem zero = With([](TItem& i) { i.Quantidade = "0"; });
  const std::string guias =
      test::GuiaSpSadt("S-1",
                       test::ProcedimentosExecutados({zero}) + test::OutrasDespesas({zero})) +
      test::GuiaResumoInternacao(
          "R-1", test::ProcedimentosExecutados({zero}) + test::OutrasDespesas({zero})) +
      test::GuiaHonorarios("H-1", test::ProcedimentosRealizados({zero}));
  const TValidationMessages messages =
      test::RunLoteGuias(test::Bind(test::LoteGuias(test::kVersao, guias)));
  for (const char* key : {"spsadt.procedimento.quantidade", "spsadt.despesa.quantidade",
                          "internacao.procedimento.quantidade", "internacao.despesa.quantidade",
                          "honorarios.procedimento.quantidade"}) {
    SCOPED_TRACE(key);
    const auto found = OfRule(messages, key);
    // One faulty item per list must give exactly one message; a second would mean that a rule also
    // picked up items of another list or guide.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->MsgType(), xml::mtError);
  }
}

// A consultation with its date, table, code and value.
std::string Consulta(const std::optional<std::string>& data, const std::string& tabela,
                     const std::string& valor) {
  return test::LoteGuias(
      test::kVersao,
      test::GuiaConsulta("C-1", "<ans:dadosAtendimento>" + test::Element("dataAtendimento", data) +
                                    "<ans:procedimento><ans:codigoTabela>" + tabela +
                                    "</ans:codigoTabela><ans:codigoProcedimento>10101012</"
                                    "ans:codigoProcedimento>" +
                                    test::Element("valorProcedimento", valor) +
                                    "</ans:procedimento></ans:dadosAtendimento>\n"));
}

// The code is fixed at 10101012, so the date and the table decide what the code rule says, while
// the value rule depends on the amount alone.
TEST(GuiaItemTest, ConsultationCodeAndValue) {
  struct TCase {
    std::string Data;
    std::string Tabela;
    std::string Valor;
    std::vector<TFinding> Codigo;
    // Findings expected of the value rule; the underscore keeps it apart from Valor, the amount
    // written into the document.
    std::vector<TFinding> Valor_;
  };
  // The second date is one day before the code comes into force on 01/01/2020, and 120.505 rounds
  // up to 120.51. The value -1 breaks only the sign check and gets no fix. Table 00 silences the
  // code rule, but the value is still checked.
  const TCase cases[] = {
      {"2021-03-01",
       "22",
       "150.00",
       {Success("O código do procedimento está válido. ")},
       {Success("O valor do procedimento está válido.")}},
      {"2019-12-31",
       "22",
       "120.505",
       {Error("O código do procedimento está inválido. O termo de código 10101012 da tabela 22 da "
              "TUSS entrará em vigência somente em 01/01/2020.")},
       {Error("O valor do procedimento deve ter apenas duas casas decimais. O valor encontrado "
              "foi 120.505, porém o esperado é 120.51.",
              "120.51")}},
      {"2021-03-01",
       "18",
       "-1",
       {Success("O código do procedimento está válido. ")},
       {Error("O valor do procedimento deve ser maior ou igual a zero. Valor informado: -1.")}},
      {"2021-03-01", "00", "10", {}, {Success("O valor do procedimento está válido.")}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Data + " " + c.Tabela + " " + c.Valor);
    const TValidationMessages messages =
        test::RunLoteGuias(test::Bind(Consulta(c.Data, c.Tabela, c.Valor)));
    EXPECT_EQ(Findings(OfRule(messages, "consulta.procedimento.codigo")), c.Codigo);
    EXPECT_EQ(Findings(OfRule(messages, "consulta.procedimento.valor")), c.Valor_);
  }
  // Without the date nothing is looked up; without the procedure nothing is checked at all.
  const auto semData = test::RunLoteGuias(test::Bind(Consulta(std::nullopt, "22", "10")));
  EXPECT_TRUE(OfRule(semData, "consulta.procedimento.codigo").empty());
  const auto semAtendimento =
      test::RunLoteGuias(test::Bind(test::LoteGuias(test::kVersao, test::GuiaConsulta("C-1"))));
  EXPECT_TRUE(OfRule(semAtendimento, "consulta.procedimento.codigo").empty());
  EXPECT_TRUE(OfRule(semAtendimento, "consulta.procedimento.valor").empty());
}

// The null pointer takes the place of the database that the other tests pass in. The rule must
// raise an error when it needs a look-up, not report the code as valid or unknown.
TEST(GuiaItemTest, CodeRulesNeedTheTerminologyDatabase) {
  const auto rule = TValidation::New<TLoteGuiasValidation>(test::kVersao, nullptr);
  const auto arquivoTiss = test::Bind(Document(kProcedimento, {}));
  try {
    rule->Visit(test::AsMensagem(arquivoTiss));
    // Reached only if Visit returns normally. ADD_FAILURE records the failure without throwing, so
    // the handler below does not run for it.
    ADD_FAILURE() << "no exception";
  } catch (const EValidationException& e) {
    EXPECT_STREQ(e.what(), "Manager not defined.");
  }
  // An item that reaches no look-up needs none.
  const auto semCodigo =
      test::Bind(Document(kProcedimento, With([](TItem& i) { i.Tabela = "00"; })));
  // The same rule object is used again after the exception, so it must also be able to start a new
  // visit. Table 00 is exempt from the look-up, as in the "own table" case.
  EXPECT_NO_THROW(rule->Visit(test::AsMensagem(semCodigo)));
}

}  // namespace
}  // namespace vexa::tiss::validation
