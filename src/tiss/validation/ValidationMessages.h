/*
 * Brings the XML layer's message types into this namespace and adds two message classes that know
 * which guide, or which field of a guide, they speak of. Callers obtain a message as a shared
 * pointer from a static factory, choosing the severity by the factory's name or by passing a type
 * to Create. The extra values are set at construction and have getters but no setters. Code that
 * holds just the base type still sees them, through the overridden MessagePrefix.
 */
#pragma once

#include <memory>
#include <string>

#include "xml/ValidationMessage.h"

// The messages of the TISS validation rules: those of the XML layer's message model, and the
// messages about one guide and about one field of a guide.
namespace vexa::tiss::validation {

using xml::EValidationNotDefinedInMessageException;
using xml::IValidation;
using xml::IValidationIdentity;
using xml::IValidationIdentityPtr;
using xml::IValidationMessage;
using xml::IValidationMessagePtr;
using xml::IValidationMessages;
using xml::IValidationMessagesPtr;
using xml::IValidationPtr;
using xml::TMessageText;
using xml::TMessageType;
using xml::TValidationIdentity;
using xml::TValidationMessage;
using xml::TValidationMessages;

// A message about one guide of a batch.
class TLoteGuiasValidationMessage : public TValidationMessage {
 public:
  // Public because std::make_shared in Create calls it from outside the class.
  TLoteGuiasValidationMessage(const IValidationPtr& validation, TMessageType msgType,
                              std::string numeroGuia, TMessageText reason, std::string srcText,
                              int line, int linePos, int filePos);

  // numeroGuia may be empty when no guide is known; the message is then made as usual and its
  // prefix has no guide part.
  static std::shared_ptr<TLoteGuiasValidationMessage> Create(
      const IValidationPtr& validation, TMessageType msgType, std::string numeroGuia,
      TMessageText reason, std::string srcText, int line, int linePos, int filePos);
  // Passes mtSuccess to Create; the three factories after it differ from it only in the type they
  // pass.
  static std::shared_ptr<TLoteGuiasValidationMessage> CreateSuccess(
      const IValidationPtr& validation, std::string numeroGuia, TMessageText reason,
      std::string srcText, int line, int linePos, int filePos);
  static std::shared_ptr<TLoteGuiasValidationMessage> CreateInfo(const IValidationPtr& validation,
                                                                 std::string numeroGuia,
                                                                 TMessageText reason,
                                                                 std::string srcText, int line,
                                                                 int linePos, int filePos);
  static std::shared_ptr<TLoteGuiasValidationMessage> CreateWarn(const IValidationPtr& validation,
                                                                 std::string numeroGuia,
                                                                 TMessageText reason,
                                                                 std::string srcText, int line,
                                                                 int linePos, int filePos);
  static std::shared_ptr<TLoteGuiasValidationMessage> CreateError(const IValidationPtr& validation,
                                                                  std::string numeroGuia,
                                                                  TMessageText reason,
                                                                  std::string srcText, int line,
                                                                  int linePos, int filePos);

  // Returns a reference into the message, valid only while the message lives; copy the string to
  // keep it longer.
  const std::string& NumeroGuia() const { return FNumeroGuia; }

  // Built anew from the stored number at each call, so the returned string belongs to the caller.
  std::string MessagePrefix() const override;

 private:
  // Empty means that no guide is named.
  std::string FNumeroGuia;
};

// A message about one field of one guide of a monitoring file.
class TLoteGuiasMonitoramentoValidationMessage : public TValidationMessage {
 public:
  // campo stands before numeroGuia in the parameters, the reverse of the order in which the prefix
  // shows them.
  TLoteGuiasMonitoramentoValidationMessage(const IValidationPtr& validation, TMessageType msgType,
                                           std::string campo, std::string numeroGuia,
                                           TMessageText reason, std::string srcText, int line,
                                           int linePos, int filePos);

  // This class declares no success factory of its own; a success message with guide and field is
  // made here with mtSuccess.
  static std::shared_ptr<TLoteGuiasMonitoramentoValidationMessage> Create(
      const IValidationPtr& validation, TMessageType msgType, std::string campo,
      std::string numeroGuia, TMessageText reason, std::string srcText, int line, int linePos,
      int filePos);
  static std::shared_ptr<TLoteGuiasMonitoramentoValidationMessage> CreateInfo(
      const IValidationPtr& validation, std::string campo, std::string numeroGuia,
      TMessageText reason, std::string srcText, int line, int linePos, int filePos);
  static std::shared_ptr<TLoteGuiasMonitoramentoValidationMessage> CreateWarn(
      const IValidationPtr& validation, std::string campo, std::string numeroGuia,
      TMessageText reason, std::string srcText, int line, int linePos, int filePos);
  static std::shared_ptr<TLoteGuiasMonitoramentoValidationMessage> CreateError(
      const IValidationPtr& validation, std::string campo, std::string numeroGuia,
      TMessageText reason, std::string srcText, int line, int linePos, int filePos);

  const std::string& NumeroGuia() const { return FNumeroGuia; }
  const std::string& Campo() const { return FCampo; }

  // Guide first, then field, each only when it has a value; a message with neither has the base
  // prefix alone.
  std::string MessagePrefix() const override;

 private:
  std::string FNumeroGuia;
  std::string FCampo;
};

}  // namespace vexa::tiss::validation
