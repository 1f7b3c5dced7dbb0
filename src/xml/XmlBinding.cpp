/*
 * Connects typed bindings to the elements of an XML tree by way of declarations. A declaration
 * flattens its nested content into a numbered list of elements, and bindings, lists and look-ups
 * all work with those positions. A binding holds its element or, while there is none, the name and
 * parent to look for it with. Reading climbs to the parent and searches, creating nothing; the
 * Ensure methods insert what is missing, from the outermost ancestor inwards. Child bindings and
 * lists are made at first request and kept, so each caller gets the same object.
 */
#include "xml/XmlBinding.h"

#include <fmt/format.h>

#include "xml/XmlBindingOrder.h"
#include "xml/XmlBuilder.h"
#include "xml/XmlExceptions.h"

namespace vexa::xml {
namespace {

// Compares without the prefix and stops at the first match. The result points at the parent's own
// entry, so copy it before the child list changes.
const IXmlNodePtr* FirstChildElement(const IXmlNode& parent, std::string_view localName) {
  for (const auto& child : parent.Childs()) {
    if (child->IsTagNode() && child->LocalName() == localName) return &child;
  }
  return nullptr;
}

// Walks depth first, left to right, and drops the groups: a sequence of a, a choice of b and c,
// and then d gives a, b, c, d. These places become the element indexes, 0 to 3 here.
void FlattenElements(const TBindingContent& part, std::vector<const TBindingContent*>& out) {
  if (!part.IsGroup()) {
    out.push_back(&part);
    return;
  }
  for (const auto& item : part.Items()) FlattenElements(item, out);
}

// The first element part that answers to localName, searched in declaration order.
const TBindingContent* FindElement(const TBindingContent& part, std::string_view localName) {
  if (!part.IsGroup()) return LocalNameOf(part.Name()) == localName ? &part : nullptr;
  for (const auto& item : part.Items()) {
    if (const TBindingContent* found = FindElement(item, localName)) return found;
  }
  return nullptr;
}

[[noreturn]] void ThrowNotRegistered(std::string_view name, std::string_view owner) {
  throw EBindingException(fmt::format("Node \"{}\" of \"{}\" not registered", name, owner));
}

[[noreturn]] void ThrowNoContent(std::string_view owner) {
  throw EBindingException(fmt::format("Content of \"{}\" node not registered", owner));
}

}  // namespace

// ---- names, null objects, values ----

std::string_view LocalNameOf(std::string_view name) {
  // Cuts at the first colon: "ans:guia" gives "guia", and a name without a prefix comes back
  // whole. The result is a view into name and must not outlive it.
  const auto colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool IsInexistentBinding(const IXmlBinding& binding) {
  return dynamic_cast<const TInexistentNodeBinding*>(&binding) != nullptr;
}

IXmlBindingPtr NewInexistentBinding(std::string name) {
  return std::make_shared<TInexistentNodeBinding>(std::move(name));
}

namespace node_value {

IXmlNodePtr ElementToRead(IXmlBinding& binding, const std::string& name) {
  // Asked before Node, which gives null for a null object too; in the other order an undeclared
  // binding would be reported as an absent element.
  if (IsInexistentBinding(binding)) throw EInexistentBinding(name);
  IXmlNodePtr element = binding.Node();
  if (!element) throw EAbsentElement(name);
  return element;
}

IXmlNodePtr ElementToWrite(IXmlBinding& binding, const std::string& name) {
  if (IsInexistentBinding(binding)) throw EInexistentBinding(name);
  // Unlike ElementToRead, this inserts the element when it is missing. It stays null only when no
  // parent element can be had either.
  IXmlNodePtr element = binding.EnsureNode();
  if (!element) throw EAbsentElement(name);
  return element;
}

const IXmlNodePtr* ChildElementAt(TXmlBinding& owner, std::size_t index) {
  return owner.ChildElementAt(index);
}

IXmlNodePtr EnsureChildElementAt(TXmlBinding& owner, std::size_t index) {
  return owner.EnsureChildElementAt(index);
}

IXmlBindingPtr BindingAt(TXmlBinding& owner, std::size_t index) {
  return owner.BindingAt(index);
}

const std::string& DeclaredNameAt(const TXmlBinding& owner, std::size_t index) {
  return owner.Declaration()->Elements()[index].Name;
}

}  // namespace node_value

// ---- declared content ----

TBindingContent::TBindingContent(TKind kind, std::string name, TXmlBindingClass bindingClass,
                                 std::vector<TBindingContent> items)
    : FKind(kind), FName(std::move(name)), FBindingClass(bindingClass), FItems(std::move(items)) {}

// Called on a named part, this changes a copy and leaves the part as it was; the overload below
// serves temporaries and moves them instead.
TBindingContent TBindingContent::Getter(std::string getterName) const& {
  return TBindingContent(*this).Getter(std::move(getterName));
}

TBindingContent TBindingContent::Getter(std::string getterName) && {
  FGetterName = std::move(getterName);
  return std::move(*this);
}

std::vector<std::string> TBindingContent::ElementNameList() const {
  std::vector<const TBindingContent*> elements;
  FlattenElements(*this, elements);
  std::vector<std::string> names;
  names.reserve(elements.size());
  for (const auto* element : elements) names.push_back(element->Name());
  return names;
}

const TBindingContent* TBindingContent::BindingElement(std::string_view elementName) const {
  // The prefix of elementName is dropped, so a wrong prefix still finds the element. A group is
  // never the result.
  return FindElement(*this, LocalNameOf(elementName));
}

TBindingContent Sequence(std::vector<TBindingContent> contentList) {
  // A group has neither name nor class; flattening leaves it out, so no binding is ever made from
  // these empty values.
  return TBindingContent(TBindingContent::TKind::Sequence, {}, nullptr, std::move(contentList));
}

TBindingContent Choice(std::vector<TBindingContent> contentList) {
  return TBindingContent(TBindingContent::TKind::Choice, {}, nullptr, std::move(contentList));
}

TBindingContent SimpleElement(std::string name) {
  return SimpleElement(std::move(name), TXmlTagNodeBinding);
}

TBindingContent SimpleElement(std::string name, TXmlBindingClass bindingClass) {
  return TBindingContent(TBindingContent::TKind::SimpleElement, std::move(name), bindingClass, {});
}

TBindingContent SimpleElementList(std::string name) {
  return TBindingContent(TBindingContent::TKind::SimpleElementList, std::move(name),
                         TXmlTagNodeBinding, {});
}

// bindingClass is a function that returns the declaration, and it is stored here without being
// called. Declarations can therefore name each other, or themselves, whatever the order in which
// they are built.
TBindingContent ComplexElement(std::string name, TXmlBindingClass bindingClass) {
  return TBindingContent(TBindingContent::TKind::ComplexElement, std::move(name), bindingClass, {});
}

TBindingContent ComplexElementList(std::string name, TXmlBindingClass bindingClass) {
  return TBindingContent(TBindingContent::TKind::ComplexElementList, std::move(name), bindingClass,
                         {});
}

// ---- declarations ----

TXmlBindingDeclaration::TXmlBindingDeclaration(std::string className, TBindingFactory factory)
    : FClassName(std::move(className)), FFactory(factory ? factory : BindingFactory<TXmlBinding>) {}

TXmlBindingDeclaration::TXmlBindingDeclaration(std::string className, TBindingFactory factory,
                                               TBindingContent content)
    : TXmlBindingDeclaration(std::move(className), factory) {
  // Goes through SetContent because the look-ups read the flattened list and the indexes, not the
  // content itself.
  SetContent(std::move(content));
}

std::optional<std::size_t> TXmlBindingDeclaration::IndexOf(std::string_view elementName) const {
  return FIndexByLocalName.Find(LocalNameOf(elementName));
}

std::optional<std::size_t> TXmlBindingDeclaration::IndexServing(std::string_view getterName) const {
  return FIndexByGetter.Find(getterName);
}

TXmlBindingDeclaration& TXmlBindingDeclaration::SetContent(TBindingContent content) {
  FContent = std::move(content);
  // Bindings already made keep their children and lists under the old positions, so content that
  // changes the order has to be set before the first binding is made.
  Reindex();
  return *this;
}

// Looks in FContent, not in the flattened list, since that list holds copies that the next Reindex
// throws away.
TBindingContent& TXmlBindingDeclaration::DeclaredPart(std::string_view elementName) {
  if (!FContent) ThrowNoContent(FClassName);
  const TBindingContent* element = FindElement(*FContent, LocalNameOf(elementName));
  if (!element) ThrowNotRegistered(elementName, FClassName);
  // The part belongs to this declaration's own content.
  return const_cast<TBindingContent&>(*element);
}

TXmlBindingDeclaration& TXmlBindingDeclaration::OverrideBindingClass(
    std::string_view elementName, TXmlBindingClass bindingClass) {
  // Changes the content only; without the Reindex below, BindingAt would go on creating children
  // of the old class.
  DeclaredPart(elementName).FBindingClass = bindingClass;
  Reindex();
  return *this;
}

TXmlBindingDeclaration& TXmlBindingDeclaration::OverrideGetterName(std::string_view elementName,
                                                                   std::string getterName) {
  // Reindex also drops the former getter name, which would otherwise still lead to this element.
  DeclaredPart(elementName).FGetterName = std::move(getterName);
  Reindex();
  return *this;
}

TXmlBindingDeclaration& TXmlBindingDeclaration::SetFactory(TBindingFactory factory) {
  FFactory = factory;
  return *this;
}

void TXmlBindingDeclaration::Reindex() {
  // Emptied before the content is looked at, so a declaration without content ends with no
  // elements and finds nothing.
  FElements.clear();
  FIndexByLocalName.Clear();
  FIndexByGetter.Clear();
  if (!FContent) return;
  std::vector<const TBindingContent*> parts;
  FlattenElements(*FContent, parts);
  for (const auto* part : parts) {
    // The size before push_back is the position that the new entry gets; both indexes must point
    // to that one.
    const std::size_t index = FElements.size();
    FElements.push_back({part->Name(), std::string(LocalNameOf(part->Name())), part->Kind(),
                         part->BindingClass(), part->GetterName()});
    FIndexByLocalName.Add(FElements.back().LocalName, index);
    // An element without a getter name is left out, so IndexServing cannot find it, while IndexOf
    // still does.
    if (!part->GetterName().empty()) FIndexByGetter.Add(part->GetterName(), index);
  }
}

const TXmlBindingDeclaration& TXmlTagNodeBinding() {
  // Built at the first call and kept until the program ends, as bindings hold its address. It has
  // no content, so asking such a binding for a child by name raises the "Content of" error.
  static const TXmlBindingDeclaration declaration("TXmlTagNodeBinding");
  return declaration;
}

// ---- bindings ----

TXmlBinding::TXmlBinding() = default;

TXmlBinding::TXmlBinding(std::string name, const TXmlBindingPtr& parentBinding)
    : FParentBinding(parentBinding) {
  // The detached part is allocated only when there is something to put in it, so a binding created
  // on an existing element goes without.
  if (!name.empty()) Detached().Name = std::move(name);
}

TXmlBinding::~TXmlBinding() = default;

TXmlBinding::TDetached& TXmlBinding::Detached() {
  if (!FDetached) FDetached = std::make_unique<TDetached>();
  return *FDetached;
}

const std::string& TXmlBinding::DetachedName() const {
  // A static empty string, because the method returns a reference and needs something lasting to
  // refer to.
  static const std::string kNoName;
  return FDetached ? FDetached->Name : kNoName;
}

const IXmlDocumentNodePtr& TXmlBinding::InternalDocumentNode() const {
  static const IXmlDocumentNodePtr kNoDocument;
  return FDetached ? FDetached->InternalDocumentNode : kNoDocument;
}

TOrderOfTags& TXmlBinding::OrderOfTags() {
  // Made at first use, not in the constructor, where FDeclaration is not set yet: Instantiate sets
  // it after the factory has run.
  if (!FOrderOfTags) FOrderOfTags = std::make_unique<TOrderOfTags>(FDeclaration);
  return *FOrderOfTags;
}

TXmlBindingPtr TXmlBinding::Instantiate(const TXmlBindingDeclaration& declaration) {
  TXmlBindingPtr binding = declaration.Factory()();
  // Keeps the address, not a copy, so the declaration must outlive every binding made from it.
  binding->FDeclaration = &declaration;
  return binding;
}

TXmlBindingPtr TXmlBinding::Create(TXmlBindingClass bindingClass, IXmlNodePtr node,
                                   const TXmlBindingPtr& parentBinding) {
  if (!node) throw EBindingException("ANode can not be nil");
  // A document node is replaced by its root element, so that FNode is an element with children to
  // search. A document without a root is refused.
  if (node->IsDocumentNode()) {
    node = node->AsDocumentNode()->DocumentElement();
    if (!node) throw EBindingException("ANode must be or contain an IXmlTagNode");
  }
  TXmlBindingPtr binding = Instantiate(bindingClass());
  binding->FParentBinding = parentBinding;
  binding->FNode = std::move(node);
  return binding;
}

// Makes a second binding on the same element with the same parent but without the child bindings
// and lists collected so far. It needs no detached name because its node is set; without an
// element the result is null.
TXmlBindingPtr TXmlBinding::FreshBinding() {
  IXmlNodePtr node = Node();
  if (!node) return nullptr;
  TXmlBindingPtr binding = Instantiate(*FDeclaration);
  binding->FParentBinding = FParentBinding;
  binding->FNode = std::move(node);
  return binding;
}

// Makes a binding whose element may not exist yet. The name and parent are kept so that Node can
// find the element later and EnsureNode can insert it; parentNode may be null when parentBinding
// can supply one.
TXmlBindingPtr TXmlBinding::Create(TXmlBindingClass bindingClass, std::string name,
                                   IXmlNodePtr parentNode, const TXmlBindingPtr& parentBinding) {
  TXmlBindingPtr binding = Instantiate(bindingClass());
  binding->FParentBinding = parentBinding;
  TDetached& detached = binding->Detached();
  detached.Name = std::move(name);
  detached.ParentNode = std::move(parentNode);
  return binding;
}

TXmlBindingPtr TXmlBinding::Create(TXmlBindingClass bindingClass,
                                   const std::string& documentElementName,
                                   const std::string& xmlVersion, const std::string& xmlEncoding) {
  // The three values go into the text unescaped and the text is then parsed, so
  // documentElementName must be a valid element name.
  IXmlDocumentNodePtr document =
      TXmlMappingBuilder().GetXml(fmt::format("<?xml version=\"{}\" encoding=\"{}\"?><{} />",
                                              xmlVersion, xmlEncoding, documentElementName));
  TXmlBindingPtr binding = Create(bindingClass, document);
  // The move comes last because Create above still needs the document to find its root element.
  binding->Detached().InternalDocumentNode = std::move(document);
  return binding;
}

IXmlNodePtr TXmlBinding::ParentElement() const {
  // A parent node given at creation wins over the parent binding. Otherwise the parent's Node is
  // asked, which climbs in the same way until it meets a bound ancestor, and nothing is created.
  if (FDetached && FDetached->ParentNode) return FDetached->ParentNode;
  const TXmlBindingPtr parent = ParentBinding();
  return parent ? parent->Node() : nullptr;
}

IXmlNodePtr TXmlBinding::Node() {
  return BoundNode();
}

const IXmlNodePtr& TXmlBinding::BoundNode() {
  if (FNode) return FNode;
  // Not bound yet: the element may have appeared since (written through another binding or by
  // a direct edit). Once found, the binding keeps it.
  if (const IXmlNodePtr parent = ParentElement()) {
    // The entry found is copied into FNode, so the binding shares ownership and does not depend on
    // the parent's child list.
    if (const IXmlNodePtr* found = FirstChildElement(*parent, LocalNameOf(DetachedName())))
      FNode = *found;
  }
  return FNode;
}

IXmlNodePtr TXmlBinding::EnsureNode() {
  // Searches before inserting, so an element written by someone else meanwhile is taken over and
  // not doubled.
  if (IXmlNodePtr node = Node()) return node;
  const TXmlBindingPtr parentBinding = ParentBinding();
  IXmlNodePtr parent = FDetached ? FDetached->ParentNode : nullptr;
  // Creates missing ancestors first. With only a present in a/b/c, asking c makes b insert itself
  // into a, and then c goes into b.
  if (!parent && parentBinding) parent = parentBinding->EnsureNode();
  if (!parent) return nullptr;
  // The place among the siblings is settled by the parent's declaration, not by this binding's
  // own, hence the parent's OrderOfTags.
  FNode = parentBinding ? parentBinding->OrderOfTags().InsertElement(parent, DetachedName())
                        : TOrderOfTags(nullptr).InsertElement(parent, DetachedName());
  return FNode;
}

std::string TXmlBinding::Name() const {
  // A bound element reports its name as the document writes it, prefix included, which may differ
  // from the declared one.
  return FNode ? FNode->Name() : DetachedName();
}

const TBindingContent* TXmlBinding::ContentList() const {
  return FDeclaration ? FDeclaration->ContentList() : nullptr;
}

bool TXmlBinding::ContainBinding(std::string_view elementName) const {
  return FDeclaration && FDeclaration->Contains(elementName);
}

std::size_t TXmlBinding::DeclaredIndex(std::string_view name, bool qualifiedInMessages) const {
  const std::optional<std::size_t> index =
      ContentList() ? FDeclaration->IndexOf(name) : std::nullopt;
  if (index) return *index;
  // Kept in a variable because shownOwner is only a view into it. For "ans:guia" the message shows
  // "guia" unless the qualified name is asked for.
  const std::string owner = Name();
  const std::string_view shownOwner = qualifiedInMessages ? owner : LocalNameOf(owner);
  if (!ContentList()) ThrowNoContent(shownOwner);
  ThrowNotRegistered(name, shownOwner);
}

std::optional<std::size_t> TXmlBinding::ServingIndex(std::string_view getterName) const {
  return FDeclaration ? FDeclaration->IndexServing(getterName) : std::nullopt;
}

TXmlBindingPtr TXmlBinding::Binding(std::string_view name) {
  const std::size_t index = DeclaredIndex(name, false);
  // Tested before BindingAt, which throws for a repeated element; a look-up by name answers null
  // instead.
  if (FDeclaration->Elements()[index].IsRepeated()) return nullptr;
  return BindingAt(index);
}

TXmlBindingPtr TXmlBinding::BindingAt(std::size_t index) {
  const TDeclaredElement& element = FDeclaration->Elements()[index];
  if (element.IsRepeated()) {
    throw EBindingException(
        fmt::format("Node \"{}\" of \"{}\" is a repeated element", element.Name, Name()));
  }
  if (const TXmlBindingPtr* made = MadeChild(index)) return *made;
  const IXmlNodePtr* childNode = ChildElementAt(index);
  // With an element present the child is bound at once. Otherwise it gets the declared name and
  // this binding as its parent, through which it finds or creates the element later.
  // shared_from_this requires this binding to be owned by a shared_ptr already.
  TXmlBindingPtr child =
      childNode ? Create(element.BindingClass, *childNode, shared_from_this())
                : Create(element.BindingClass, element.Name, Node(), shared_from_this());
  // Remembered even when unbound, so that later calls return the same child and ChildElementAt and
  // EnsureChildElementAt go through it.
  FChildBindings.push_back({index, child});
  return child;
}

const TXmlBindingPtr* TXmlBinding::MadeChild(std::size_t index) const {
  // Gives a pointer into the slot and not a copy; use it before another child is added.
  for (const TChildSlot& slot : FChildBindings) {
    if (slot.Index == index) return &slot.Binding;
  }
  return nullptr;
}

const IXmlNodePtr* TXmlBinding::ChildElementAt(std::size_t index) {
  // A child binding already made decides, since it keeps its element once found; a new search
  // could return a different one. Its Node call fills FNode, whose address is then returned.
  if (const TXmlBindingPtr* child = MadeChild(index)) {
    return (*child)->Node() ? &(*child)->FNode : nullptr;
  }
  // A null object's Node() gives nothing and leaves FNode empty.
  if (!FNode && !Node()) return nullptr;
  // Searches by local name, so an element is found under any prefix; inserting uses the full
  // declared name.
  return FirstChildElement(*FNode, FDeclaration->Elements()[index].LocalName);
}

IXmlNodePtr TXmlBinding::EnsureChildElementAt(std::size_t index) {
  // The child inserts its own element so that its FNode is set along with the tree.
  if (const TXmlBindingPtr* child = MadeChild(index)) return (*child)->EnsureNode();
  if (const IXmlNodePtr* element = ChildElementAt(index)) return *element;
  // May create this binding's own element and its missing ancestors as well; null means that there
  // is no place to insert into.
  const IXmlNodePtr parent = EnsureNode();
  if (!parent) return nullptr;
  return OrderOfTags().InsertElement(parent, FDeclaration->Elements()[index].Name);
}

TXmlBinding::TListSlot& TXmlBinding::ListAt(std::size_t index) {
  const TDeclaredElement& element = FDeclaration->Elements()[index];
  if (!element.IsRepeated()) {
    throw EBindingException(
        fmt::format("Node \"{}\" of \"{}\" is not a repeated element", element.Name, Name()));
  }
  // The list of an element is made once and then reused. The reference returned is into
  // FBindingLists, so do not hold it across a call that may add another list.
  for (auto& slot : FBindingLists) {
    if (slot.Index == index) return slot;
  }
  FBindingLists.push_back(
      {index, std::make_shared<TXmlBindingItems>(shared_from_this(), element), nullptr});
  return FBindingLists.back();
}

}  // namespace vexa::xml
