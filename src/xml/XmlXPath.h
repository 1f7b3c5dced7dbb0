#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "xml/XmlNode.h"

// Selection of elements by a path of element names, built step by step:
//   node->XPath("ans:cabecalho")->GetNodeName("ans:identificacaoTransacao")->SelectSingleNode();
// Each step selects, among the children of the nodes the previous step selected, the elements
// with its local name (and its prefix, when the step names one), optionally filtered by a
// predicate. A path runs once: running it consumes its steps.
namespace vexa::xml {

using TXmlNodePredicate = std::function<bool(const IXmlNodePtr& node)>;
using TXmlNodesScanner = std::function<void(const IXmlNodePtr& node)>;

// One step of a path.
class TXmlXPathSelector {
 public:
  explicit TXmlXPathSelector(int level) : FLevel(level) {}

  // The step's number: 1 for the first step.
  int Level() const { return FLevel; }
  bool CheckNamespaceName() const { return FCheckNamespaceName; }
  void SetCheckNamespaceName(bool check) { FCheckNamespaceName = check; }
  // The prefix to match, not a namespace URI.
  const std::string& NamespaceName() const { return FNamespaceName; }
  void SetNamespaceName(std::string prefix) { FNamespaceName = std::move(prefix); }
  bool CheckLocalName() const { return FCheckLocalName; }
  void SetCheckLocalName(bool check) { FCheckLocalName = check; }
  const std::string& LocalName() const { return FLocalName; }
  void SetLocalName(std::string localName) { FLocalName = std::move(localName); }
  const TXmlNodePredicate& Predicate() const { return FPredicate; }
  void SetPredicate(TXmlNodePredicate predicate) { FPredicate = std::move(predicate); }

 private:
  int FLevel;
  bool FCheckNamespaceName = false;
  std::string FNamespaceName;
  bool FCheckLocalName = false;
  std::string FLocalName;
  TXmlNodePredicate FPredicate;
};
using IXmlXPathSelector = TXmlXPathSelector;
using IXmlXPathSelectorPtr = std::shared_ptr<TXmlXPathSelector>;
using TXmlXPathSelectorQueue = std::deque<IXmlXPathSelectorPtr>;

class IXmlXPath {
 public:
  virtual ~IXmlXPath() = default;
  // Adds a step; "prefix:local" also checks the prefix. Returns this path.
  virtual IXmlXPathPtr GetNodeName(std::string_view nodeName) = 0;
  virtual IXmlXPathPtr GetNodeName(std::string_view nodeName, TXmlNodePredicate predicate) = 0;
  // Run the path: the first node selected (nothing when none), or all in document order.
  // Running a path without steps left raises std::out_of_range.
  virtual IXmlNodePtr SelectSingleNode() = 0;
  virtual TXmlNodeList SelectNodes() = 0;
  virtual IXmlNodePtr SelectNode() = 0;
  // The steps not yet run, first added first.
  virtual TXmlXPathSelectorQueue& Selectors() = 0;
};

class TXmlXPath final : public IXmlXPath, public std::enable_shared_from_this<TXmlXPath> {
  struct TPrivate {};

 public:
  // The source node is held weakly: a path does not keep its tree alive.
  static std::shared_ptr<TXmlXPath> Create(const IXmlNodePtr& sourceNode);
  TXmlXPath(TPrivate, const IXmlNodePtr& sourceNode) : FSourceNode(sourceNode) {}

  // Called with every node the walk examines.
  void SetInternalNodesScanner(TXmlNodesScanner scanner) {
    FInternalNodesScanner = std::move(scanner);
  }

  IXmlXPathPtr GetNodeName(std::string_view nodeName) override;
  IXmlXPathPtr GetNodeName(std::string_view nodeName, TXmlNodePredicate predicate) override;
  IXmlNodePtr SelectSingleNode() override;
  TXmlNodeList SelectNodes() override;
  IXmlNodePtr SelectNode() override { return SelectSingleNode(); }
  TXmlXPathSelectorQueue& Selectors() override { return FSelectors; }

 private:
  TXmlNodeList SelectionWalk(bool firstOnly);
  IXmlXPathSelectorPtr TakeStep();

  std::weak_ptr<TXmlNode> FSourceNode;
  TXmlXPathSelectorQueue FSelectors;
  TXmlNodesScanner FInternalNodesScanner;
};

}  // namespace vexa::xml
