/*
 * Tests how dates and times of the 2.x versions are read from and written to the XML text, mainly
 * 2.01.03 with its own form and the 2.02 versions with ISO 8601. Each test binds a fixture, or an
 * edited copy of its text, and goes through the typed getters of the guides. Reads are compared as
 * ISO text through Read, writes by the raw text of the element. The start and the end of a stay
 * each keep date and time in one element behind two getters, so the order of writes matters in the
 * expected texts. Written files are validated against the schema of their version.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LegacyV2TestSupport.h"
#include "xml/XmlSchema.h"

using namespace legacy_v2_test;
using vexa::xml::TDate;
using vexa::xml::TTime;

namespace {

// A value as the table writes it: ISO text, or "none" for the default (a text that does not
// read).
template <class T>
std::string Read(const vexa::xml::Node<T>& node) {
  // Any value equal to T{} comes out as "none", whatever text the node holds, so a case expecting
  // "none" cannot tell the two apart.
  const T value = node.Value();
  return value == T{} ? "none" : Text(value);
}

IGuiaResumoInternacaoPtr Internacao(const TBoundFile& file) {
  // Pins that the guide at index 0 is the only one of its kind, so a test cannot pick the wrong
  // guide unnoticed.
  EXPECT_EQ(file.Guias()->GuiasResumoInternacao()->Count(), 1);
  return file.Guias()->GuiasResumoInternacao()->GetItem(0);
}

// 2.01.03 writes its dates dd/mm/yyyy and a date with its time dd/mm/yyyyHhh:mm; any other text,
// ISO 8601 included, or a day that the calendar lacks reads as no value.
TEST(LegacyV2Dates, TheTextsOf2_01_03ReadAsDatesAndTimes) {
  const std::string text = FixtureText("2.01.03", "internacao");
  // Date and Time are the expected readings as Read gives them, not texts of the file.
  struct TCase {
    std::string Element;
    std::string Text;
    std::string Date;
    std::string Time;  // empty for an element that holds a date only
  };
  // The refused texts each break one rule: a day the month lacks (29/02/2007, while 2008 is a leap
  // year), a day, month or year out of range, missing leading zeros, other separators, or a
  // trailing space. In a date-time one bad half spoils both: 30/02/2008H14:30 gives no time
  // either, though 14:30 alone would read.
  const std::vector<TCase> cases = {
      {"dataAutorizacao", "09/03/2008", "2008-03-09", ""},
      {"dataAutorizacao", "29/02/2008", "2008-02-29", ""},
      {"dataAutorizacao", "31/12/1999", "1999-12-31", ""},
      {"dataAutorizacao", "29/02/2007", "none", ""},
      {"dataAutorizacao", "31/04/2008", "none", ""},
      {"dataAutorizacao", "00/03/2008", "none", ""},
      {"dataAutorizacao", "09/13/2008", "none", ""},
      {"dataAutorizacao", "09/03/0000", "none", ""},
      {"dataAutorizacao", "9/3/2008", "none", ""},
      {"dataAutorizacao", "09-03-2008", "none", ""},
      {"dataAutorizacao", "2008-03-09", "none", ""},
      {"dataAutorizacao", "09/03/2008 ", "none", ""},
      {"dataAutorizacao", "", "none", ""},
      // A date-time element read for its date and for its time.
      {"dataHoraInternacao", "10/03/2008H14:30", "2008-03-10", "14:30:00"},
      {"dataHoraInternacao", "01/01/2008H00:01", "2008-01-01", "00:01:00"},
      {"dataHoraInternacao", "10/03/2008H23:59", "2008-03-10", "23:59:00"},
      {"dataHoraInternacao", "10/03/2008H24:00", "none", "none"},
      {"dataHoraInternacao", "10/03/2008H14:60", "none", "none"},
      {"dataHoraInternacao", "30/02/2008H14:30", "none", "none"},
      {"dataHoraInternacao", "10/03/2008T14:30", "none", "none"},
      {"dataHoraInternacao", "10/03/2008 14:30", "none", "none"},
      {"dataHoraInternacao", "10/03/2008H14:30:00", "none", "none"},
      {"dataHoraInternacao", "2008-03-10T14:30:00", "none", "none"},
      // The version's date alone and time alone, though the schema wants both.
      {"dataHoraInternacao", "10/03/2008", "2008-03-10", "none"},
      {"dataHoraInternacao", "14:30", "none", "14:30:00"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Element + " \"" + c.Text + "\"");
    const std::string open = "<ans:" + c.Element + ">";
    // Splices the case's text into the first element of that name: at is just past the opening
    // tag, 21 characters for dataAutorizacao, and end is the next angle bracket, where the closing
    // tag begins. The element must be in the fixture with no attributes, or the search for its tag
    // fails.
    const std::size_t at = text.find(open) + open.size();
    const std::size_t end = text.find('<', at);
    const TBoundFile file = BindText(text.substr(0, at) + c.Text + text.substr(end));
    const std::string before = file.Render();
    const auto guia = Internacao(file);
    // The rows with a time all use dataHoraInternacao, which the two getters below read half by
    // half; the others use the authorisation date.
    if (c.Time.empty()) {
      EXPECT_EQ(Read(guia->DadosAutorizacao()->DataAutorizacao()), c.Date);
    } else {
      EXPECT_EQ(Read(guia->DadosInternacao()->DataInicioFaturamento()), c.Date);
      EXPECT_EQ(Read(guia->DadosInternacao()->HoraInicioFaturamento()), c.Time);
    }
    // Reading must leave even an unreadable text as it stands, neither cleared nor rewritten in
    // another form.
    EXPECT_EQ(file.Render(), before);
  }
}

// Every date getter of the 2.01.03 fixtures reads its date.
TEST(LegacyV2Dates, EveryDateGetterOf2_01_03ReadsItsDate) {
  const TBoundFile internacao = BindFixture("2.01.03", "internacao");
  const TBoundFile spsadt = BindFixture("2.01.03", "spsadt");
  const TBoundFile honorarios = BindFixture("2.01.03", "honorarios");
  const auto resumo = Internacao(internacao);
  const auto sadt = spsadt.Guias()->GuiasSpSadt()->GetItem(0);
  const auto honorario = honorarios.Guias()->GuiasHonorarios()->GetItem(0);
  struct TCase {
    std::string Getter;
    // A function rather than a value, so each getter runs inside the loop.
    std::function<std::string()> Value;
    std::string Expected;
  };
  // The lambdas refer to the local guides above, so the table must not outlive them.
  const std::vector<TCase> cases = {
      {"Resumo.DataAutorizacao",
       [&] { return Read(resumo->DadosAutorizacao()->DataAutorizacao()); }, "2008-03-09"},
      {"Resumo.DataFinalFaturamento",
       [&] { return Read(resumo->DadosInternacao()->DataFinalFaturamento()); }, "2008-03-12"},
      {"Resumo.HoraFinalFaturamento",
       [&] { return Read(resumo->DadosInternacao()->HoraFinalFaturamento()); }, "09:15:00"},
      {"SpSadt.DataValidadeSenha",
       [&] { return Read(sadt->DadosAutorizacao()->DataValidadeSenha()); }, "2008-04-09"},
      {"SpSadt.Procedimento.DataExecucao",
       [&] { return Read(sadt->ProcedimentosExecutados()->GetProcedimento(0)->DataExecucao()); },
       "2008-03-10"},
      {"SpSadt.Despesa.DataExecucao",
       [&] {
         return Read(sadt->OutrasDespesas()->GetDespesa(0)->DespesaExecutada()->DataExecucao());
       },
       "2008-03-10"},
      {"Honorarios.DataEmissaoGuia", [&] { return Read(honorario->DataEmissaoGuia()); },
       "2008-03-11"},
      {"Honorarios.Procedimento.DataExecucao",
       [&] {
         return Read(honorario->ProcedimentosRealizados()->GetProcedimento(0)->DataExecucao());
       },
       "2008-03-11"},
  };
  for (const TCase& c : cases) EXPECT_EQ(c.Value(), c.Expected) << c.Getter;
}

// A date or a time written into a 2.01.03 file takes the version's form; in a date-time
// element it keeps the other part, and a created one gets midnight. The result stays valid
// against the schema.
TEST(LegacyV2Dates, WritingA2_01_03DateKeepsTheVersionsForm) {
  // With the discharge element taken out, the first write to the end of the stay has to create it.
  const std::string text =
      Without(FixtureText("2.01.03", "internacao"), "ans:dataHoraSaidaInternacao");
  const TBoundFile file = BindText(text);
  const auto guia = Internacao(file);
  const auto internacao = guia->DadosInternacao();
  struct TCase {
    std::string Getter;
    // Writes through the getter, then asks the getter again for its node, so that an element
    // created by the write is found.
    std::function<vexa::xml::IXmlNodePtr()> Write;
    std::string Text;
  };
  // The rows run in order on one file and build on each other. The start keeps the fixture's 14:30
  // when its date is written, then keeps 05/01/2009 when its time becomes 07:05. The end is
  // created at 00:00 by its date, and the next row changes only the time to 18:45. Reordering the
  // rows changes the expected texts.
  const std::vector<TCase> cases = {
      {"DataAutorizacao",
       [&] {
         guia->DadosAutorizacao()->DataAutorizacao().SetValue(TDate{2009, 1, 2});
         return guia->DadosAutorizacao()->DataAutorizacao().XmlNode();
       },
       "02/01/2009"},
      {"DataInicioFaturamento",
       [&] {
         internacao->DataInicioFaturamento().SetValue(TDate{2009, 1, 5});
         return internacao->DataInicioFaturamento().XmlNode();
       },
       "05/01/2009H14:30"},
      {"HoraInicioFaturamento",
       [&] {
         internacao->HoraInicioFaturamento().SetValue(TTime{7, 5, 30, 0});
         return internacao->HoraInicioFaturamento().XmlNode();
       },
       "05/01/2009H07:05"},
      {"DataFinalFaturamento, created",
       [&] {
         internacao->DataFinalFaturamento().SetValue(TDate{2009, 1, 9});
         return internacao->DataFinalFaturamento().XmlNode();
       },
       "09/01/2009H00:00"},
      {"HoraFinalFaturamento",
       [&] {
         internacao->HoraFinalFaturamento().SetValue(TTime{18, 45, 0, 0});
         return internacao->HoraFinalFaturamento().XmlNode();
       },
       "09/01/2009H18:45"},
  };
  for (const TCase& c : cases) {
    const auto element = c.Write();
    // Stops the test before a null node is dereferenced below.
    ASSERT_TRUE(element) << c.Getter;
    EXPECT_EQ(element->NodeValue(), c.Text) << c.Getter;
  }
  // The time written was 07:05:30, but this version's form has no seconds, so they are lost and
  // read back as zero.
  EXPECT_EQ(Read(internacao->HoraInicioFaturamento()), "07:05:00");
  const auto schema = vexa::xml::TXmlSchema::FromFile(SchemaPath(Versao("2.01.03")));
  const auto errors = schema->Validate(file.Render());
  // The streamed part is evaluated only when the check fails, so front is not called on an empty
  // list.
  EXPECT_TRUE(errors.empty()) << errors.front().Reason;
}

// The date and the time of a summary's date-time element are written each without losing the
// other, in dd/mm/yyyyHhh:mm (2.01.03) and in ISO 8601 (2.02.01 to 2.02.03); the file stays
// valid.
TEST(LegacyV2Dates, WritingTheDateOrTheTimeOfADateTimeKeepsTheOtherHalf) {
  // The four texts follow the order of the writes below. The start gets its date first and the end
  // its time first, so both orders are covered.
  struct TCase {
    std::string Versao;
    std::string Start;  // the start's text after its date was written, then after its time
    std::string StartWithTime;
    std::string End;  // the end's text after its time was written, then after its date
    std::string EndWithDate;
  };
  // The same writes serve each version: the 30 seconds of the start survive in ISO 8601 and vanish
  // in 2.01.03.
  const std::vector<TCase> cases = {
      {"2.01.03", "05/01/2009H14:30", "05/01/2009H07:05", "12/03/2008H18:45", "09/01/2009H18:45"},
      {"2.02.01", "2009-01-05T14:30:00", "2009-01-05T07:05:30", "2008-03-12T18:45:00",
       "2009-01-09T18:45:00"},
      {"2.02.02", "2009-01-05T14:30:00", "2009-01-05T07:05:30", "2008-03-12T18:45:00",
       "2009-01-09T18:45:00"},
      {"2.02.03", "2009-01-05T14:30:00", "2009-01-05T07:05:30", "2008-03-12T18:45:00",
       "2009-01-09T18:45:00"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Versao);
    // Bound anew for each version, as the writes below alter the tree.
    const TBoundFile file = BindFixture(c.Versao, "internacao");
    const auto internacao = Internacao(file)->DadosInternacao();
    // Generic because the date and the time getters return different node types.
    const auto text = [](const auto& node) { return node.XmlNode()->NodeValue(); };
    internacao->DataInicioFaturamento().SetValue(TDate{2009, 1, 5});
    EXPECT_EQ(text(internacao->DataInicioFaturamento()), c.Start);
    internacao->HoraInicioFaturamento().SetValue(TTime{7, 5, 30, 0});
    EXPECT_EQ(text(internacao->HoraInicioFaturamento()), c.StartWithTime);
    // The end still has the fixture's date here, so 12/03/2008 must survive this write, and 18:45
    // must survive the next.
    internacao->HoraFinalFaturamento().SetValue(TTime{18, 45, 0, 0});
    EXPECT_EQ(text(internacao->HoraFinalFaturamento()), c.End);
    internacao->DataFinalFaturamento().SetValue(TDate{2009, 1, 9});
    EXPECT_EQ(text(internacao->DataFinalFaturamento()), c.EndWithDate);
    // Validated after all four writes, against the schema of the row's own version.
    const auto schema = vexa::xml::TXmlSchema::FromFile(SchemaPath(Versao(c.Versao)));
    const auto errors = schema->Validate(file.Render());
    EXPECT_TRUE(errors.empty()) << errors.front().Reason;
  }
}

// The later versions keep reading and writing ISO 8601.
TEST(LegacyV2Dates, TheLaterVersionsReadAndWriteIso) {
  const TBoundFile file = BindFixture("2.02.01", "internacao");
  const auto guia = Internacao(file);
  EXPECT_EQ(Read(guia->DadosAutorizacao()->DataAutorizacao()), "2008-03-09");
  EXPECT_EQ(Read(guia->DadosInternacao()->HoraInicioFaturamento()), "14:30:00");
  guia->DadosAutorizacao()->DataAutorizacao().SetValue(TDate{2009, 1, 2});
  EXPECT_EQ(guia->DadosAutorizacao()->DataAutorizacao().XmlNode()->NodeValue(), "2009-01-02");
  // The reverse of the 2.01.03 cases: here dd/mm/yyyy is the text that does not read. The closing
  // tag is part of the searched text, so the same date in an element of another name is not what
  // gets replaced.
  const TBoundFile brazilian =
      BindText(Replaced(FixtureText("2.02.01", "internacao"), "2008-03-09</ans:dataAutorizacao>",
                        "09/03/2008</ans:dataAutorizacao>"));
  EXPECT_EQ(Read(Internacao(brazilian)->DadosAutorizacao()->DataAutorizacao()), "none");
}

}  // namespace
