/*
 * Builds the exception messages in the constructors and hands them to the shared base, so what()
 * returns the finished text and the arguments need not outlive the call. Only the unsupported
 * version is also kept as a field.
 */
#include "tiss/model/TissExceptions.h"

#include <fmt/format.h>

namespace vexa::tiss {

ETissVersionNotFound::ETissVersionNotFound()
    : ETissException("Versão do TISS não encontrada no arquivo XML.") {}

ETissMessageNotImplemented::ETissMessageNotImplemented(std::string_view versao)
    : ETissException(
          fmt::format("Tipo de arquivo TISS não implementado na versão {} do TISS.", versao)) {}

// The base is initialised before the field, so the message is formatted while versao still holds
// its text; the move comes after.
ETissVersionNotSupported::ETissVersionNotSupported(std::string versao)
    : ETissException(fmt::format("Versão {} do TISS não suportada.", versao)),
      FVersao(std::move(versao)) {}

ESchemaNotFound::ESchemaNotFound(std::string_view schemaFile)
    : ETissException(fmt::format("Schema file {} not found", schemaFile)) {}

EInvalidTissFile::EInvalidTissFile(std::string_view rootName)
    : ETissException(fmt::format(
          "O elemento raíz <{}> não é reconhecido como sendo de um tipo de arquivo TISS válido.",
          rootName)) {}

ELoteGuiasNotFound::ELoteGuiasNotFound()
    : ETissException(
          "Como o tipo da transação foi definida como sendo \"ENVIO_LOTE_GUIAS\", é necessário "
          "que o XML contenha um lote com pelo menos uma guia TISS. Porém, não foram "
          "localizadas guias TISS no conteúdo do XML.") {}

}  // namespace vexa::tiss
