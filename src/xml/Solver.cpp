/*
 * Turns a change to a checked document's tree into the text of the whole document: SolvedXml lets
 * the subclass's Solve edit the nodes, then writes the tree they belong to.
 */
#include "xml/Solver.h"

#include "xml/LineEnds.h"
#include "xml/XmlWriter.h"

namespace vexa::xml {

TAbstractSolver::TAbstractSolver(std::string name, IXmlPtr xml)
    : TAbstractSolver(std::move(name), xml ? xml->DocumentNode() : nullptr) {
  // Moved only here, since the constructor delegated to above still needs xml to get the tree.
  FXml = std::move(xml);
}

TAbstractSolver::TAbstractSolver(std::string name, IXmlDocumentNodePtr document)
    : FId(platform::TSequentialGuid::New()),
      FName(std::move(name)),
      FDocument(std::move(document)) {}

std::string TAbstractSolver::SolvedXml() {
  Solve();
  return WrittenXml();
}

std::string TAbstractSolver::WrittenXml() const {
  return FDocument
             ? KeepLineBreak(FDocument->LineBreak(), TXmlMappingWriter().Write(FDocument, true))
             : std::string();
}

// The base is built before FNode, so node still holds its element when OwnerDocument is asked.
TUpdateNodeValueSolver::TUpdateNodeValueSolver(IXmlNodePtr node, std::string value)
    : TAbstractSolver("TUpdateNodeValueSolver", node ? node->OwnerDocument() : nullptr),
      FNode(std::move(node)),
      FValue(std::move(value)) {}

std::string TUpdateNodeValueSolver::Description() const {
  return "Alterar o valor para " + FValue;
}

void TUpdateNodeValueSolver::Solve() {
  if (FNode && FNode->IsTagNode() && !FNode->HasChilds()) FNode->SetNodeValue(FValue);
}

}  // namespace vexa::xml
