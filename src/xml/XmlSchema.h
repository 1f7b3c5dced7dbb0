#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Files.h"
#include "xml/XmlExceptions.h"
#include "xml/XmlTextPages.h"
#include "xml/XmlTextPositions.h"

struct _xmlSchema;

namespace vexa::xml {

// A schema that cannot be used: its file cannot be read or compiled, or the validator fails.
class EXmlSchemaError : public EXmlException {
 public:
  using EXmlException::EXmlException;
};

// A schema file that cannot be read or compiled: "Schema file FILE cannot be read: REASON" or
// "Schema file FILE does not compile: REASON", the file named as it was given and the reason the
// system's or libxml2's, each kept for a caller that words them otherwise.
class EXmlSchemaFileError : public EXmlSchemaError {
 public:
  enum class TFailure { Read, Compile };
  // The file cannot be read: the schema's, or one it includes or imports.
  EXmlSchemaFileError(std::filesystem::path file, platform::TFileReason reason);
  // The schema does not compile, for libxml2's reason.
  EXmlSchemaFileError(std::filesystem::path file, std::string reason);

  TFailure Failure() const { return FFailure; }
  const std::filesystem::path& File() const { return FFile; }
  // In English: the system's reason, or libxml2's.
  const std::string& Reason() const { return FReason; }
  // Why the file cannot be read, for Read.
  const platform::TFileReason& FileReason() const { return FFileReason; }

 private:
  TFailure FFailure;
  std::filesystem::path FFile;
  std::string FReason;
  platform::TFileReason FFileReason;
};

class TXmlSchema;
using TXmlSchemaPtr = std::shared_ptr<const TXmlSchema>;

// A compiled XSD schema (libxml2). Its includes and imports are read only from the schema's
// own folder; nothing else is ever loaded, neither while compiling nor while validating
// (no DTDs, external entities, network, or xsi:schemaLocation hints).
class TXmlSchema {
 public:
  // The schema of an XSD file, compiled on first use and kept for the life of the program;
  // EXmlSchemaFileError when it does not compile, or when it or a file it includes or imports
  // cannot be read (that file named; a FIFO or device is refused, never waited on). Safe to call
  // from any thread.
  static TXmlSchemaPtr FromFile(const std::filesystem::path& xsdFile);

  ~TXmlSchema();
  TXmlSchema(const TXmlSchema&) = delete;
  TXmlSchema& operator=(const TXmlSchema&) = delete;

  const std::filesystem::path& FileName() const { return FFileName; }

  // Every error of a UTF-8 document text against the schema, in the validator's order, each
  // with the line, column and offset of the text given (whatever encoding it declares).
  // EXmlSchemaError when the validator itself fails.
  std::vector<TXmlTextError> Validate(std::string_view xml) const;
  // The same of the text of pages, read beside its tree's build: while the build is ahead, the
  // check tells pages how far it has passed as it reads on, so that the text goes behind both,
  // and it tells it has passed the whole text once it has ended, whatever its end.
  std::vector<TXmlTextError> Validate(TTextPages& pages) const;

 private:
  // The file found at its canonical path; given is how the caller named it.
  static TXmlSchemaPtr Compile(const std::filesystem::path& xsdFile,
                               const std::filesystem::path& given);
  TXmlSchema(std::filesystem::path fileName, _xmlSchema* schema, bool errorsOnlyAhead)
      : FFileName(std::move(fileName)), FSchema(schema), FErrorsOnlyAhead(errorsOnlyAhead) {}
  std::vector<TXmlTextError> Validate(std::string_view xml, TTextPages* pages) const;

  std::filesystem::path FFileName;
  _xmlSchema* FSchema;
  // Every error is found at the validator's place in the text or after it: no keyref is
  // declared, whose error libxml2 places at the start of a line (it names no column), or on
  // the line of an element read earlier.
  bool FErrorsOnlyAhead;
};

}  // namespace vexa::xml
