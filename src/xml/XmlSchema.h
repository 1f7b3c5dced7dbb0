#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "xml/XmlExceptions.h"
#include "xml/XmlTextPositions.h"

struct _xmlSchema;

namespace vexa::xml {

// A schema file that cannot be read or compiled.
class EXmlSchemaError : public EXmlException {
 public:
  using EXmlException::EXmlException;
};

class TXmlSchema;
using TXmlSchemaPtr = std::shared_ptr<const TXmlSchema>;

// A compiled XSD schema (libxml2). Its includes and imports are read only from the schema's
// own folder; nothing else is ever loaded, neither while compiling nor while validating
// (no DTDs, external entities, network, or xsi:schemaLocation hints).
class TXmlSchema {
 public:
  // The schema of an XSD file, compiled on first use and kept for the life of the program;
  // EXmlSchemaError when it is missing or does not compile. Safe to call from any thread.
  static TXmlSchemaPtr FromFile(const std::filesystem::path& xsdFile);

  ~TXmlSchema();
  TXmlSchema(const TXmlSchema&) = delete;
  TXmlSchema& operator=(const TXmlSchema&) = delete;

  const std::filesystem::path& FileName() const { return FFileName; }

  // Every error of a UTF-8 document text against the schema, in the validator's order, each
  // with the line, column and offset of the text given (whatever encoding it declares).
  // EXmlSchemaError when the validator itself fails.
  std::vector<TXmlTextError> Validate(std::string_view xml) const;

 private:
  static TXmlSchemaPtr Compile(const std::filesystem::path& xsdFile);
  TXmlSchema(std::filesystem::path fileName, _xmlSchema* schema)
      : FFileName(std::move(fileName)), FSchema(schema) {}

  std::filesystem::path FFileName;
  _xmlSchema* FSchema;
};

}  // namespace vexa::xml
