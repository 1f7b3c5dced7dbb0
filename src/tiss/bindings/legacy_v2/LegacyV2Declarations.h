#pragma once

#include <string_view>

#include "tiss/bindings/legacy_v2/CalendarTextV2_01_03.h"
#include "tiss/bindings/legacy_v2/DataHoraIso.h"
#include "xml/XmlBinding.h"

// The binding classes of the TISS 2.x messages, as declarations (see XmlBinding.h), written once
// for the four versions 2.01.03 to 2.02.03. What sets the versions apart is a shape: the prefix
// their files give the TISS elements, how a guide header identifies the paying operator,
// whether the message header names the generating software and the text form of dates and
// times (the classes of those text-only elements). Each declaration keeps the class
// name the version binds the element with; the element names carry the shape's prefix.
namespace vexa::tiss::binding::legacy_v2 {

// 2.01.03: the operator's registration stands directly in each guide header; dates are
// dd/mm/yyyy.
struct TShapeV2_01_03 {
  static constexpr std::string_view Prefix = "ans";
  static constexpr bool FontePagadora = false;
  static constexpr bool SoftwareGerador = false;
  static constexpr xml::TXmlBindingClass Data = TDataV2_01_03;
  static constexpr xml::TXmlBindingClass Hora = THoraV2_01_03;
  static constexpr xml::TXmlBindingClass DataHora = TDataHoraV2_01_03;
};

// The ISO 8601 dates and times of the later versions; a date-time element keeps one half
// when the other is written.
struct TIsoCalendar {
  static constexpr xml::TXmlBindingClass Data = xml::TXmlTagNodeBinding;
  static constexpr xml::TXmlBindingClass Hora = xml::TXmlTagNodeBinding;
  static constexpr xml::TXmlBindingClass DataHora = TDataHoraIso;
};

// 2.02.01: the header identifies the paying source in identificacaoFontePagadora.
struct TShapeV2_02_01 : TIsoCalendar {
  static constexpr std::string_view Prefix = "ans";
  static constexpr bool FontePagadora = true;
  static constexpr bool SoftwareGerador = false;
};

// 2.02.02 and 2.02.03: as 2.02.01, with the prefix "ansTISS" and the message header's
// identificacaoSoftwareGerador.
struct TShapeV2_02_0x : TIsoCalendar {
  static constexpr std::string_view Prefix = "ansTISS";
  static constexpr bool FontePagadora = true;
  static constexpr bool SoftwareGerador = true;
};

// The root class of a message of that shape (the document element mensagemTISS).
template <class TShape>
const xml::TXmlBindingDeclaration& TMensagemTiss();

extern template const xml::TXmlBindingDeclaration& TMensagemTiss<TShapeV2_01_03>();
extern template const xml::TXmlBindingDeclaration& TMensagemTiss<TShapeV2_02_01>();
extern template const xml::TXmlBindingDeclaration& TMensagemTiss<TShapeV2_02_0x>();

}  // namespace vexa::tiss::binding::legacy_v2
