#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "xml/XmlBindingInterface.h"
#include "xml/XmlBindingList.h"
#include "xml/XmlNameIndex.h"
#include "xml/XmlNode.h"
#include "xml/XmlNodeValue.h"

// Schema-ordered bindings: typed objects over the elements of the program's own tree.
//
// Design
// - A binding class is data: a named, static TXmlBindingDeclaration that lists the element's
//   children in schema order (sequences and choices of simple, simple-list, complex and
//   complex-list elements, each complex child naming the declaration that binds it) plus the
//   factory of the C++ object that implements the class's model interface. TXmlBindingClass
//   refers to a declaration through the function that returns it, so declarations of different
//   files never depend on their order of initialisation:
//
//     const TXmlBindingDeclaration& TLoteGuias() {
//       static const TXmlBindingDeclaration declaration(
//           "TLoteGuias", BindingFactory<TLoteGuiasBinding>,
//           Sequence({SimpleElement("ans:numeroLote").Getter("NumeroLote"),
//                     ComplexElement("ans:guiasTISS", TGuiasTiss).Getter("GuiasTiss")}));
//       return declaration;
//     }
//
// - A later schema version copies the previous version's declaration and patches it:
//   OverrideBindingClass re-points a child to another declaration (keeping its name, kind and
//   place), OverrideGetterName changes or clears the getter a child serves, SetContent replaces
//   the content (the content hook), SetFactory changes the implementation. One implementation
//   per model interface serves every version: its getters read the declaration by getter name
//   (ValueOf, ChildOf, ListOf, SimpleListOf), so a getter whose element a version lacks gets the
//   null value or list without code of its own.
// - Elements match by local name, case-sensitively; prefixes are never compared.
// - Child bindings are made on first use and cached by their parent (two look-ups give the same
//   object); a child refers to its parent weakly. The values of text-only children need none:
//   they are read through their owner, which looks the element up at each read (Node<T>).
// - Reading never changes the document: navigation into an absent group, HasNode, every read
//   and the lists' reads leave the tree as it was. A binding of an absent element looks for it
//   in the tree until it appears. Only writes (Node<T>::SetValue, a list's Add and Insert) and
//   EnsureNode create an element, with its missing ancestors.
// - A created element takes the prefix of the document element (the one the document binds to
//   its namespace), or none when the document element has none.
// - The place of a created element is computed from its parent's children at that moment
//   (TOrderOfTags, XmlBindingOrder.h), so it holds after the tree was edited directly.
namespace vexa::xml {

class TXmlBinding;
class TXmlBindingDeclaration;
class TOrderOfTags;
using TXmlBindingPtr = std::shared_ptr<TXmlBinding>;

// A reference to a binding class: the function that returns its declaration.
using TXmlBindingClass = const TXmlBindingDeclaration& (*)();

// One part of a declared content: a group (sequence or choice) of parts, or an element.
// A choice is searched and ordered like a sequence; it does not stop two alternatives from
// being present or created together.
class TBindingContent {
 public:
  enum class TKind {
    Sequence,
    Choice,
    SimpleElement,
    SimpleElementList,
    ComplexElement,
    ComplexElementList,
  };

  TKind Kind() const { return FKind; }
  bool IsGroup() const { return FKind == TKind::Sequence || FKind == TKind::Choice; }
  bool IsRepeated() const {
    return FKind == TKind::SimpleElementList || FKind == TKind::ComplexElementList;
  }
  // Element parts: the name as declared ("ans:numeroLote"), the class that binds it and the
  // model getter that reads it (empty when none does).
  const std::string& Name() const { return FName; }
  TXmlBindingClass BindingClass() const { return FBindingClass; }
  const std::string& GetterName() const { return FGetterName; }
  // Group parts: the parts in declaration order.
  const std::vector<TBindingContent>& Items() const { return FItems; }

  // The same element part, read by the model getter getterName.
  TBindingContent Getter(std::string getterName) const&;
  TBindingContent Getter(std::string getterName) &&;

  // Every declared element name in declaration order, nested groups flattened in place.
  std::vector<std::string> ElementNameList() const;
  // The first element part that answers to the local name of elementName, or nothing.
  const TBindingContent* BindingElement(std::string_view elementName) const;
  bool Contains(std::string_view elementName) const { return BindingElement(elementName); }

 private:
  friend TBindingContent Sequence(std::vector<TBindingContent> contentList);
  friend TBindingContent Choice(std::vector<TBindingContent> contentList);
  friend TBindingContent SimpleElement(std::string name);
  friend TBindingContent SimpleElement(std::string name, TXmlBindingClass bindingClass);
  friend TBindingContent SimpleElementList(std::string name);
  friend TBindingContent ComplexElement(std::string name, TXmlBindingClass bindingClass);
  friend TBindingContent ComplexElementList(std::string name, TXmlBindingClass bindingClass);
  friend class TXmlBindingDeclaration;

  TBindingContent(TKind kind, std::string name, TXmlBindingClass bindingClass,
                  std::vector<TBindingContent> items);

  TKind FKind;
  std::string FName;
  TXmlBindingClass FBindingClass = nullptr;
  std::string FGetterName;
  std::vector<TBindingContent> FItems;
};

// The declaration operations.
TBindingContent Sequence(std::vector<TBindingContent> contentList);
TBindingContent Choice(std::vector<TBindingContent> contentList);
// A text-only child (bound with TXmlTagNodeBinding), single or repeated.
TBindingContent SimpleElement(std::string name);
// A text-only child bound with a class of its own: one whose values have a text form of their
// own (IXmlCalendarForm).
TBindingContent SimpleElement(std::string name, TXmlBindingClass bindingClass);
TBindingContent SimpleElementList(std::string name);
// A child with content of its own, bound with bindingClass, single or repeated.
TBindingContent ComplexElement(std::string name, TXmlBindingClass bindingClass);
TBindingContent ComplexElementList(std::string name, TXmlBindingClass bindingClass);

// The binding class of text-only elements: declares no content.
const TXmlBindingDeclaration& TXmlTagNodeBinding();

// One declared element, as the bindings look it up.
struct TDeclaredElement {
  std::string Name;
  std::string LocalName;
  TBindingContent::TKind Kind;
  TXmlBindingClass BindingClass;
  std::string GetterName;
  bool IsRepeated() const {
    return Kind == TBindingContent::TKind::SimpleElementList ||
           Kind == TBindingContent::TKind::ComplexElementList;
  }
  // A single text-only element bound with no class of its own: its values are read through
  // the owner, without a binding.
  bool IsPlainValue() const {
    return Kind == TBindingContent::TKind::SimpleElement && BindingClass == TXmlTagNodeBinding;
  }
};

// The implementation object of a binding class.
using TBindingFactory = TXmlBindingPtr (*)();
template <class TImplementation>
TXmlBindingPtr BindingFactory() {
  return std::make_shared<TImplementation>();
}

// A binding class: its name, its implementation and its declared content. Declarations are
// static: bindings refer to them for their whole life.
class TXmlBindingDeclaration {
 public:
  // A class that declares no content, implemented by factory (a plain TXmlBinding by default).
  explicit TXmlBindingDeclaration(std::string className, TBindingFactory factory = nullptr);
  TXmlBindingDeclaration(std::string className, TBindingFactory factory, TBindingContent content);

  const std::string& ClassName() const { return FClassName; }
  TBindingFactory Factory() const { return FFactory; }
  // The declared content, or nothing.
  const TBindingContent* ContentList() const { return FContent ? &*FContent : nullptr; }

  // The declared elements in declaration order, and look-ups into them.
  const std::vector<TDeclaredElement>& Elements() const { return FElements; }
  // The first element that answers to the local name of elementName.
  std::optional<std::size_t> IndexOf(std::string_view elementName) const;
  // The element that the model getter getterName reads.
  std::optional<std::size_t> IndexServing(std::string_view getterName) const;
  bool Contains(std::string_view elementName) const { return IndexOf(elementName).has_value(); }

  // Patches, for a later version's copy of this declaration.
  TXmlBindingDeclaration& SetContent(TBindingContent content);
  // Binds the declared element elementName with bindingClass; EBindingException when the class
  // has no content or does not declare the element.
  TXmlBindingDeclaration& OverrideBindingClass(std::string_view elementName,
                                               TXmlBindingClass bindingClass);
  // Makes the declared element elementName serve the model getter getterName, or no getter
  // when getterName is empty (the element keeps its place, but no getter reads it any more);
  // the same errors as OverrideBindingClass.
  TXmlBindingDeclaration& OverrideGetterName(std::string_view elementName, std::string getterName);
  TXmlBindingDeclaration& SetFactory(TBindingFactory factory);

 private:
  // The element part of this declaration's content that answers to elementName; the errors of
  // OverrideBindingClass otherwise.
  TBindingContent& DeclaredPart(std::string_view elementName);
  void Reindex();

  std::string FClassName;
  TBindingFactory FFactory;
  std::optional<TBindingContent> FContent;
  std::vector<TDeclaredElement> FElements;
  TNameIndex FIndexByLocalName;
  TNameIndex FIndexByGetter;
};

// The base of every binding class. Create one through its class; the class's factory makes the
// object and the binding layer attaches it.
class TXmlBinding : public virtual IXmlBinding, public std::enable_shared_from_this<TXmlBinding> {
 public:
  TXmlBinding();
  ~TXmlBinding() override;
  TXmlBinding(const TXmlBinding&) = delete;
  TXmlBinding& operator=(const TXmlBinding&) = delete;

  // A binding over an existing node; a document node binds its document element.
  // EBindingException "ANode can not be nil" or "ANode must be or contain an IXmlTagNode".
  static TXmlBindingPtr Create(TXmlBindingClass bindingClass, IXmlNodePtr node,
                               const TXmlBindingPtr& parentBinding = nullptr);
  // A binding of an element that does not exist yet: when written, it is created under
  // parentNode (or under the parent binding's element) with the local name of name.
  static TXmlBindingPtr Create(TXmlBindingClass bindingClass, std::string name,
                               IXmlNodePtr parentNode, const TXmlBindingPtr& parentBinding);
  // A new document with one empty document element, bound; the binding keeps the document.
  static TXmlBindingPtr Create(TXmlBindingClass bindingClass,
                               const std::string& documentElementName,
                               const std::string& xmlVersion = "1.0",
                               const std::string& xmlEncoding = "UTF-8");

  IXmlNodePtr Node() override;
  bool HasNode() override { return Node() != nullptr; }
  IXmlNodePtr EnsureNode() override;

  // A new binding of the same class over the same element, under the same parent, sharing none
  // of this one's child bindings: a reader that passes once over each of many elements reads
  // through it, so that the child bindings it makes go with it. Nothing without an element.
  TXmlBindingPtr FreshBinding();

  // The element's qualified name when bound, else the name it will be created with.
  std::string Name() const;
  const TXmlBindingDeclaration* Declaration() const { return FDeclaration; }
  const TBindingContent* ContentList() const;
  // The binding that created this one; nothing for a root (or once the parent is gone).
  TXmlBindingPtr ParentBinding() const { return FParentBinding.lock(); }
  // The document a new-document binding made; nothing otherwise.
  const IXmlDocumentNodePtr& InternalDocumentNode() const;

  bool ContainBinding(std::string_view elementName) const;
  // The table that places the children this binding creates in its element.
  TOrderOfTags& OrderOfTags();

  // The child binding of a declared single element; nothing for a repeated one.
  // EBindingException "Content of \"%s\" node not registered" when the class declares no
  // content, "Node \"%s\" of \"%s\" not registered" when it does not declare the name.
  TXmlBindingPtr Binding(std::string_view name);
  // The same, as the model interface I.
  template <class I>
  std::shared_ptr<I> Binding(std::string_view name);
  // The child binding of the declared single element at index into the declaration's
  // Elements(); EBindingException for a repeated one.
  TXmlBindingPtr BindingAt(std::size_t index);
  template <class I>
  std::shared_ptr<I> BindingAt(std::size_t index) {
    return As<I>(BindingAt(index), FDeclaration->Elements()[index].Name);
  }

  // The element of the declared single element at index, looked up at each call: that of its
  // child binding when one was made, else this element's first child of that local name;
  // nothing while either is absent. Never creates anything. The pointer is valid until the
  // tree changes.
  const IXmlNodePtr* ChildElementAt(std::size_t index);
  // The same, created first when absent, with this binding's element when that is absent, each
  // at its schema place; nothing when no element can hold it.
  IXmlNodePtr EnsureChildElementAt(std::size_t index);

  // The value of a declared text-only child.
  template <class T>
  xml::Node<T> ValueNode(std::string_view name);
  // The same by index into the declaration's Elements(), named as declared.
  template <class T>
  xml::Node<T> ValueNodeAt(std::size_t index) {
    return ValueAt<T>(index, {});
  }
  // The value of a field that the version lacks: the null value.
  template <class T>
  static xml::Node<T> InexistentValueNode(std::string name);

  // The list of a declared repeated child, the same object at every request with the same T.
  // The messages of Binding, naming the element by its qualified name.
  template <class T>
  std::shared_ptr<IXmlBindingComplexList<T>> BindingComplexList(std::string_view name);
  template <class T>
  static std::shared_ptr<IXmlBindingComplexList<T>> InexistentBindingComplexList();
  // Values of a declared repeated text-only child, over the cached complex list.
  template <class T>
  std::shared_ptr<IXmlBindingSimpleList<T>> BindingSimpleList(std::string_view name);
  template <class T>
  static std::shared_ptr<IXmlBindingSimpleList<T>> InexistentBindingSimpleList();

 protected:
  // A binding that has a name and no element (the null object).
  TXmlBinding(std::string name, const TXmlBindingPtr& parentBinding);

  // The getters of a model implementation, by getter name: the declared element that serves the
  // getter, or, when this version's declaration has none, the null value named after the
  // getter, the always-empty list or (for ChildOf) nothing.
  template <class T>
  xml::Node<T> ValueOf(std::string_view getterName);
  template <class I>
  std::shared_ptr<I> ChildOf(std::string_view getterName);
  template <class T>
  std::shared_ptr<IXmlBindingComplexList<T>> ListOf(std::string_view getterName);
  template <class T = std::string>
  std::shared_ptr<IXmlBindingSimpleList<T>> SimpleListOf(std::string_view getterName);
  bool DeclaresGetter(std::string_view getterName) const {
    return ServingIndex(getterName).has_value();
  }

 private:
  struct TListSlot {
    std::size_t Index;
    std::shared_ptr<TXmlBindingItems> Items;
    IXmlBindingListPtr TypedList;
  };

  static TXmlBindingPtr Instantiate(const TXmlBindingDeclaration& declaration);
  // The value of the declared element at index, read through this binding when it is a plain
  // value and through its child binding otherwise; named askedName when that is not the
  // declared name.
  template <class T>
  xml::Node<T> ValueAt(std::size_t index, std::string_view askedName);
  // The bound element, found first when not bound yet; nothing while absent.
  const IXmlNodePtr& BoundNode();
  // The child binding made for the declared element at index, or nothing.
  const TXmlBindingPtr* MadeChild(std::size_t index) const;
  // The element this binding's element is (or will be) a child of.
  IXmlNodePtr ParentElement() const;
  // The declared element that answers to name; the two "not registered" errors otherwise.
  std::size_t DeclaredIndex(std::string_view name, bool qualifiedInMessages) const;
  std::optional<std::size_t> ServingIndex(std::string_view getterName) const;
  TListSlot& ListAt(std::size_t index);
  template <class T>
  std::shared_ptr<IXmlBindingComplexList<T>> TypedListAt(std::size_t index);
  template <class I>
  static std::shared_ptr<I> As(const TXmlBindingPtr& binding, std::string_view name);

  // What only a binding made before its element exists, or one that made its own document,
  // holds: most bindings are made over an element and do without.
  struct TDetached {
    std::string Name;
    IXmlNodePtr ParentNode;
    IXmlDocumentNodePtr InternalDocumentNode;
  };
  TDetached& Detached();
  // The name of a binding made before its element exists; empty for the others.
  const std::string& DetachedName() const;

  const TXmlBindingDeclaration* FDeclaration = nullptr;
  std::weak_ptr<TXmlBinding> FParentBinding;
  std::unique_ptr<TDetached> FDetached;
  IXmlNodePtr FNode;
  // The child bindings made, by declared element index, in the order made: few bindings have
  // more than a handful (their complex children), however many elements they declare.
  struct TChildSlot {
    std::size_t Index;
    TXmlBindingPtr Binding;
  };
  std::vector<TChildSlot> FChildBindings;
  std::vector<TListSlot> FBindingLists;
  std::unique_ptr<TOrderOfTags> FOrderOfTags;
};

// The null object of an element that the file's version does not have: a name and nothing
// else. It never has or creates an element; strict reads and writes of its values raise
// EInexistentBinding. Placeholder classes derive from it and keep their owner as parent.
class TInexistentNodeBinding : public TXmlBinding {
 public:
  explicit TInexistentNodeBinding(std::string name = {},
                                  const TXmlBindingPtr& parentBinding = nullptr)
      : TXmlBinding(std::move(name), parentBinding) {}

  IXmlNodePtr Node() override { return nullptr; }
  bool HasNode() override { return false; }
  IXmlNodePtr EnsureNode() override { return nullptr; }
};

// ---- template members ----

template <class I>
std::shared_ptr<I> TXmlBinding::As(const TXmlBindingPtr& binding, std::string_view name) {
  std::shared_ptr<I> typed = std::dynamic_pointer_cast<I>(binding);
  if (binding && !typed) {
    throw EBindingException("Binding class of \"" + std::string(name) +
                            "\" does not implement the requested interface");
  }
  return typed;
}

template <class I>
std::shared_ptr<I> TXmlBinding::Binding(std::string_view name) {
  return As<I>(Binding(name), name);
}

template <class T>
xml::Node<T> TXmlBinding::ValueAt(std::size_t index, std::string_view askedName) {
  const TDeclaredElement& element = FDeclaration->Elements()[index];
  std::string name = askedName == element.Name ? std::string() : std::string(askedName);
  if (!element.IsPlainValue()) {
    return xml::Node<T>(BindingAt(index), name.empty() ? element.Name : std::move(name));
  }
  return xml::Node<T>(shared_from_this(), index, std::move(name));
}

template <class T>
xml::Node<T> TXmlBinding::ValueNode(std::string_view name) {
  return ValueAt<T>(DeclaredIndex(name, false), name);
}

template <class T>
xml::Node<T> TXmlBinding::InexistentValueNode(std::string name) {
  return xml::Node<T>::Inexistent(std::move(name));
}

template <class T>
std::shared_ptr<IXmlBindingComplexList<T>> TXmlBinding::TypedListAt(std::size_t index) {
  TListSlot& slot = ListAt(index);
  if (auto cached = std::dynamic_pointer_cast<IXmlBindingComplexList<T>>(slot.TypedList)) {
    return cached;
  }
  auto typed = std::make_shared<TXmlBindingComplexList<T>>(slot.Items);
  if (!slot.TypedList) slot.TypedList = typed;
  return typed;
}

template <class T>
std::shared_ptr<IXmlBindingComplexList<T>> TXmlBinding::BindingComplexList(std::string_view name) {
  return TypedListAt<T>(DeclaredIndex(name, true));
}

template <class T>
std::shared_ptr<IXmlBindingComplexList<T>> TXmlBinding::InexistentBindingComplexList() {
  return std::make_shared<TInexistentBindingComplexList<T>>();
}

template <class T>
std::shared_ptr<IXmlBindingSimpleList<T>> TXmlBinding::BindingSimpleList(std::string_view name) {
  return std::make_shared<TXmlBindingSimpleList<T>>(BindingComplexList<IXmlBinding>(name));
}

template <class T>
std::shared_ptr<IXmlBindingSimpleList<T>> TXmlBinding::InexistentBindingSimpleList() {
  return std::make_shared<TInexistentBindingSimpleList<T>>();
}

template <class T>
xml::Node<T> TXmlBinding::ValueOf(std::string_view getterName) {
  const std::optional<std::size_t> index = ServingIndex(getterName);
  if (!index) return InexistentValueNode<T>(std::string(getterName));
  return ValueNodeAt<T>(*index);
}

template <class I>
std::shared_ptr<I> TXmlBinding::ChildOf(std::string_view getterName) {
  const std::optional<std::size_t> index = ServingIndex(getterName);
  if (!index) return nullptr;
  return BindingAt<I>(*index);
}

template <class T>
std::shared_ptr<IXmlBindingComplexList<T>> TXmlBinding::ListOf(std::string_view getterName) {
  const std::optional<std::size_t> index = ServingIndex(getterName);
  if (!index) return InexistentBindingComplexList<T>();
  return TypedListAt<T>(*index);
}

template <class T>
std::shared_ptr<IXmlBindingSimpleList<T>> TXmlBinding::SimpleListOf(std::string_view getterName) {
  const std::optional<std::size_t> index = ServingIndex(getterName);
  if (!index) return InexistentBindingSimpleList<T>();
  return std::make_shared<TXmlBindingSimpleList<T>>(TypedListAt<IXmlBinding>(*index));
}

// The binding through a fresh binding of its own (FreshBinding), so that the child bindings a
// reader makes go with it; the binding itself when it is not a TXmlBinding or has no element.
template <class TInterface>
std::shared_ptr<TInterface> Unshared(const std::shared_ptr<TInterface>& binding) {
  const auto bound = std::dynamic_pointer_cast<TXmlBinding>(binding);
  auto fresh = bound ? std::dynamic_pointer_cast<TInterface>(bound->FreshBinding()) : nullptr;
  return fresh ? fresh : binding;
}

}  // namespace vexa::xml
