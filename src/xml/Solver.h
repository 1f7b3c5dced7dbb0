#pragma once

#include <string>

#include "platform/SequentialGuid.h"
#include "xml/Xml.h"
#include "xml/XmlMessage.h"
#include "xml/XmlNode.h"

namespace vexa::xml {

// The base of every automatic fix. A solver changes the tree of the document that was checked
// (the tree the bindings and the checks read); SolvedXml hands back the whole document written
// from that tree. A solver never saves.
class TAbstractSolver : public ISolver {
 public:
  // name: the solver's class name, which Name reports. xml: the checked document.
  TAbstractSolver(std::string name, IXmlPtr xml);
  // For a solver that knows only the tree: the solver keeps the document alive, so that
  // SolvedXml always writes the whole document.
  TAbstractSolver(std::string name, IXmlDocumentNodePtr document);

  std::string Id() const override { return FId.Text(); }
  std::string Name() const override { return FName; }
  // Runs Solve (again at every call), then writes the document's tree (WrittenXml).
  std::string SolvedXml() override;

 protected:
  // The checked document; nothing for a solver made from its tree.
  const IXmlPtr& Xml() const { return FXml; }
  // The document's tree written indented, with the line break of the text it was read from in
  // the place of the writer's, as the text is then held and saved; empty when the solver has no
  // document.
  std::string WrittenXml() const;

 private:
  platform::TSequentialGuid FId;
  std::string FName;
  IXmlPtr FXml;
  IXmlDocumentNodePtr FDocument;
};

// Sets the text of one element.
class TUpdateNodeValueSolver final : public TAbstractSolver {
 public:
  TUpdateNodeValueSolver(IXmlNodePtr node, std::string value);

  std::string Description() const override;
  // An element without children gets value as its text, also when it had no text value
  // (written "<x/>"); any other node is left as it is.
  void Solve() override;

 private:
  IXmlNodePtr FNode;
  std::string FValue;
};

}  // namespace vexa::xml
