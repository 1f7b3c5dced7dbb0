#include "xml/Solver.h"

#include "platform/SequentialGuid.h"
#include "xml/XmlWriter.h"

namespace vexa::xml {

TAbstractSolver::TAbstractSolver(std::string name, IXmlPtr xml)
    : FId(vexa::platform::NewSequentialGuid()), FName(std::move(name)), FXml(std::move(xml)) {}

void TAbstractSolver::SolveNow() const {
  // Solving changes the document, not the solver object.
  const_cast<TAbstractSolver*>(this)->Solve();
}

std::string TAbstractSolver::SolvedXml() const {
  SolveNow();
  return TXmlMappingWriter().Write(FXml->DocumentNode(), true);
}

TUpdateNodeValueSolver::TUpdateNodeValueSolver(IXmlNodePtr node, std::string value)
    : TAbstractSolver("TUpdateNodeValueSolver", nullptr),
      FNode(std::move(node)),
      FValue(std::move(value)) {}

std::string TUpdateNodeValueSolver::Description() const {
  return "Alterar o valor para " + FValue;
}

void TUpdateNodeValueSolver::Solve() {
  if (FNode && FNode->IsTagNode() && !FNode->HasChilds()) FNode->SetNodeValue(FValue);
}

std::string TUpdateNodeValueSolver::SolvedXml() const {
  SolveNow();
  const IXmlDocumentNodePtr document = FNode->OwnerDocument();
  return TXmlMappingWriter().Write(document ? IXmlNodePtr(document) : FNode, true);
}

}  // namespace vexa::xml
