/*
 * Checks how a batch of guides is read through the model: the order, count and kind of its guides,
 * visitor dispatch, lookup of a guide by line and column, and money totals. The helpers lead from
 * an XML document through the factory to the message and then to its batch, where the tests begin.
 * Several tests render the document before and after reading, because a getter must leave it
 * unchanged even when the element it asks for is absent. The position tests work out their
 * expected lines and columns from the fixture text itself, so they follow changes in its layout.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModelFixtures.h"
#include "tiss/bindings/VersionRegistry.h"
#include "tiss/model/TissExceptions.h"
#include "xml/XmlWriter.h"

using namespace vexa;
using namespace vexa::tiss;
using namespace vexa::tiss::binding;

namespace {

IMensagemTissPtr Mensagem(const xml::IXmlPtr& xml) {
  // The factory returns the general file type, and the cast gives null for a document that is not
  // a message. Throwing here ends the test with a clear reason instead of a null dereference in a
  // later call chain.
  auto mensagem =
      std::dynamic_pointer_cast<IMensagemTiss>(ArquivoTissFactory().GetNewArquivoTiss(xml));
  if (!mensagem) throw std::runtime_error("not a message");
  return mensagem;
}

ILoteGuiasPtr Lote(const xml::IXmlPtr& xml) {
  return Mensagem(xml)->PrestadorParaOperadora()->LoteGuias();
}

std::vector<std::string> Numeros(const TGuiaTissList& guias) {
  std::vector<std::string> numeros;
  for (const IGuiaTissPtr& guia : guias) numeros.push_back(guia->NumeroGuia());
  return numeros;
}

// Two results of this function are compared as strings, so an element that a getter created would
// show as a difference.
std::string Render(const xml::IXmlPtr& xml) {
  return xml::TXmlMappingWriter().Write(xml->DocumentNode(), false);
}

// Records which overloads a visit reached.
class TRecordingVisitor final : public IArquivoTissVisitor {
 public:
  // Labels are kept in call order, so one comparison checks the overload chosen, the number of
  // calls and their sequence.
  std::vector<std::string> Visited;
  void Visit(const IMensagemTissPtr&) override { Visited.push_back("mensagem"); }
  void Visit(const ILoteGuiasPtr&) override { Visited.push_back("lote"); }
  void Visit(const IGuiaConsultaPtr&) override { Visited.push_back("consulta"); }
  void Visit(const IGuiaSpSadtPtr&) override { Visited.push_back("spsadt"); }
  void Visit(const IGuiaResumoInternacaoPtr&) override { Visited.push_back("internacao"); }
  void Visit(const IGuiaHonorariosPtr&) override { Visited.push_back("honorarios"); }
  void Visit(const IGuiaOdontoPtr&) override { Visited.push_back("odonto"); }
  void Visit(const IMonitoramentoPtr&) override { Visited.push_back("monitoramento"); }
  void Visit(const IMonitoramentoQualidadePtr&) override { Visited.push_back("qualidade"); }
  void Visit(const IGuiaMonitoramentoPtr&) override { Visited.push_back("guiaMonitoramento"); }
};

// ---- the guides of a batch ----

TEST(LoteGuiasTest, GuidesComeInKindOrderThenDocumentOrder) {
  const xml::IXmlPtr xml = test::ModelFixture("lote_misto.xml");
  const ILoteGuiasPtr lote = Lote(xml);
  EXPECT_EQ(Numeros(lote->Guias()), (std::vector<std::string>{"C1", "C2", "S1", "R1", "H1", "O1"}));
  EXPECT_EQ(lote->QtdGuias(), 6);
  // The first guide of the document is SP/SADT; the batch's kind is the first of Guias.
  EXPECT_EQ(lote->TipoGuia(), tgConsulta);
  EXPECT_EQ(lote->NumeroLote().Value(), "42");
  // The six amounts add up to 2865.41. The comparison allows a few units in the last place, so
  // binary rounding of the cents does not fail it.
  EXPECT_DOUBLE_EQ(lote->ValorTotal(), 150.00 + 100.25 + 1000.10 + 1234.56 + 300.50 + 80.00);
}

TEST(LoteGuiasTest, AcceptCallsTheOverloadOfEachKind) {
  const xml::IXmlPtr xml = test::ModelFixture("lote_misto.xml");
  const IMensagemTissPtr mensagem = Mensagem(xml);
  TRecordingVisitor visitor;
  // Each level is visited by its own call. The expected list holds one "mensagem", then one
  // "lote", then the guides once each, so Accept on a message or a batch must not descend into its
  // children.
  mensagem->Accept(visitor);
  const ILoteGuiasPtr lote = mensagem->PrestadorParaOperadora()->LoteGuias();
  lote->Accept(visitor);
  for (const IGuiaTissPtr& guia : lote->Guias()) guia->Accept(visitor);
  EXPECT_EQ(visitor.Visited,
            (std::vector<std::string>{"mensagem", "lote", "consulta", "consulta", "spsadt",
                                      "internacao", "honorarios", "odonto"}));
}

TEST(LoteGuiasTest, AnEmptyBatch) {
  const xml::IXmlPtr xml = xml::TXml::Create(
      "<ans:mensagemTISS xmlns:ans=\"urn:a\"><ans:cabecalho><ans:versaoPadrao>3.00.00"
      "</ans:versaoPadrao></ans:cabecalho><ans:prestadorParaOperadora><ans:loteGuias>"
      "<ans:numeroLote>9</ans:numeroLote><ans:guiasTISS/></ans:loteGuias>"
      "</ans:prestadorParaOperadora></ans:mensagemTISS>");
  const std::string before = Render(xml);
  const ILoteGuiasPtr lote = Lote(xml);
  EXPECT_TRUE(lote->Guias().empty());
  EXPECT_EQ(lote->QtdGuias(), 0);
  EXPECT_EQ(lote->ValorTotal(), 0);
  EXPECT_EQ(lote->GuiaTissByPosition(1, 1), nullptr);
  // A plain try block is used because the message text is checked as well as the type. For an
  // empty batch the count and total are zero and a position finds null, but the kind has no
  // neutral value and throws.
  try {
    lote->TipoGuia();
    FAIL() << "no ELoteGuiasNotFound";
  } catch (const ELoteGuiasNotFound& e) {
    EXPECT_NE(std::string(e.what()).find("\"ENVIO_LOTE_GUIAS\""), std::string::npos);
  }
  // Rendered after the throwing call too, so the failed read is also held to creating nothing.
  EXPECT_EQ(Render(xml), before);
}

TEST(LoteGuiasTest, ABatchWithoutItsElementsReadsEmptyAndCreatesNothing) {
  const xml::IXmlPtr xml = xml::TXml::Create(
      "<ans:mensagemTISS xmlns:ans=\"urn:a\"><ans:cabecalho><ans:versaoPadrao>3.00.00"
      "</ans:versaoPadrao></ans:cabecalho></ans:mensagemTISS>");
  const std::string before = Render(xml);
  const ILoteGuiasPtr lote = Lote(xml);
  // The chain in Lote works although prestadorParaOperadora is absent: absent elements still give
  // usable objects, and HasNode tells them apart from present ones.
  EXPECT_FALSE(lote->HasNode());
  EXPECT_EQ(lote->QtdGuias(), 0);
  EXPECT_EQ(lote->ValorTotal(), 0);
  EXPECT_EQ(Render(xml), before);
}

// ---- the guide at a source position ----

// 1-based column of the n-th (0-based) occurrence of what in a one-line text.
int64_t ColumnOf(const std::string& text, const std::string& what, int n) {
  std::size_t at = text.find(what);
  for (int i = 0; i < n; ++i) at = text.find(what, at + 1);
  if (at == std::string::npos) throw std::runtime_error("not in the text: " + what);
  // find counts bytes from 0 and columns count from 1, so a match at offset 0 is column 1.
  return static_cast<int64_t>(at) + 1;
}

std::string NumeroAt(const ILoteGuiasPtr& lote, int64_t line, int64_t column) {
  // Null becomes "none" so that the case tables can hold plain strings and a failure prints
  // readably.
  const IGuiaTissPtr guia = lote->GuiaTissByPosition(line, column);
  return guia ? guia->NumeroGuia() : "none";
}

TEST(GuiaTissByPositionTest, OneLineDocument) {
  const std::string text = test::ModelFixtureText("lote_uma_linha.xml");
  // ColumnOf treats an offset in the whole text as a column, which holds only while there is no
  // line break.
  ASSERT_EQ(text.find('\n'), std::string::npos);
  const ILoteGuiasPtr lote = Lote(xml::TXml::Create(text));
  const int64_t c1 = ColumnOf(text, "<ans:guiaConsulta>", 0);
  const int64_t c2 = ColumnOf(text, "<ans:guiaConsulta>", 1);
  const int64_t s1 = ColumnOf(text, "<ans:guiaSP-SADT>", 0);
  const int64_t end = ColumnOf(text, "</ans:guiasTISS>", 0);
  const struct {
    int64_t Line, Column;
    const char* Expected;
  } cases[] = {
      {1, c1 - 1, "none"},  // the last ">" of guiasTISS's start tag
      {1, c1, "C1"},
      {1, c2 - 1, "C1"},  // the ">" that ends the first guide
      {1, c2, "C2"},      // the next guide's "<", not the guide that ends just before it
      {1, s1 - 1, "C2"},
      {1, s1, "S1"},  // also across kinds, though consultations are searched
                      // first
      {1, end - 1, "S1"},
      {1, end, "none"},
      {2, c1, "none"},
      {0, c1, "none"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumeroAt(lote, c.Line, c.Column), c.Expected) << c.Line << ":" << c.Column;
  }
}

TEST(GuiaTissByPositionTest, IndentedDocument) {
  const std::string text = test::ModelFixtureText("lote_misto.xml");
  const ILoteGuiasPtr lote = Lote(xml::TXml::Create(text));
  // Lines and columns of the first consultation guide, found in the text itself.
  std::vector<std::string> lines;
  for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
    end = text.find('\n', start);
    // A last line without a line break ends at the end of the text; start then passes the size and
    // the loop stops.
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
  }
  auto lineOf = [&](const std::string& what, int n) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // n drops only on lines that match, because && skips it otherwise. With n = 1 the first
      // match lowers it to 0 and the second is returned. Matching lines are counted, not
      // occurrences within a line.
      if (lines[i].find(what) != std::string::npos && n-- == 0) return static_cast<int64_t>(i + 1);
    }
    throw std::runtime_error("not in the text: " + what);
  };
  const int64_t start = lineOf("<ans:guiaConsulta>", 0);
  const int64_t finish = lineOf("</ans:guiaConsulta>", 0);
  // Relies on the start tag being the first markup on its line; the index is start - 1 because
  // lines are numbered from 1.
  const int64_t startColumn = static_cast<int64_t>(lines[start - 1].find('<')) + 1;
  const int64_t finishColumn = static_cast<int64_t>(lines[finish - 1].size()) + 1;  // past ">"
  const int64_t sadtLine = lineOf("<ans:valorTotalGeral>1000.10", 0);
  // The start line has only a left limit and the finish line only a right one, which is why column
  // 1000 on the start line still gives C1.
  const struct {
    int64_t Line, Column;
    const char* Expected;
  } cases[] = {
      {start, startColumn - 1, "none"},  // left of the start, on the start line
      {start, startColumn, "C1"},
      {start, 1000, "C1"},
      {start + 1, 1, "C1"},  // a line strictly inside, any column
      {finish, 1, "C1"},
      {finish, finishColumn - 1, "C1"},
      {finish, finishColumn, "none"},
      {sadtLine, 1, "S1"},  // the first guide of the document is found too
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumeroAt(lote, c.Line, c.Column), c.Expected) << c.Line << ":" << c.Column;
  }
}

// ---- totals of procedures and other expenses ----

class TotalsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FXml = test::ModelFixture("lote_despesas.xml");
    // Taken before the guides are fetched, so the reads in SetUp are covered by the comparison in
    // TearDown as well.
    FBefore = Render(FXml);
    const IGuiasTissPtr guias = Lote(FXml)->GuiasTiss();
    FSpSadt = guias->GuiasSpSadt()->GetItem(0);
    FInternacao = guias->GuiasResumoInternacao()->GetItem(0);
  }
  void TearDown() override { EXPECT_EQ(Render(FXml), FBefore) << "reading changed the document"; }

  xml::IXmlPtr FXml;
  std::string FBefore;
  IGuiaSpSadtPtr FSpSadt;
  IGuiaResumoInternacaoPtr FInternacao;
};

TEST_F(TotalsTest, ExpensesByCode) {
  const IOutrasDespesasPtr despesas = FSpSadt->OutrasDespesas();
  // Count includes entries that add to no total, such as the one without valorTotal.
  EXPECT_EQ(despesas->Count(), 15);
  EXPECT_EQ(despesas->GetDespesa(3)->CodigoDespesa().Value(), "4");
  // 0.005 under "05" and 0.005 under "5", each rounded on its own; " 05" counts nowhere and the
  // "05" without valorTotal is skipped.
  EXPECT_DOUBLE_EQ(despesas->TotalDiarias(), 0.02);
  EXPECT_DOUBLE_EQ(despesas->TotalTaxasAlugueis(), 6.60);  // "07", "4" and "6"
  EXPECT_DOUBLE_EQ(despesas->TotalMateriais(), 4.00);      // "12,50" adds nothing
  EXPECT_DOUBLE_EQ(despesas->TotalMedicamentos(), 6.00);
  EXPECT_DOUBLE_EQ(despesas->TotalOPME(), 100.00);
  EXPECT_DOUBLE_EQ(despesas->TotalGasesMedicinais(), 8.00);
  // The total for a free code is called on the base class, not the interface. The assertion stops
  // the test before a null pointer is used.
  auto base = std::dynamic_pointer_cast<TOutrasDespesasBase>(despesas);
  ASSERT_TRUE(base);
  // The code is matched as exact text: "05" leaves out the entry under "5", so 0.005 alone rounds
  // to 0.01, while " 05" with its space is a code of its own.
  EXPECT_DOUBLE_EQ(base->TotalPorCodigoDespesa("05"), 0.01);
  EXPECT_DOUBLE_EQ(base->TotalPorCodigoDespesa(" 05"), 10.00);
  EXPECT_DOUBLE_EQ(base->TotalPorCodigoDespesa("09"), 50.00);
  // Indexes start at 0, so with 15 entries the last valid one is 14.
  EXPECT_THROW(despesas->GetDespesa(15), std::out_of_range);
}

TEST_F(TotalsTest, ProceduresRoundedOnceToCents) {
  const IProcedimentosExecutadosPtr sadt = FSpSadt->ProcedimentosExecutados();
  EXPECT_EQ(sadt->Count(), 3);
  // The sum is rounded, not its parts: 0.125 + 0.125 = 0.25, whereas rounding each first would
  // give 0.13 + 0.13 = 0.26.
  EXPECT_DOUBLE_EQ(sadt->TotalProcedimentos(), 0.25);  // 0.125 twice; the third has no total
  EXPECT_FALSE(sadt->GetProcedimento(1)->ValorTotal().HasNode());
  // 0.005 rounds half away from zero; a total that does not convert counts 0.
  EXPECT_DOUBLE_EQ(FInternacao->ProcedimentosExecutados()->TotalProcedimentos(), 0.01);
}

TEST_F(TotalsTest, AbsentListsTotalZero) {
  const IOutrasDespesasPtr despesas = FInternacao->OutrasDespesas();
  // An absent list is an object without a node, not null, so callers can ask for totals without
  // checking first.
  EXPECT_FALSE(despesas->HasNode());
  EXPECT_EQ(despesas->Count(), 0);
  EXPECT_EQ(despesas->TotalDiarias(), 0);
  EXPECT_EQ(despesas->TotalOPME(), 0);
}

}  // namespace
