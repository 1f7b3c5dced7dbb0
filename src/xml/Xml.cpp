#include "xml/Xml.h"

#include <system_error>

#include "platform/Processors.h"
#include "xml/XmlBuilder.h"
#include "xml/XmlEncodingCheck.h"
#include "xml/XmlErrorText.h"
#include "xml/XmlExceptions.h"

namespace vexa::xml {
namespace {

constexpr const char* kXmlIsEmpty = "Xml is empty";

std::string Trimmed(const std::string& text) {
  const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && isBlank(text[begin])) ++begin;
  while (end > begin && isBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// The schema check's reasons as the user reads them.
std::vector<TXmlTextError> InPortuguese(std::vector<TXmlTextError> errors) {
  for (TXmlTextError& error : errors) error.Reason = XmlErrorText(error);
  return errors;
}

}  // namespace

void TXml::Validate() {
  Validate(nullptr);
}

void TXml::Validate(const TXmlSchemaPtr& schema) {
  if (FValidated) return;
  FValidated = true;
  FXmlErrors.clear();
  if (schema) CheckSchemaAhead(schema);
  ParseXml(FXml->Text());
  if (FXmlErrors.empty() && schema) ValidateSchema(schema);
}

const std::string& TXml::Xml() const {
  if (!FXml) throw ETextReleased();
  return FXml->Text();
}

void TXml::ParseXml(const std::string& text, const std::function<void(std::size_t)>& passed) {
  if (text.empty()) {
    FXmlErrors.push_back(TXmlError::Create(kXmlIsEmpty, "", 0, 0, 0));
    return;
  }
  // Before the build, which may let the text go as it reads on.
  FEncodingErrors = EncodingContradictions(text, FReading);
  TXmlTextError error;
  FDocumentNode = TXmlMappingBuilder(FReading).TryGetXml(text, error, passed);
  if (FDocumentNode) return;
  FEncodingErrors.clear();
  error.Reason = XmlErrorText(error);
  FXmlErrors.push_back(TXmlError::At(error, Trimmed(error.SrcText)));
}

void TXml::ValidateSchema(const TXmlSchemaPtr& schema) {
  for (const auto& error : SchemaErrors(schema))
    FXmlErrors.push_back(TXmlError::At(error, error.SrcText));
}

void TXml::CheckSchemaAhead(const TXmlSchemaPtr& schema) {
  if (!schema || FSchemaAhead.valid() || platform::AvailableProcessors() < 2) return;
  try {
    FSchemaAhead = std::async(std::launch::async, [schema, pages = FXml]() mutable {
      // The share goes with the check, not with the future, so that a released text goes
      // as soon as the check is done with it.
      const std::shared_ptr<TTextPages> held = std::move(pages);
      return schema->Validate(*held);
    });
    FSchemaAheadOf = schema;
  } catch (const std::system_error&) {
    // No thread to be had: the check runs when its result is asked for.
  }
}

std::vector<TXmlTextError> TXml::SchemaErrors(const TXmlSchemaPtr& schema) {
  if (FSchemaAhead.valid() && FSchemaAheadOf == schema) {
    std::vector<TXmlTextError> errors = FSchemaAhead.get();
    if (FXml) {
      // With the text at hand, a later call checks again.
      FSchemaAheadOf.reset();
      FSchemaAhead = {};
    }
    return InPortuguese(std::move(errors));
  }
  if (!FXml) throw ETextReleased();
  return InPortuguese(schema->Validate(FXml->Text()));
}

void TXml::HaveSchemaChecked(const TXmlSchemaPtr& schema) {
  if (FSchemaAhead.valid() && FSchemaAheadOf == schema) return;
  // No check of this schema ahead (one processor, or another schema): it runs now, its errors
  // or its exception kept for SchemaErrors.
  std::packaged_task<std::vector<TXmlTextError>()> check([&schema, &pages = *FXml] {
    std::vector<TXmlTextError> errors = schema->Validate(pages.Text());
    pages.Passed(TTextPages::TReader::Check, pages.Text().size());
    return errors;
  });
  FSchemaAhead = check.get_future().share();
  FSchemaAheadOf = schema;
  check();
}

void TXml::ReleaseText(const TXmlSchemaPtr& schema) {
  Validate();
  if (!FXml || !FXmlErrors.empty()) return;
  HaveSchemaChecked(schema);
  FXml.reset();
}

void TXml::ValidateReleasingText(const TXmlSchemaPtr& schema) {
  if (FValidated) return;
  if (FXml->Text().empty()) {
    Validate();
    return;
  }
  CheckSchemaAhead(schema);
  HaveSchemaChecked(schema);
  FValidated = true;
  FXmlErrors.clear();
  // Let go before the build, whatever its end: pages of the text go as it reads on.
  const std::shared_ptr<TTextPages> pages = std::move(FXml);
  ParseXml(pages->Text(),
           [&pages](std::size_t passed) { pages->Passed(TTextPages::TReader::Build, passed); });
  pages->Passed(TTextPages::TReader::Build, pages->Text().size());
}

const TXmlMessageList& TXml::XmlErrors() {
  Validate();
  return FXmlErrors;
}

const std::vector<TXmlTextError>& TXml::EncodingErrors() {
  Validate();
  return FEncodingErrors;
}

IXmlDocumentNodePtr TXml::XmlDocument() {
  return DocumentNode();
}

IXmlDocumentNodePtr TXml::DocumentNode() {
  Validate();
  if (FXmlErrors.size() == 1 && FXml && FXml->Text().empty()) {
    throw EEmptyXml("Xml is empty.", FXmlErrors);
  }
  if (!FXmlErrors.empty()) throw EInvalidXml("Invalid Xml.", FXmlErrors);
  return FDocumentNode;
}

}  // namespace vexa::xml
