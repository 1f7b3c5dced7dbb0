#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// The exception family of the XML framework. Messages are UTF-8.
namespace vexa::xml {

// Base of the framework's own errors.
class EXmlException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class IXmlMessage;

// A document text with parse or schema errors ("Invalid Xml."), which it carries so that a
// caller can say what they are and where.
class EInvalidXml : public EXmlException {
 public:
  explicit EInvalidXml(const std::string& message,
                       std::vector<std::shared_ptr<IXmlMessage>> errors = {})
      : EXmlException(message), FErrors(std::move(errors)) {}

  const std::vector<std::shared_ptr<IXmlMessage>>& Errors() const { return FErrors; }

 private:
  std::vector<std::shared_ptr<IXmlMessage>> FErrors;
};

// A document text that holds nothing ("Xml is empty."), with the one error that says so, at
// the place where every reader of the errors shows it.
class EEmptyXml : public EInvalidXml {
 public:
  using EInvalidXml::EInvalidXml;
};

// A document's text asked for after the document let it go (IXml::ReleaseText).
class ETextReleased : public std::logic_error {
 public:
  ETextReleased() : std::logic_error("the document's text was let go once its tree was built") {}
};

// A value text that cannot be read as the requested type.
class EXmlConversionError : public EXmlException {
 public:
  using EXmlException::EXmlException;
};

// Errors of the tree builder and of the binding layer.
class EBindingException : public EXmlException {
 public:
  using EXmlException::EXmlException;
};

// The value of an element that the file's version does not have.
class EInexistentBinding : public EBindingException {
 public:
  explicit EInexistentBinding(const std::string& tag);
  const std::string& Tag() const { return FTag; }

 private:
  std::string FTag;
};

// A strict read of an element that the document does not have. Reading never creates
// elements: a caller that may meet an absent element asks HasNode first or reads leniently.
class EAbsentElement : public EBindingException {
 public:
  explicit EAbsentElement(const std::string& tag);
  const std::string& Tag() const { return FTag; }

 private:
  std::string FTag;
};

// Raised by the tree writer; deliberately outside the EXmlException family.
class EXmlWriterError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A node asked for as a kind it is not (AsTagNode on a comment, ...).
class EInvalidCast : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace vexa::xml
