/*
 * Flattens two descriptions of one XML format into lists of slash-joined element paths that can be
 * compared. The declared side starts at a binding class and recurses through the classes of its
 * complex elements. The schema side first indexes the global definitions of an XSD and its
 * includes, then walks the types from the root element. Both list an element before its children
 * and keep a stack of what is open on the current path, so recursive definitions end, while a type
 * used in two separate places is expanded in both.
 */
#include "support/BindingTree.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "platform/Windows1252.h"
#include "xml/XmlBuilder.h"

namespace vexa::tiss::binding {

// ---- declared paths ----

namespace {

using xml::TBindingContent;

bool IsComplex(TBindingContent::TKind kind) {
  return kind == TBindingContent::TKind::ComplexElement ||
         kind == TBindingContent::TKind::ComplexElementList;
}

void CollectDeclared(const xml::TXmlBindingDeclaration& declaration, const std::string& path,
                     std::vector<const xml::TXmlBindingDeclaration*>& open,
                     std::vector<TDeclaredElementPath>& out) {
  open.push_back(&declaration);
  for (const auto& element : declaration.Elements()) {
    const std::string elementPath = fmt::format("{}/{}", path, element.LocalName);
    const bool complex = IsComplex(element.Kind);
    const xml::TXmlBindingDeclaration* child = complex ? &element.BindingClass() : nullptr;
    out.push_back({elementPath, element.Kind, child ? child->ClassName() : std::string(),
                   complex ? std::string() : element.BindingClass().ClassName(),
                   element.GetterName});
    // The element is already listed here, so a class that nests in itself shows once more as a
    // leaf: a root r whose class binds a child a with that same class gives r and r/a, and stops.
    if (child && std::find(open.begin(), open.end(), child) == open.end()) {
      CollectDeclared(*child, elementPath, open, out);
    }
  }
  open.pop_back();
}

}  // namespace

std::string_view KindText(TBindingContent::TKind kind) {
  switch (kind) {
    case TBindingContent::TKind::SimpleElement:
      return "simple";
    case TBindingContent::TKind::SimpleElementList:
      return "simple list";
    case TBindingContent::TKind::ComplexElement:
      return "complex";
    case TBindingContent::TKind::ComplexElementList:
      return "complex list";
    case TBindingContent::TKind::Sequence:
      return "sequence";
    case TBindingContent::TKind::Choice:
      return "choice";
  }
  // Reached only by a value outside the enumerators. Without a default label the compiler can warn
  // when a new kind has no text.
  return "";
}

std::vector<TDeclaredElementPath> DeclaredElementPaths(xml::TXmlBindingClass rootClass,
                                                       std::string_view rootElement) {
  const xml::TXmlBindingDeclaration& root = rootClass();
  // No declaration lists the root itself, so its entry is put in by hand, ahead of what the
  // recursion appends.
  std::vector<TDeclaredElementPath> paths{
      {std::string(rootElement), TBindingContent::TKind::ComplexElement, root.ClassName(), {}, {}}};
  std::vector<const xml::TXmlBindingDeclaration*> open;
  CollectDeclared(root, std::string(rootElement), open, paths);
  return paths;
}

std::string EffectiveTree(xml::TXmlBindingClass rootClass, std::string_view rootElement) {
  std::string text;
  for (const auto& element : DeclaredElementPaths(rootClass, rootElement)) {
    // A dash fills an empty column so that each line keeps four of them. A text-only element shows
    // a dash as its class, since TextClassName is not printed.
    text += fmt::format("{}  {}  {}  {}\n", element.Path, KindText(element.Kind),
                        element.ClassName.empty() ? "-" : element.ClassName,
                        element.GetterName.empty() ? "-" : element.GetterName);
  }
  return text;
}

// ---- schema paths ----

namespace {

// A missing attribute and an empty one give the same empty string, and the callers below treat
// both as absent.
std::string Attribute(const xml::TXmlNode& node, std::string_view name) {
  for (const auto& attribute : node.Attributes()) {
    if (attribute.Name() == name) return attribute.Value();
  }
  return {};
}

std::string_view LocalPart(std::string_view qualifiedName) {
  return xml::LocalNameOf(qualifiedName);
}

// The global definitions of a schema and of the files it includes.
class TSchemaIndex {
 public:
  explicit TSchemaIndex(const std::filesystem::path& mainXsd) : FFolder(mainXsd.parent_path()) {
    Load(mainXsd.filename().string());
  }

  const xml::TXmlNode* ComplexType(std::string_view name) const { return Find(FTypes, name); }
  const xml::TXmlNode* Group(std::string_view name) const { return Find(FGroups, name); }
  const xml::TXmlNode* Element(std::string_view name) const { return Find(FElements, name); }

 private:
  using TIndex = std::map<std::string, const xml::TXmlNode*, std::less<>>;

  // Definitions are indexed under their plain names while references may carry a prefix, so the
  // prefix goes before the lookup: ans:ct_x finds ct_x. A built-in or simple type gives null, as
  // only complex types are indexed.
  static const xml::TXmlNode* Find(const TIndex& index, std::string_view name) {
    const auto found = index.find(LocalPart(name));
    return found == index.end() ? nullptr : found->second;
  }

  void Load(const std::string& fileName) {
    // The name is recorded before the file is read, so that files including each other end and a
    // file included twice is loaded once.
    if (!FLoaded.insert(fileName).second) return;
    std::ifstream file(FFolder / fileName, std::ios::binary);
    if (!file) throw xml::EXmlException(fmt::format("Schema file {} not found", fileName));
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    // The ANS files are ISO-8859-1; their names and structure are ASCII either way.
    FDocuments.push_back(xml::TXmlMappingBuilder().GetXml(platform::windows1252::ToUtf8(bytes)));
    const xml::IXmlNodePtr schema = FDocuments.back()->DocumentElement();
    for (const auto& child : schema->Childs()) {
      if (!child->IsTagNode()) continue;
      const std::string_view kind = child->LocalName();
      const std::string name = Attribute(*child, "name");
      // The location is taken from the main schema's folder. The included file is indexed on the
      // spot and emplace keeps the first definition of a name, so a definition from an include
      // wins over a later duplicate.
      if (kind == "include") Load(Attribute(*child, "schemaLocation"));
      if (kind == "complexType") FTypes.emplace(name, child.get());
      if (kind == "group") FGroups.emplace(name, child.get());
      if (kind == "element") FElements.emplace(name, child.get());
    }
  }

  std::filesystem::path FFolder;
  std::set<std::string> FLoaded;
  // Keeps alive the trees that the raw pointers in the three maps point into.
  std::vector<xml::IXmlDocumentNodePtr> FDocuments;
  TIndex FTypes;
  TIndex FGroups;
  TIndex FElements;
};

// Element lists one element and opens its type; Content finds the elements below that type and
// hands each back to Element. The walker holds references only, so the index and the output must
// outlive it.
class TSchemaWalker {
 public:
  TSchemaWalker(const TSchemaIndex& index, std::vector<TSchemaElementPath>& out)
      : FIndex(index), FOut(out) {}

  // The element declaration node (global or local) at path.
  void Element(const xml::TXmlNode& element, const std::string& path, bool repeated) {
    const xml::TXmlNode* type = nullptr;
    const std::string typeName = Attribute(element, "type");
    if (!typeName.empty()) {
      // Null for a name such as st_data, which is no complex type: the element is then listed as
      // text-only and not entered.
      type = FIndex.ComplexType(typeName);
    } else {
      for (const auto& child : element.Childs()) {
        if (child->IsTagNode() && child->LocalName() == "complexType") type = child.get();
      }
    }
    FOut.push_back({path, repeated, type != nullptr, std::string(LocalPart(typeName))});
    // Types are compared by node address, which covers anonymous types as well as named ones.
    if (type && std::find(FOpen.begin(), FOpen.end(), type) == FOpen.end()) {
      FOpen.push_back(type);
      Content(*type, path);
      FOpen.pop_back();
    }
  }

 private:
  // The particles under node (a type, a group, a sequence, a choice, an extension).
  void Content(const xml::TXmlNode& node, const std::string& path) {
    for (const auto& child : node.Childs()) {
      if (!child->IsTagNode()) continue;
      const std::string_view kind = child->LocalName();
      if (kind == "element") {
        const std::string ref = Attribute(*child, "ref");
        // A reference takes its name and type from the global element, but maxOccurs is read from
        // the referring node, because repetition belongs to the place of use.
        const xml::TXmlNode* declaration = ref.empty() ? child.get() : FIndex.Element(ref);
        if (!declaration) continue;
        const std::string maxOccurs = Attribute(*child, "maxOccurs");
        Element(*declaration,
                fmt::format("{}/{}", path, LocalPart(Attribute(*declaration, "name"))),
                !maxOccurs.empty() && maxOccurs != "1");
      } else if (kind == "sequence" || kind == "choice" || kind == "all" ||
                 kind == "complexContent") {
        // These containers add no step to the path: their elements come out directly under the
        // current one.
        Content(*child, path);
      } else if (kind == "extension") {
        // The base type's content goes first, since a document must have it before what the
        // extension adds.
        if (const xml::TXmlNode* base = FIndex.ComplexType(Attribute(*child, "base"))) {
          Content(*base, path);
        }
        Content(*child, path);
      } else if (kind == "group") {
        if (const xml::TXmlNode* group = FIndex.Group(Attribute(*child, "ref"))) {
          Content(*group, path);
        }
      }
    }
  }

  const TSchemaIndex& FIndex;
  std::vector<TSchemaElementPath>& FOut;
  std::vector<const xml::TXmlNode*> FOpen;
};

}  // namespace

std::vector<TSchemaElementPath> SchemaElementPaths(const std::filesystem::path& mainXsd,
                                                   std::string_view rootElement) {
  // The index lives for this call only; the paths hold their own strings and point at nothing in
  // it.
  const TSchemaIndex index(mainXsd);
  std::vector<TSchemaElementPath> paths;
  const xml::TXmlNode* root = index.Element(rootElement);
  if (!root) {
    throw xml::EXmlException(
        fmt::format("Schema {} declares no element {}", mainXsd.string(), rootElement));
  }
  TSchemaWalker(index, paths).Element(*root, std::string(rootElement), false);
  return paths;
}

}  // namespace vexa::tiss::binding
