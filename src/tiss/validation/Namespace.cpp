/*
 * Checks that the elements of a TISS file share the one prefix its version calls for and that its
 * signature elements use "ds", and repairs the file where they do not. CheckFacts works on lists
 * of names alone: it reduces them to distinct prefixes and picks a message by how many are left.
 * Each error carries a TNamespaceSolver, which works on the XML tree instead, setting prefixes and
 * the declarations on the root element. Both sides get the TISS prefix from ExpectedPrefix, so
 * they agree on the target.
 */
#include "tiss/validation/Namespace.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <unordered_set>

#include "tiss/bindings/VersionRegistry.h"
#include "tiss/validation/ValidationUtils.h"

namespace vexa::tiss::validation {
namespace {

constexpr std::string_view kSignaturePrefix = "ds";
constexpr std::string_view kXmlDsigNamespace = "http://www.w3.org/2000/09/xmldsig#";

constexpr std::array<std::string_view, 15> kSignatureElementNames = {
    "Signature",       "SignedInfo",       "CanonicalizationMethod",
    "SignatureMethod", "HMACOutputLength", "Reference",
    "Transforms",      "Transform",        "DigestMethod",
    "DigestValue",     "SignatureValue",   "KeyInfo",
    "X509Data",        "X509Certificate",  "Object"};

void AddDistinct(TNameList& names, std::string_view name) {
  if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
}

// Gives a view into name, so name must outlive it. "ans:guia" gives "ans", and a name without a
// colon gives an empty prefix.
std::string_view PrefixOf(std::string_view name) {
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? std::string_view() : name.substr(0, colon);
}

// A list of prefixes that holds only the empty one stands for no prefix at all.
void DropLoneEmptyPrefix(TNameList& prefixes) {
  // A list of just "" becomes empty, while "" with "ans" stays as it is, so a mix of bare and
  // prefixed elements counts as several prefixes.
  if (prefixes.size() == 1 && prefixes.front().empty()) prefixes.clear();
}

// The prefixes of the elements below the document element, signature elements left out, in
// document order. All elements of one name share its prefix and its side of that line, so the
// distinct names in document order give the prefixes in the same order as the elements.
TNameList TissPrefixes(const TNameList& elementNames, const TNameList& tags) {
  const std::unordered_set<std::string> signatureNames(tags.begin(), tags.end());
  TNameList prefixes;
  for (const std::string& name : elementNames) {
    if (!signatureNames.contains(name)) AddDistinct(prefixes, PrefixOf(name));
  }
  DropLoneEmptyPrefix(prefixes);
  return prefixes;
}

TNameList SignaturePrefixes(const TNameList& tags) {
  TNameList prefixes;
  for (const std::string& tag : tags) {
    if (TNamespaceValidation::SignatureTagWithRequiredNamespace(tag)) {
      AddDistinct(prefixes, PrefixOf(tag));
    }
  }
  DropLoneEmptyPrefix(prefixes);
  return prefixes;
}

std::string WrongSignatureNames(const TNameList& tags) {
  TNameList wrong;
  for (const std::string& tag : tags) {
    if (PrefixOf(tag) != kSignaturePrefix) wrong.push_back(tag);
  }
  return fmt::format("{}", fmt::join(wrong, ", "));
}

// Empty when the version has no registered class. CheckFacts then cannot report the TISS prefix as
// valid, because a single prefix that survives DropLoneEmptyPrefix is not empty.
std::string ExpectedPrefix(const binding::IArquivoTissPtr& arquivoTiss) {
  const binding::TArquivoTissClass* versionClass =
      binding::ArquivoTissFactory().GetArquivoTissClass(arquivoTiss->Versao());
  return versionClass ? std::string(versionClass->GetNamespace()) : std::string();
}

// Gives the element and every element below it the prefix.
void SetPrefixOfSubtree(const xml::IXmlNodePtr& element, std::string_view prefix) {
  xml::TXmlMappingScanner::Scan(element, [prefix](const xml::IXmlNodePtr& each, bool&) {
    if (each->IsTagNode()) each->SetPrefix(prefix);
  });
}

// Gives the prefix to the subtree of the signature holder element and "ds" to everything below
// it whose local name differs from the holder's.
void SetPrefixOfSignatureHolder(const xml::IXmlNodePtr& holder, std::string_view prefix) {
  const std::string localName(holder->LocalName());
  xml::TXmlMappingScanner::Scan(holder, [&](const xml::IXmlNodePtr& each, bool&) {
    // With prefix "ans", a holder assinaturaDigital gets "ans" and a Signature inside it gets
    // "ds".
    if (each->IsTagNode())
      each->SetPrefix(each->LocalName() == localName ? prefix : kSignaturePrefix);
  });
}

// Looks at direct children only and ignores their prefix, so it also finds elements whose prefix
// is still wrong.
xml::TXmlNodeList ChildElementsNamed(const xml::IXmlNodePtr& parent, std::string_view localName) {
  xml::TXmlNodeList elements;
  for (const auto& child : parent->Childs()) {
    if (child->IsTagNode() && child->LocalName() == localName) elements.push_back(child);
  }
  return elements;
}

// The signature subtrees of the guides of a batch, given the batch's guide list element.
bool SolveGuideSignatures(const xml::IXmlNodePtr& guideList, std::string_view prefix) {
  // The first element in the list sets the guide name; siblings with another name are not
  // searched. Nodes that are not elements are skipped, and a list without elements gives false.
  const auto firstGuide =
      std::find_if(guideList->Childs().begin(), guideList->Childs().end(),
                   [](const xml::IXmlNodePtr& child) { return child->IsTagNode(); });
  if (firstGuide == guideList->Childs().end()) return false;
  const std::string guideName((*firstGuide)->LocalName());
  bool found = false;
  for (const std::string_view holderName : {"assinaturaDigitalGuia", "assinaturaDigital"}) {
    for (const auto& guide : ChildElementsNamed(guideList, guideName)) {
      for (const auto& holder : ChildElementsNamed(guide, holderName)) {
        SetPrefixOfSignatureHolder(holder, prefix);
        found = true;
      }
    }
  }
  return found;
}

// Makes the root element declare name once: the first namespace declaration whose value holds
// marker is renamed to it, else it is declared with uri. Any other attribute of that name goes,
// so that no element ends up with two attributes of one name.
void Declare(xml::TXmlAttributeList& attributes, const std::string& name, std::string_view marker,
             std::string_view uri) {
  const auto declaration =
      std::find_if(attributes.begin(), attributes.end(), [marker](const xml::TXmlAttribute& a) {
        // Covers the default xmlns as well as prefixed declarations, so a default declaration of
        // the signature namespace is renamed to xmlns:ds.
        return a.Name().starts_with("xmlns") && a.Value().find(marker) != std::string::npos;
      });
  if (declaration == attributes.end()) {
    const auto same =
        std::find_if(attributes.begin(), attributes.end(),
                     [&name](const xml::TXmlAttribute& a) { return a.Name() == name; });
    if (same != attributes.end()) {
      *same = xml::TXmlAttribute(name, std::string(uri));
    } else {
      attributes.emplace_back(name, std::string(uri));
    }
    return;
  }
  declaration->SetName(name);
  const auto kept = static_cast<std::size_t>(declaration - attributes.begin());
  // Walking down keeps the indices right: with kept at 2 and namesakes at 4 and 0, erasing 4 moves
  // nothing before it, and erasing 0 moves the kept one only after its index has been passed.
  for (std::size_t i = attributes.size(); i-- > 0;) {
    if (i != kept && attributes[i].Name() == name) attributes.erase(attributes.begin() + i);
  }
}

// The TISS namespace without its scheme and its last path segment.
std::string_view TissNamespaceMarker() {
  std::string_view marker = kTissNamespace.substr(kTissNamespace.find("://") + 3);
  return marker.substr(0, marker.rfind('/'));
}

}  // namespace

// Matches by containment, case included, so "ds:SignedInfo" fits whatever its prefix, and so does
// a longer name with such a part, like "ObjectList".
bool TNamespaceValidation::SignatureTagWithRequiredNamespace(std::string_view nodeName) {
  return std::any_of(
      kSignatureElementNames.begin(), kSignatureElementNames.end(),
      [nodeName](std::string_view name) { return nodeName.find(name) != std::string_view::npos; });
}

// Each error gets a solver of its own, yet that solver treats the whole document, TISS and
// signature prefixes alike, not just what its message names.
void TNamespaceValidation::AddError(const binding::IArquivoTissPtr& arquivoTiss,
                                    std::string reason) {
  const auto message = TValidationMessage::CreateError(Self(), std::move(reason), "", 0, 0, 0);
  message->Solvers().push_back(std::make_shared<TNamespaceSolver>(arquivoTiss));
  AddValidationMessage(message);
}

void TNamespaceValidation::CheckFacts(const binding::IArquivoTissPtr& arquivoTiss,
                                      const TDocumentFacts& facts) {
  const std::string expected = ExpectedPrefix(arquivoTiss);
  // Has to come before TissPrefixes, which uses the member to leave signature names out; otherwise
  // "ds" would count as a second prefix in a signed file.
  for (const std::string& tag : facts.SignatureTags) AddDistinct(FTagsAssinatura, tag);

  const TNameList prefixes = TissPrefixes(facts.ElementNames, FTagsAssinatura);
  // With "ans" expected, a lone "ans" succeeds, a lone "x" is one wrong prefix, "ans" with "x" is
  // several, and an empty list gives the missing-prefix error.
  if (prefixes.size() == 1 && prefixes.front() == expected) {
    AddValidationMessage(TValidationMessage::CreateSuccess(
        Self(),
        "O namespace do XML é válido, conforme estabelecido nos schemas XSD do componente de "
        "comunicação.",
        "", 0, 0, 0));
  } else if (prefixes.size() == 1) {
    AddError(arquivoTiss, fmt::format("O namespace {} é inválido. O esperado é \"{}\".",
                                      prefixes.front(), expected));
  } else if (prefixes.size() > 1) {
    AddError(arquivoTiss, fmt::format("Foram encontrado vários namespaces nas tags do xml. O "
                                      "esperado é apenas \"{}\".",
                                      expected));
  } else {
    AddError(arquivoTiss,
             fmt::format("É necessário incluir o namespace \"{}\" nas tags do xml.", expected));
  }

  // A file without signature tags is not faulted for it: such a call adds one message, and one
  // with signature tags adds two.
  if (FTagsAssinatura.empty()) return;
  const TNameList signaturePrefixes = SignaturePrefixes(FTagsAssinatura);
  const std::string wrongNames = WrongSignatureNames(FTagsAssinatura);
  if (signaturePrefixes.size() == 1 && signaturePrefixes.front() == kSignaturePrefix) {
    AddValidationMessage(TValidationMessage::CreateSuccess(
        Self(), "O namespace da assinatura digital é válido.", "", 0, 0, 0));
  } else if (signaturePrefixes.size() == 1) {
    AddError(arquivoTiss,
             fmt::format("O namespace \"{}\" é inválido para a assinatura digital. O esperado é "
                         "\"ds\".\r\nTags com namespace incorreto: {}",
                         signaturePrefixes.front(), wrongNames));
  } else if (signaturePrefixes.size() > 1) {
    AddError(arquivoTiss,
             "Algumas tags de assinatura digital estão com o namespace incorreto. O esperado é "
             "apenas o namespace \"ds\".\r\nTags com namespace incorreto: " +
                 wrongNames);
  } else {
    AddError(arquivoTiss,
             "As tags de assinatura digital estão sem namespace. É esperado o namespace "
             "\"ds\".\r\nTags com namespace ausente: " +
                 wrongNames);
  }
}

// The base is built before FArquivoTiss, so Xml() is called while the parameter still holds the
// file, and the move comes after.
TNamespaceSolver::TNamespaceSolver(binding::IArquivoTissPtr arquivoTiss)
    : TAbstractSolver("TNamespaceSolver", arquivoTiss->Xml()),
      FArquivoTiss(std::move(arquivoTiss)) {}

void TNamespaceSolver::Solve() {
  if (FSolved) return;
  const std::string prefix = ExpectedPrefix(FArquivoTiss);
  const xml::IXmlDocumentNodePtr document = FArquivoTiss->Xml()->DocumentNode();
  const xml::IXmlTagNodePtr root = document->DocumentElement();

  bool signatureFound = false;
  // Signatures must get "ds" first, because the last scan gives the TISS prefix to every element
  // not in "ds" by then; a bare Signature would otherwise end up as "ans:Signature".
  for (const auto& signature : ChildElementsNamed(root, "Signature")) {
    SetPrefixOfSubtree(signature, kSignaturePrefix);
    signatureFound = true;
  }
  // Guides are looked for only when the file is an IMensagemTiss. The HasNode checks go down level
  // by level and stop at the first missing one.
  if (const auto mensagem = std::dynamic_pointer_cast<binding::IMensagemTiss>(FArquivoTiss)) {
    const auto prestador = mensagem->PrestadorParaOperadora();
    if (prestador->HasNode() && prestador->LoteGuias()->HasNode() &&
        prestador->LoteGuias()->GuiasTiss()->HasNode()) {
      // The |= evaluates its right side in any case, so the guides are treated even when a root
      // signature was already found.
      signatureFound |= SolveGuideSignatures(prestador->LoteGuias()->GuiasTiss()->Node(), prefix);
    }
  }

  xml::TXmlAttributeList& attributes = root->Attributes();
  if (signatureFound) Declare(attributes, "xmlns:ds", "xmldsig", kXmlDsigNamespace);
  Declare(attributes, "xmlns:" + prefix, TissNamespaceMarker(), kTissNamespace);

  xml::TXmlMappingScanner::Scan(document, [&prefix](const xml::IXmlNodePtr& node, bool&) {
    if (node->IsTagNode() && node->Prefix() != kSignaturePrefix) node->SetPrefix(prefix);
  });
  // Set last, so that a run cut short by an exception can be tried again.
  FSolved = true;
}

}  // namespace vexa::tiss::validation
