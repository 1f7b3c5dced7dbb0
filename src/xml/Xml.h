#pragma once

#include <cstddef>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "xml/XmlMessage.h"
#include "xml/XmlNode.h"
#include "xml/XmlSchema.h"
#include "xml/XmlTextPages.h"
#include "xml/XmlTextReading.h"

namespace vexa::xml {

using TXmlMessageList = std::vector<IXmlMessagePtr>;

// One document text with its parse and schema errors and its tree.
class IXml {
 public:
  virtual ~IXml() = default;
  // The text; ETextReleased once ReleaseText has let it go.
  virtual const std::string& Xml() const = 0;
  // The tree of the text, built once and shared by every caller; EEmptyXml for an empty text,
  // EInvalidXml for a text with parse or schema errors.
  virtual IXmlDocumentNodePtr DocumentNode() = 0;
  // The parsed document for look-ups: the same tree as DocumentNode, with its checks and
  // exceptions.
  virtual IXmlDocumentNodePtr XmlDocument() = 0;
  // The check; only the first call of either form runs. It never raises for a bad text.
  virtual void Validate() = 0;
  // The check with the schema as well when one is given and the text is well formed.
  virtual void Validate(const TXmlSchemaPtr& schema) = 0;
  // The errors of the check (running it without schema when it has not run).
  virtual const TXmlMessageList& XmlErrors() = 0;
  // Each place where the bytes of a well-formed text contradict the encoding that its
  // declaration names (EncodingContradictions), found by the same check; none for a text with
  // parse errors. Findings beside the check's errors: XmlErrors and DocumentNode do not count them.
  virtual const std::vector<TXmlTextError>& EncodingErrors() = 0;

  // Starts the schema check of the text on a thread of its own when the process may use a
  // second processor, so that it runs while the tree is built and the rules run; nothing
  // otherwise, or when one was started already.
  virtual void CheckSchemaAhead(const TXmlSchemaPtr& schema) = 0;
  // Every schema error of the text (see TXmlSchema::Validate), its reason in Portuguese
  // (XmlErrorText): the result of the check started ahead with this schema, waited for, or else
  // of a check run now.
  virtual std::vector<TXmlTextError> SchemaErrors(const TXmlSchemaPtr& schema) = 0;
  // For a validation that needs only the tree and one schema's errors: builds the tree, makes
  // sure the check of that schema has its result coming (the one started ahead, or one run now)
  // and lets the text go as soon as that check is done with it. Afterwards Xml() and
  // SchemaErrors of any other schema raise ETextReleased; SchemaErrors of this schema keeps
  // answering with that check's errors. Nothing is let go for a text with parse errors.
  virtual void ReleaseText(const TXmlSchemaPtr& schema) = 0;
  // The check (see Validate) for such a validation when schema is the one it needs: that
  // schema's check is had (the one started ahead, which runs beside the build, or one run now,
  // before it), and the text goes behind both the build and that check as they read on,
  // whichever ends first, so that the text and the whole tree are never held together.
  // Afterwards as after ReleaseText(schema), for a text with parse errors too. Nothing when the
  // check has run already.
  virtual void ValidateReleasingText(const TXmlSchemaPtr& schema) = 0;
};
using IXmlPtr = std::shared_ptr<IXml>;

class TXml : public IXml {
 public:
  // Keeps the UTF-8 text, read from its bytes as reading says; nothing is parsed yet.
  explicit TXml(std::string xml, TTextReading reading = {})
      : TXml(std::make_shared<const std::string>(std::move(xml)), reading) {}
  // Shares the UTF-8 text with its other owners: ValidateReleasingText gives its pages back to
  // the system only while this holds the last share of it (see TTextPages).
  explicit TXml(std::shared_ptr<const std::string> xml, TTextReading reading = {})
      : FXml(std::make_shared<TTextPages>(std::move(xml))), FReading(reading) {}
  static IXmlPtr Create(std::string xml, TTextReading reading = {}) {
    return std::make_shared<TXml>(std::move(xml), reading);
  }
  static IXmlPtr Create(std::shared_ptr<const std::string> xml, TTextReading reading = {}) {
    return std::make_shared<TXml>(std::move(xml), reading);
  }

  const std::string& Xml() const override;
  IXmlDocumentNodePtr DocumentNode() override;
  IXmlDocumentNodePtr XmlDocument() override;
  void Validate() override;
  void Validate(const TXmlSchemaPtr& schema) override;
  const TXmlMessageList& XmlErrors() override;
  const std::vector<TXmlTextError>& EncodingErrors() override;
  void CheckSchemaAhead(const TXmlSchemaPtr& schema) override;
  std::vector<TXmlTextError> SchemaErrors(const TXmlSchemaPtr& schema) override;
  void ReleaseText(const TXmlSchemaPtr& schema) override;
  void ValidateReleasingText(const TXmlSchemaPtr& schema) override;

 private:
  // Builds the tree of text, telling passed how far the build has read (see TXmlMappingBuilder).
  void ParseXml(const std::string& text, const std::function<void(std::size_t)>& passed = {});
  // Starts the check of schema now, on this thread, unless one of it is under way.
  void HaveSchemaChecked(const TXmlSchemaPtr& schema);
  void ValidateSchema(const TXmlSchemaPtr& schema);

  // The text, shared with the check started ahead, which lets its share go when it ends; null
  // once released.
  std::shared_ptr<TTextPages> FXml;
  // How the text was read, which its check and its tree follow.
  TTextReading FReading;
  // Built by the check in the same pass that finds the parse errors.
  IXmlDocumentNodePtr FDocumentNode;
  TXmlMessageList FXmlErrors;
  std::vector<TXmlTextError> FEncodingErrors;
  bool FValidated = false;
  // The check started ahead (or run for ReleaseText) and its schema.
  TXmlSchemaPtr FSchemaAheadOf;
  std::shared_future<std::vector<TXmlTextError>> FSchemaAhead;
};

}  // namespace vexa::xml
