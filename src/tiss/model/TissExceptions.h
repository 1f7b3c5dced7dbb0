#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// The exception family of the TISS library: files, versions and schemas. Messages are UTF-8.
namespace vexa::tiss {

class ETissException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file whose TISS version cannot be read.
class ETissVersionNotFound : public ETissException {
 public:
  ETissVersionNotFound();
};

// A file kind that the file's version does not have.
class ETissMessageNotImplemented : public ETissException {
 public:
  explicit ETissMessageNotImplemented(std::string_view versao);
};

class ETissVersionNotSupported : public ETissException {
 public:
  explicit ETissVersionNotSupported(std::string versao);
  const std::string& Versao() const { return FVersao; }

 private:
  std::string FVersao;
};

class ESchemaNotFound : public ETissException {
 public:
  explicit ESchemaNotFound(std::string_view schemaFile);
};

class EInvalidSchema : public ETissException {
 public:
  using ETissException::ETissException;
};

// A document whose root element is of no TISS file kind.
class EInvalidTissFile : public ETissException {
 public:
  explicit EInvalidTissFile(std::string_view rootName);
};

// A batch-of-guides transaction whose batch holds no guide.
class ELoteGuiasNotFound : public ETissException {
 public:
  ELoteGuiasNotFound();
};

}  // namespace vexa::tiss
