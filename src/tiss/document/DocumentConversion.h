#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tiss/model/TissEnums.h"
#include "xml/XmlMessage.h"
#include "xml/XmlTextReading.h"

// The conversion of a guide batch's text to another TISS version, as the desktop program runs
// it: the converter chain, the regime of attendance that 4.00.00 added, a new hash. Like the
// validation, it works on its own copy of the text and may run on any thread.
namespace vexa::tiss::document {

// A text's version and transaction kind, and the versions that it converts to, nearest first
// each way. The chain converts up to any later version and down only inside
// 3.02.00-3.03.03, 3.04.00-3.05.00 and 4.00.00-4.01.00.
struct TConversionTargets {
  std::string Versao;
  std::vector<std::string> Next;
  std::vector<std::string> Previous;
  TEnumTipoTransacaoTiss TipoTransacao = tmDesconhecido;
};

// Every text is read through BindText: raises EDoctypeRefused for a text with a document type
// declaration, and what parsing and binding raise for a text that is no TISS file.
TConversionTargets ConversionTargets(const std::string& text);

// A regime of attendance of table 76 of the terminology.
struct TRegimeAtendimento {
  std::string_view Codigo;  // "01"
  std::string_view Nome;    // "Ambulatorial"
};

// The regimes of attendance that the schema of targetVersion lists, in code order; none before
// 4.00.00, which has no such field.
std::span<const TRegimeAtendimento> RegimesAtendimento(std::string_view targetVersion);

// True when the conversion writes a regime of attendance that the file lacks: from before
// 4.00.00 to 4.00.00 or later, for a batch of consultation or SP/SADT guides.
bool AsksRegimeAtendimento(const std::string& text, std::string_view targetVersion);

// The text converted to targetVersion, with its hash recomputed in Windows-1252 and written out
// indented with the line ends of text (KeepLineEnds), in the codec of its reading (a text read
// as UTF-8 stays UTF-8). With regimeAtendimento, every consultation or
// SP/SADT guide whose regime is empty gets it. A conversion the chain does not offer raises
// conversion::EConversionNotSupported; a value a step refuses raises that step's error.
std::string ConvertText(const std::string& text, std::string_view targetVersion,
                        const std::optional<std::string>& regimeAtendimento = std::nullopt,
                        xml::TTextReading reading = {});

// The errors of the text against the schema of its kind and version in schemaFolder (a
// converted file is not checked by the chain itself); raises ESchemaNotFound when there is none.
std::vector<xml::IXmlMessagePtr> SchemaErrors(const std::string& text,
                                              const std::filesystem::path& schemaFolder,
                                              xml::TTextReading reading = {});

// The hash check's error of a text whose hash is neither digest of its text, as the validation
// reports it, at the hash element; nothing when the hash holds. Raises what BindText raises.
xml::IXmlMessagePtr HashError(const std::string& text, xml::TTextReading reading = {});

}  // namespace vexa::tiss::document
