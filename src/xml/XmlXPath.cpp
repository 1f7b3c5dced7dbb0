/*
 * Keeps a path of element names as a queue of steps and runs it as a level-by-level walk.
 * GetNodeName appends a step; SelectSingleNode and SelectNodes both hand over to SelectionWalk,
 * which takes steps from the front and makes the matches of one step the parents of the next.
 * Steps have to be added before the run, since it leaves the queue empty.
 */
#include "xml/XmlXPath.h"

#include <stdexcept>

namespace vexa::xml {
namespace {

bool Accepts(const TXmlXPathSelector& step, const IXmlNodePtr& node, bool stepsRemain) {
  if (step.CheckNamespaceName() && node->Prefix() != step.NamespaceName()) return false;
  if (step.CheckLocalName() && node->LocalName() != step.LocalName()) return false;
  // A further step needs children to select from.
  if (stepsRemain && !node->HasChilds()) return false;
  // Runs last, so a predicate sees only nodes whose names matched and, when a further step
  // follows, that have children.
  return !step.Predicate() || step.Predicate()(node);
}

// Empties the steps when a run ends, also by an exception: a path runs once.
class TStepsClearer {
 public:
  explicit TStepsClearer(TXmlXPathSelectorQueue& steps) : FSteps(steps) {}
  TStepsClearer(const TStepsClearer&) = delete;
  TStepsClearer& operator=(const TStepsClearer&) = delete;
  ~TStepsClearer() { FSteps.clear(); }

 private:
  TXmlXPathSelectorQueue& FSteps;
};

}  // namespace

IXmlXPathPtr TXmlNode::XPath(std::string_view nodeName) {
  return TXmlXPath::Create(shared_from_this())->GetNodeName(nodeName);
}

std::shared_ptr<TXmlXPath> TXmlXPath::Create(const IXmlNodePtr& sourceNode) {
  return std::make_shared<TXmlXPath>(TPrivate{}, sourceNode);
}

IXmlXPathPtr TXmlXPath::GetNodeName(std::string_view nodeName) {
  return GetNodeName(nodeName, nullptr);
}

IXmlXPathPtr TXmlXPath::GetNodeName(std::string_view nodeName, TXmlNodePredicate predicate) {
  auto step = std::make_shared<TXmlXPathSelector>(static_cast<int>(FSelectors.size()) + 1);
  // Splits at the first colon: "ans:cabecalho" checks prefix "ans" and local name "cabecalho",
  // while "cabecalho" alone matches under any prefix.
  const auto colon = nodeName.find(':');
  step->SetCheckNamespaceName(colon != std::string_view::npos);
  if (colon != std::string_view::npos) {
    step->SetNamespaceName(std::string(nodeName.substr(0, colon)));
    step->SetLocalName(std::string(nodeName.substr(colon + 1)));
  } else {
    step->SetLocalName(std::string(nodeName));
  }
  step->SetCheckLocalName(true);
  step->SetPredicate(std::move(predicate));
  FSelectors.push_back(std::move(step));
  return shared_from_this();
}

IXmlNodePtr TXmlXPath::SelectSingleNode() {
  TXmlNodeList nodes = SelectionWalk(true);
  return nodes.empty() ? nullptr : nodes.front();
}

TXmlNodeList TXmlXPath::SelectNodes() {
  return SelectionWalk(false);
}

IXmlXPathSelectorPtr TXmlXPath::TakeStep() {
  if (FSelectors.empty()) throw std::out_of_range("The path has no step left.");
  IXmlXPathSelectorPtr step = std::move(FSelectors.front());
  FSelectors.pop_front();
  return step;
}

TXmlNodeList TXmlXPath::SelectionWalk(bool firstOnly) {
  const TStepsClearer clearer(FSelectors);
  // Taken before the source is looked at: a path without steps raises even when its node is gone,
  // while one with steps then selects nothing.
  IXmlXPathSelectorPtr step = TakeStep();
  const IXmlNodePtr source = FSourceNode.lock();
  if (!source) return {};

  // A source without children stands in for them, so the first step can select the source itself.
  const IXmlNodePtr start = source->HasChilds() ? source->Childs().front() : source;
  const int baseLevel = start->Level();
  TXmlNodeList parents{start};
  TXmlNodeList matches;
  for (;;) {
    const bool stepsRemain = !FSelectors.empty();
    // Returns true once the source node itself was considered: the walk never goes on to the
    // source node's following siblings.
    const auto consider = [&](const IXmlNodePtr& candidate) {
      if (FInternalNodesScanner) FInternalNodesScanner(candidate);
      if (Accepts(*step, candidate, stepsRemain)) matches.push_back(candidate);
      return candidate == source;
    };
    for (const IXmlNodePtr& parent : parents) {
      // With start at level 2, step 1 gives 2 - 2 + 1 < 1, false, and looks at start and its
      // siblings; step 2 gives 1 < 2, true, and goes down to the children of each match.
      const bool descend = parent->Level() - baseLevel + 1 < step->Level();
      const IXmlNodePtr owner = descend ? parent : parent->Parent();
      const std::size_t first = descend || !owner ? 0 : owner->IndexOfChild(parent.get());
      if (!owner || first == std::string::npos) {
        consider(parent);  // not in a child list: it has no siblings to look at
        continue;
      }
      for (std::size_t i = first; i < owner->Childs().size(); ++i) {
        if (consider(owner->Childs()[i])) break;
      }
    }
    if (matches.empty()) return {};
    if (!stepsRemain) break;
    step = TakeStep();
    parents = std::move(matches);
    matches.clear();
  }
  // matches holds at least one node here, so this only shortens it. The walk is complete by then:
  // firstOnly spares no predicate or scanner call.
  if (firstOnly) matches.resize(1);
  return matches;
}

}  // namespace vexa::xml
