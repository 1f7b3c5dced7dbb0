/*
 * Builds patches that turn one declared content into a changed copy, and applies them to derive a
 * declaration from another. The patches aimed at an element are all made by EditOf, which supplies
 * the search and the error, while the patch supplies only the parts to put in the element's place.
 * Prepend and Append skip the search and work on the outermost group. Nothing is changed in place:
 * groups are rebuilt on the way, so the base declaration stays as it was.
 */
#include "tiss/bindings/common/DeclarationPatches.h"

#include <fmt/format.h>

#include "xml/XmlExceptions.h"

namespace vexa::tiss::binding {
namespace {

using xml::TBindingContent;
using TKind = TBindingContent::TKind;

// Drops the text up to the first colon: "ans:guia" gives "guia", and a name without a colon comes
// back whole. The result is a view into name, which must outlive it.
std::string_view LocalName(std::string_view name) {
  const auto colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// An element part of another name, class or getter, of the same kind.
TBindingContent ElementLike(const TBindingContent& element, std::string name,
                            xml::TXmlBindingClass bindingClass, std::string getterName) {
  // The part is built anew from its kind, name, class and getter. bindingClass counts for the
  // complex kinds only. Groups do not get here, because EditFirst descends into them, so the
  // default case is the complex list.
  TBindingContent part = [&] {
    switch (element.Kind()) {
      case TKind::SimpleElement:
        return xml::SimpleElement(std::move(name));
      case TKind::SimpleElementList:
        return xml::SimpleElementList(std::move(name));
      case TKind::ComplexElement:
        return xml::ComplexElement(std::move(name), bindingClass);
      default:
        return xml::ComplexElementList(std::move(name), bindingClass);
    }
  }();
  // An empty getter name leaves the part without a Getter call, which is how Regetter removes a
  // getter.
  return getterName.empty() ? part : std::move(part).Getter(std::move(getterName));
}

// group (a sequence or a choice) with other items.
TBindingContent Regrouped(const TBindingContent& group, std::vector<TBindingContent> items) {
  return group.Kind() == TKind::Sequence ? xml::Sequence(std::move(items))
                                         : xml::Choice(std::move(items));
}

// content with its first element part of the local name of element replaced by what edit
// makes of it (any number of parts); EBindingException when there is none.
using TEdit = std::function<std::vector<TBindingContent>(const TBindingContent&)>;

// Copies group into items, depth first, with the first match edited, and returns whether there was
// one. In [a, Sequence[b, c], b] an edit of b touches only the inner b; the last one is copied
// unchanged.
bool EditFirst(const TBindingContent& group, std::string_view localName, const TEdit& edit,
               std::vector<TBindingContent>& items) {
  bool done = false;
  for (const TBindingContent& item : group.Items()) {
    if (done) {
      items.push_back(item);
    } else if (item.IsGroup()) {
      std::vector<TBindingContent> inner;
      done = EditFirst(item, localName, edit, inner);
      // The inner group is rebuilt with its own kind even when the match was not in it, so nesting
      // and order survive.
      items.push_back(Regrouped(item, std::move(inner)));
    } else if (LocalName(item.Name()) == localName) {
      // The new parts are not searched again, so an inserted part may bear the same local name as
      // the element.
      for (TBindingContent& part : edit(item)) items.push_back(std::move(part));
      done = true;
    } else {
      items.push_back(item);
    }
  }
  return done;
}

// The search starts only when the patch is applied, so a wrong name goes unnoticed until then. A
// prefix in element is ignored for the match but kept in the message.
TContentPatch EditOf(std::string element, TEdit edit) {
  return [element = std::move(element), edit = std::move(edit)](const TBindingContent& content) {
    std::vector<TBindingContent> items;
    if (!content.IsGroup() || !EditFirst(content, LocalName(element), edit, items)) {
      throw xml::EBindingException(fmt::format("No element \"{}\" to patch", element));
    }
    return Regrouped(content, std::move(items));
  };
}

}  // namespace

TContentPatch Rebind(std::string element, xml::TXmlBindingClass bindingClass) {
  return EditOf(std::move(element), [bindingClass](const TBindingContent& part) {
    return std::vector{ElementLike(part, part.Name(), bindingClass, part.GetterName())};
  });
}

// newName is stored as given, prefix included. Patches that come later in the same list have to
// use the new name, since they see the renamed part.
TContentPatch Rename(std::string element, std::string newName) {
  return EditOf(std::move(element), [newName = std::move(newName)](const TBindingContent& part) {
    return std::vector{ElementLike(part, newName, part.BindingClass(), part.GetterName())};
  });
}

TContentPatch Regetter(std::string element, std::string getterName) {
  return EditOf(
      std::move(element), [getterName = std::move(getterName)](const TBindingContent& part) {
        return std::vector{ElementLike(part, part.Name(), part.BindingClass(), getterName)};
      });
}

// An empty parts list has the same effect as Remove.
TContentPatch Replace(std::string element, std::vector<TBindingContent> parts) {
  return EditOf(std::move(element),
                [parts = std::move(parts)](const TBindingContent&) { return parts; });
}

// With parts x and y before e the result is x, y, e: the parts keep their order and the element
// stays unchanged.
TContentPatch InsertBefore(std::string element, std::vector<TBindingContent> parts) {
  return EditOf(std::move(element), [parts = std::move(parts)](const TBindingContent& part) {
    std::vector<TBindingContent> edited = parts;
    edited.push_back(part);
    return edited;
  });
}

TContentPatch InsertAfter(std::string element, std::vector<TBindingContent> parts) {
  return EditOf(std::move(element), [parts = std::move(parts)](const TBindingContent& part) {
    std::vector<TBindingContent> edited{part};
    edited.insert(edited.end(), parts.begin(), parts.end());
    return edited;
  });
}

TContentPatch Remove(std::string element) {
  return EditOf(std::move(element),
                [](const TBindingContent&) { return std::vector<TBindingContent>{}; });
}

// No element is looked up, so this patch raises no error about a missing one. The group's kind is
// kept: parts added to a choice become further alternatives.
TContentPatch Prepend(std::vector<TBindingContent> parts) {
  return [parts = std::move(parts)](const TBindingContent& content) {
    std::vector<TBindingContent> items = parts;
    items.insert(items.end(), content.Items().begin(), content.Items().end());
    return Regrouped(content, std::move(items));
  };
}

TContentPatch Append(std::vector<TBindingContent> parts) {
  return [parts = std::move(parts)](const TBindingContent& content) {
    std::vector<TBindingContent> items = content.Items();
    items.insert(items.end(), parts.begin(), parts.end());
    return Regrouped(content, std::move(items));
  };
}

// Each patch receives the result of the one before it, so the order of the list matters.
TBindingContent Patched(TBindingContent content, std::initializer_list<TContentPatch> patches) {
  for (const TContentPatch& patch : patches) content = patch(content);
  return content;
}

xml::TXmlBindingDeclaration Patched(const xml::TXmlBindingDeclaration& base,
                                    std::initializer_list<TContentPatch> patches) {
  return Patched(base.ClassName(), base, patches);
}

xml::TXmlBindingDeclaration Patched(std::string className, const xml::TXmlBindingDeclaration& base,
                                    std::initializer_list<TContentPatch> patches) {
  // A base without content has nothing to patch. The message names the base class, not the new
  // one.
  if (!base.ContentList()) {
    throw xml::EBindingException(fmt::format("Content of \"{}\" not registered", base.ClassName()));
  }
  return xml::TXmlBindingDeclaration(std::move(className), base.Factory(),
                                     Patched(*base.ContentList(), patches));
}

}  // namespace vexa::tiss::binding
