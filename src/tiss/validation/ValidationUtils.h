#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tiss/model/BindingInterfaces.h"
#include "tiss/model/GuiasByPosition.h"
#include "tiss/validation/ValidationMessages.h"
#include "xml/XmlNode.h"
#include "xml/XmlTextPositions.h"

// Small helpers shared by the rules.
namespace vexa::tiss::validation {

// The namespace of the ANS TISS schemas.
inline constexpr std::string_view kTissNamespace = "http://www.ans.gov.br/padroes/tiss/schemas";

// text without the blanks and control characters at both ends.
std::string TrimBlanks(std::string_view text);

// Where a message about one element points: the element's XML with blanks trimmed and its start
// line and column; nothing for an absent element.
struct TMessageSource {
  std::string SrcText;
  int Line = 0;
  int LinePos = 0;
};
TMessageSource SourceOf(const xml::IXmlNodePtr& element);

// The guides that the findings at places of a file's text name: those of the guide batch of a
// message that sends one, none for any other file.
std::optional<binding::TGuiasByPosition> GuiasOfPlaces(const binding::IArquivoTissPtr& arquivoTiss);
// The error message of a finding at a place of the file's text, its source line trimmed; with a
// batch's guides it names the guide that holds the place (none when no guide does).
IValidationMessagePtr ErrorAtPlace(const IValidationPtr& rule,
                                   const std::optional<binding::TGuiasByPosition>& guias,
                                   const xml::TXmlTextError& error);

}  // namespace vexa::tiss::validation
