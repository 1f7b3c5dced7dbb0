#pragma once

#include <string>

#include "xml/Xml.h"
#include "xml/XmlMessage.h"
#include "xml/XmlNode.h"

namespace vexa::xml {

// The base of every automatic fix. A solver changes the tree of the document that was checked
// (the tree the bindings and the checks read); SolvedXml hands back the whole document written
// from that tree. A solver never saves.
class TAbstractSolver : public ISolver {
 public:
  // name: the solver's class name, which Name reports. xml: the checked document; nothing for a
  // solver that finds its document from its node.
  TAbstractSolver(std::string name, IXmlPtr xml);

  std::string Id() const override { return FId; }
  std::string Name() const override { return FName; }
  // Runs Solve (again at every call), then writes the document's tree indented.
  std::string SolvedXml() const override;

 protected:
  const IXmlPtr& Xml() const { return FXml; }
  // Solve, from the const SolvedXml that the solver contract declares.
  void SolveNow() const;

 private:
  std::string FId;
  std::string FName;
  IXmlPtr FXml;
};

// Sets the text of one element.
class TUpdateNodeValueSolver final : public TAbstractSolver {
 public:
  TUpdateNodeValueSolver(IXmlNodePtr node, std::string value);

  std::string Description() const override;
  // An element without children gets value as its text, also when it had no text value
  // (written "<x/>"); any other node is left as it is.
  void Solve() override;
  // Runs Solve, then writes the element's document indented.
  std::string SolvedXml() const override;

 private:
  IXmlNodePtr FNode;
  std::string FValue;
};

}  // namespace vexa::xml
