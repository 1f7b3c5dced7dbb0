/*
 * Checks the rules on a guide batch as a whole (no guides, mixed kinds, more than 100 guides) and
 * the tree of rules that holds them. Each test writes a small TISS message with the fixture
 * builders, binds it and runs the batch rules on it. The resulting messages are then reduced to
 * comparable values such as key, type, reason and position. Expected positions are computed from
 * the same generated text, so they follow the layout of the builders. Tests about which rules ran
 * keep the rule object itself and ask it after the visit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LoteGuiasFixtures.h"

namespace vexa::tiss::validation {
namespace {

using test::Error;
using test::Findings;
using test::OfRule;
using test::Success;

// Reasons are compared as whole strings, so a change in the rules' wording, accents or punctuation
// must be repeated in these constants and in the two functions below.
const std::string kSemGuias =
    "Como o tipo da transação foi definida como sendo \"ENVIO_LOTE_GUIAS\", é necessário que o "
    "XML contenha um lote com pelo menos uma guia TISS. Porém, não foram localizadas guias TISS no "
    "conteúdo do XML.";
const std::string kComGuias = "O lote atende o limite mínimo exigido de 1 guia.";
const std::string kMesmoTipo = "Todas as guias do lote são do mesmo tipo.";
const std::string kAteCem = "O lote não excede o limite máximo permitido de 100 guias.";

// The quantity comes as text because the message groups thousands with a dot: 1234 guides read
// "1.234".
std::string MaisDeCem(const std::string& quantidade) {
  return "De acordo com o padrão TISS, um lote pode conter no máximo 100 guias. Porém, " +
         quantidade + " guias foram encontradas no XML.";
}

// The list holds one "count de kind" entry per kind, separated by commas, in the order in which
// the rule counts the kinds.
std::string TiposDiferentes(const std::string& lista) {
  return "Um lote só pode conter guias de um mesmo tipo. Porém, foram encontradas tipos "
         "diferentes de guias dentro do lote (" +
         lista + ").";
}

// count guides made by guia, numbered from first.
std::string Guias(int count, std::string (*guia)(std::string_view, std::string_view),
                  int first = 1) {
  std::string guias;
  // The empty content is passed explicitly because default arguments are lost through a function
  // pointer. Numbers run from first to first + count - 1, so first = 4 and count = 2 give guides 4
  // and 5; a count of 0 gives an empty string.
  for (int i = first; i < first + count; ++i) guias += guia(std::to_string(i), "");
  return guias;
}

// The 1-based line on which the occurrence-th (0-based) text starts.
int LineOf(const std::string& document, std::string_view text, int occurrence = 0) {
  // The text must occur at least occurrence + 1 times, as the position found is used without a
  // check. Searching again from at + 1 steps past the current match.
  std::size_t at = document.find(text);
  for (int i = 0; i < occurrence; ++i) at = document.find(text, at + 1);
  return 1 + static_cast<int>(std::count(document.begin(), document.begin() + at, '\n'));
}

// One message reduced to what these tests compare. Equality covers every field, position included,
// and the stream operator lets a failed comparison print readable values. Successes are expected
// at position 0:0.
struct TBatchMessage {
  std::string Key;
  xml::TMessageType Type;
  std::string Reason;
  int Line;
  int LinePos;

  bool operator==(const TBatchMessage&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const TBatchMessage& m) {
    return out << "{" << m.Key << ", " << m.Type << ", \"" << m.Reason << "\", " << m.Line << ":"
               << m.LinePos << "}";
  }
};

// The messages of the three batch rules, in order.
std::vector<TBatchMessage> BatchMessages(const TValidationMessages& messages) {
  std::vector<TBatchMessage> batch;
  for (const auto& message : messages) {
    const std::string key = message->Validation()->Name();
    // The prefix goes on past the dot with "lote", which keeps the three batch rules and drops the
    // groups for a kind of guide, such as "spsadt".
    if (!key.starts_with("tiss.mensagem.loteguias.lote")) continue;
    EXPECT_EQ(message->SrcText(), "") << key;
    EXPECT_EQ(message->FilePos(), 0) << key;
    // The 24 characters cut off are "tiss.mensagem.loteguias.", leaving for example
    // "lotesemguias".
    batch.push_back({key.substr(24), message->MsgType(), message->Reason(), message->Line(),
                     message->LinePos()});
  }
  return batch;
}

// No version is given, so the rules run with the one that the binding read from the document.
TValidationMessages Validate(const std::string& document) {
  return test::RunLoteGuias(test::Bind(document));
}

TEST(LoteGuiasTest, BatchSizesAtTheLimits) {
  struct TCase {
    int Count;
    // The expected messages are built from the document, since the line of an error is known only
    // once the text exists. The lambdas capture nothing, which lets them convert to this plain
    // function pointer.
    std::vector<TBatchMessage> (*Expected)(const std::string& document);
  };
  const TCase cases[] = {
      {0,
       [](const std::string& document) {
         // An empty batch gets no message at all about mixed kinds, and the error points at the
         // batch element, whose four spaces of indent put it in column 5.
         return std::vector<TBatchMessage>{
             {"lotesemguias", xml::mtError, kSemGuias, LineOf(document, "<ans:loteGuias>"), 5},
             {"lotecommaisdecemguias", xml::mtSuccess, kAteCem, 0, 0}};
       }},
      {1,
       [](const std::string&) {
         return std::vector<TBatchMessage>{
             {"lotesemguias", xml::mtSuccess, kComGuias, 0, 0},
             {"lotecomguiasdetiposdiferentes", xml::mtSuccess, kMesmoTipo, 0, 0},
             {"lotecommaisdecemguias", xml::mtSuccess, kAteCem, 0, 0}};
       }},
      {100,
       [](const std::string&) {
         // The limit is inclusive: exactly 100 guides still pass.
         return std::vector<TBatchMessage>{
             {"lotesemguias", xml::mtSuccess, kComGuias, 0, 0},
             {"lotecomguiasdetiposdiferentes", xml::mtSuccess, kMesmoTipo, 0, 0},
             {"lotecommaisdecemguias", xml::mtSuccess, kAteCem, 0, 0}};
       }},
      {101,
       [](const std::string& document) {
         return std::vector<TBatchMessage>{
             {"lotesemguias", xml::mtSuccess, kComGuias, 0, 0},
             {"lotecomguiasdetiposdiferentes", xml::mtSuccess, kMesmoTipo, 0, 0},
             {"lotecommaisdecemguias", xml::mtError, MaisDeCem("101"),
              LineOf(document, "<ans:guiaConsulta>", 100), 9}};
       }},
      {1234,
       [](const std::string& document) {
         // However many guides exceed the limit, the error still points at the 101st and not at
         // the last.
         return std::vector<TBatchMessage>{
             {"lotesemguias", xml::mtSuccess, kComGuias, 0, 0},
             {"lotecomguiasdetiposdiferentes", xml::mtSuccess, kMesmoTipo, 0, 0},
             {"lotecommaisdecemguias", xml::mtError, MaisDeCem("1.234"),
              LineOf(document, "<ans:guiaConsulta>", 100), 9}};
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Count);
    const std::string document = test::LoteGuias(test::kVersao, Guias(c.Count, test::GuiaConsulta));
    EXPECT_EQ(BatchMessages(Validate(document)), c.Expected(document));
  }
}

TEST(LoteGuiasTest, MixedKindsAreCountedInKindOrderAndPointAtTheFirstGuideOfThatOrder) {
  // The SP/SADT guides come first in the document, but the batch lists consultations first.
  const std::string duasConsultas =
      test::LoteGuias(test::kVersao, Guias(3, test::GuiaSpSadt) + Guias(2, test::GuiaConsulta, 4));
  // Two kinds in the batch still give a single message, which lists both.
  EXPECT_EQ(OfRule(Validate(duasConsultas), "lotecomguiasdetiposdiferentes").size(), 1u);
  EXPECT_EQ(BatchMessages(Validate(duasConsultas))[1],
            (TBatchMessage{"lotecomguiasdetiposdiferentes", xml::mtError,
                           TiposDiferentes("2 de Consulta, 3 de SP-SADT"),
                           LineOf(duasConsultas, "<ans:guiaConsulta>"), 9}));

  // The two dental guides stand apart in the document but are counted together, and the list again
  // ignores document order. Comparing with Error without a value also requires that the message
  // offers no fix.
  const std::string tresTipos = test::LoteGuias(
      test::kVersao, test::GuiaOdonto("O-1") + test::GuiaHonorarios("H-1") +
                         test::GuiaResumoInternacao("R-1") + test::GuiaOdonto("O-2"));
  EXPECT_EQ(Findings(OfRule(Validate(tresTipos), "lotecomguiasdetiposdiferentes")),
            (std::vector{Error(
                TiposDiferentes("1 de Resumo de Internação, 1 de Honorários, 2 de Odonto"))}));

  // The 101st guide in that order is the document's last SP/SADT guide.
  const std::string cemEUma = test::LoteGuias(
      test::kVersao, Guias(60, test::GuiaSpSadt) + Guias(41, test::GuiaConsulta, 61));
  // In kind order the 41 consultations come first, so the 101st guide is SP/SADT number 101 - 41 =
  // 60, occurrence 59 from zero. By document order it would have been the last consultation.
  const auto messages = BatchMessages(Validate(cemEUma));
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[2], (TBatchMessage{"lotecommaisdecemguias", xml::mtError, MaisDeCem("101"),
                                        LineOf(cemEUma, "<ans:guiaSP-SADT>", 59), 9}));
}

TEST(LoteGuiasTest, OtherTransactionsGetNothingFromTheBatchTree) {
  const auto arquivoTiss =
      test::Bind(test::LoteGuias(test::kVersao, test::GuiaSpSadt("S-1", test::ValorTotal("1.00")),
                                 "SOLICITACAO_PROCEDIMENTOS"));
  // The rule is kept here instead of using RunLoteGuias, which returns only the messages: an empty
  // list alone would not tell a rule that was skipped from one that ran and found nothing.
  const auto rule = TValidation::New<TLoteGuiasValidation>(test::kVersao, &test::Tuss());
  rule->Visit(test::AsMensagem(arquivoTiss));
  EXPECT_EQ(rule->ValidationMessages().Count(), 0u);
  EXPECT_FALSE(rule->Validated());
  for (const auto& child : rule->Validations()) EXPECT_FALSE(child->Validated()) << child->Name();
}

TEST(LoteGuiasTest, GuidesAreCheckedOneAfterTheOther) {
  // The inner braces are one item with all its default values, so each guide has something to
  // check.
  const std::string guia = test::ProcedimentosExecutados({{}});
  const TValidationMessages messages = Validate(test::LoteGuias(
      test::kVersao, test::GuiaSpSadt("S-1", guia) + test::GuiaSpSadt("S-2", guia)));
  std::vector<std::string> numeros;
  for (const auto& message : messages) {
    const auto* lote = dynamic_cast<const TLoteGuiasValidationMessage*>(message.get());
    // A number is added only when it differs from the previous one. If the rules went back to an
    // earlier guide, S-1 would appear again and the comparison would fail. Messages of another
    // type give a null pointer and are skipped.
    if (lote && (numeros.empty() || numeros.back() != lote->NumeroGuia())) {
      numeros.push_back(lote->NumeroGuia());
    }
  }
  EXPECT_EQ(numeros, (std::vector<std::string>{"S-1", "S-2"}));
  // The group of a kind that the batch lacks does no work.
  const auto rule = TValidation::New<TLoteGuiasValidation>(test::kVersao, &test::Tuss());
  rule->Visit(
      test::AsMensagem(test::Bind(test::LoteGuias(test::kVersao, test::GuiaSpSadt("S-1")))));
  std::vector<std::string> validated;
  for (const auto& child : rule->Validations()) {
    if (child->Validated()) validated.push_back(child->Name().substr(24));
  }
  EXPECT_EQ(validated, (std::vector<std::string>{"lotesemguias", "lotecomguiasdetiposdiferentes",
                                                 "lotecommaisdecemguias", "spsadt"}));
}

TEST(LoteGuiasTest, DentalGuidesGetOnlyTheBatchMessages) {
  const TValidationMessages messages =
      Validate(test::LoteGuias(test::kVersao, Guias(2, test::GuiaOdonto)));
  // The total equals the number of batch messages, so no other rule reported anything on the
  // dental guides.
  EXPECT_EQ(messages.Count(), 3u);
  EXPECT_EQ(BatchMessages(messages).size(), 3u);
}

TEST(LoteGuiasTest, TheTreeFollowsTheCatalogue) {
  // The tree is only built and listed, not run on a message, so it gets no TUSS database.
  const auto rule = TValidation::New<TLoteGuiasValidation>(test::kVersao, nullptr);
  std::vector<std::string> keys;
  for (const auto& identity : rule->Validations(true)) keys.push_back(identity->Name());
  std::vector<std::string> catalogue;
  for (const TValidationEntry& entry : TValidationCatalogue::Entries()) {
    if (std::string_view(entry.Key).starts_with("tiss.mensagem.loteguias.")) {
      catalogue.emplace_back(entry.Key);
    }
  }
  // Comparing the vectors checks order and repetition as well as content: a rule added to the tree
  // or to the catalogue alone, or at a different place in each, fails here.
  EXPECT_EQ(keys, catalogue);
}

}  // namespace
}  // namespace vexa::tiss::validation
