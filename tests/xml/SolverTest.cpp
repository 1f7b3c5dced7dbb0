/*
 * Checks solvers, which fix a document by changing its tree and then give the whole document as
 * text. SolvedXml runs Solve and writes the tree afterwards, so the change also shows to whoever
 * else holds that tree. One solver sets the value of a node it is given; the other, written here,
 * starts from a checked document and creates an element through a binding.
 */
#include <gtest/gtest.h>

#include "xml/Solver.h"
#include "xml/XmlBinding.h"
#include "xml/XmlBuilder.h"

using namespace vexa::xml;

namespace {

// A filled, an empty and a self-closed element all end up with the same text. The input has no
// line breaks, so the CR LF and the indentation in the results come from the writing.
TEST(UpdateNodeValueSolverTest, WritesTheValueIntoTheElementWhateverItsForm) {
  const struct {
    const char* Element;
    const char* Expected;
  } cases[] = {
      {"<x>1</x>", "<x>10.00</x>"},
      {"<x></x>", "<x>10.00</x>"},
      {"<x/>", "<x>10.00</x>"},
      {"<x><y/></x>", "<x>\r\n    <y/>\r\n  </x>"},  // an element with children is left alone
  };
  for (const auto& c : cases) {
    const IXmlDocumentNodePtr doc =
        TXmlMappingBuilder().GetXml(std::string("<r>") + c.Element + "</r>");
    TUpdateNodeValueSolver solver(doc->DocumentElement()->Childs()[0], "10.00");
    EXPECT_EQ(solver.SolvedXml(), std::string("<r>\r\n  ") + c.Expected + "\r\n</r>") << c.Element;
  }
}

TEST(UpdateNodeValueSolverTest, KeepsItsDocumentAliveForTheWholeText) {
  // Declared outside the block so that the solver outlives the only other pointer to the document.
  // By the time SolvedXml runs, what the solver holds is all that keeps the tree alive.
  std::unique_ptr<TUpdateNodeValueSolver> solver;
  {
    const IXmlDocumentNodePtr doc = TXmlMappingBuilder().GetXml("<r><a>1</a><b>2</b></r>");
    solver = std::make_unique<TUpdateNodeValueSolver>(doc->DocumentElement()->Childs()[1], "3");
  }
  EXPECT_EQ(solver->SolvedXml(), "<r>\r\n  <a>1</a>\r\n  <b>3</b>\r\n</r>")
      << "the fixed text is the whole document, not the lone element";
}

TEST(UpdateNodeValueSolverTest, NameDescriptionAndIds) {
  const IXmlDocumentNodePtr doc = TXmlMappingBuilder().GetXml("<r/>");
  const TUpdateNodeValueSolver first(doc->DocumentElement(), "10.00");
  const TUpdateNodeValueSolver second(doc->DocumentElement(), "1");
  EXPECT_EQ(first.Name(), "TUpdateNodeValueSolver");
  EXPECT_EQ(first.Description(), "Alterar o valor para 10.00");
  // Both solvers have the same node, so the id belongs to the solver and not to its target.
  EXPECT_NE(first.Id(), second.Id());
  // 32 hex digits, 4 hyphens and 2 braces make 38.
  EXPECT_EQ(first.Id().size(), 38u) << "a braced GUID";
}

TEST(UpdateNodeValueSolverTest, OtherNodesAreLeftAsTheyAre) {
  const IXmlDocumentNodePtr doc = TXmlMappingBuilder().GetXml("<r><!--c--></r>");
  TUpdateNodeValueSolver solver(doc->DocumentElement()->Childs()[0], "1");
  // Solve on a comment neither throws nor changes it; the tree is read directly, as no text is
  // needed.
  solver.Solve();
  EXPECT_EQ(doc->DocumentElement()->Childs()[0]->NodeValue(), "c");
}

// A fix over the checked document: it creates an element through the bindings.
const TXmlBindingDeclaration& TRaizSolver() {
  // Static because a reference to it is returned. The sequence puts ans:a before ans:b, which is
  // why the created element lands in front of the ans:b already there.
  static const TXmlBindingDeclaration declaration(
      "TRaizSolver", nullptr, Sequence({SimpleElement("ans:a"), SimpleElement("ans:b")}));
  return declaration;
}

// Writes the number of its own runs as the value of ans:a, so that the text shows which solve
// produced it.
class TAddValueSolver final : public TAbstractSolver {
 public:
  explicit TAddValueSolver(IXmlPtr xml) : TAbstractSolver("TAddValueSolver", std::move(xml)) {}
  std::string Description() const override { return "Incluir a"; }
  void Solve() override {
    // Counted before the write, so the first solve writes 1 and the second 2.
    ++Runs;
    // A new binding is made over the same document node on each run, so the second run finds the
    // ans:a of the first and overwrites its value.
    TXmlBinding::Create(TRaizSolver, Xml()->DocumentNode())->ValueNode<int>("ans:a").SetValue(Runs);
  }
  int Runs = 0;
};

TEST(AbstractSolverTest, SolvedXmlWritesTheCheckedTreeAfterEachSolve) {
  const IXmlPtr xml =
      TXml::Create("<?xml version=\"1.0\"?><ans:r xmlns:ans=\"urn:t\"><ans:b>2</ans:b></ans:r>");
  TAddValueSolver solver(xml);
  EXPECT_EQ(solver.Name(), "TAddValueSolver");
  // The '%' holds the place of the run number; it occurs nowhere else in the text, so find gives
  // exactly that place.
  const std::string expected =
      "<?xml version=\"1.0\"?>\r\n<ans:r xmlns:ans=\"urn:t\">\r\n  <ans:a>%</ans:a>\r\n"
      "  <ans:b>2</ans:b>\r\n</ans:r>";
  std::string first = expected;
  first.replace(first.find('%'), 1, "1");
  EXPECT_EQ(solver.SolvedXml(), first);
  std::string second = expected;
  second.replace(second.find('%'), 1, "2");
  EXPECT_EQ(solver.SolvedXml(), second) << "each call solves again";
  // Two children after two solves, ans:a and ans:b: a second ans:a would make three.
  EXPECT_EQ(xml->DocumentNode()->DocumentElement()->Childs().size(), 2u)
      << "the fix changed the document's own tree";
  // Xml() still gives the text the document was created from; only the tree behind DocumentNode()
  // has changed.
  EXPECT_EQ(xml->Xml().find("ans:a"), std::string::npos) << "the text is not touched";
}

}  // namespace
