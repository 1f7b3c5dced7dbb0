#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/zelvano/EventsFwd.h"
#include "app/zelvano/TextDigest.h"
#include "app/zelvano/Types.h"
#include "platform/Observable.h"
#include "tiss/model/ModelInterfacesFwd.h"
#include "xml/XmlCarriedText.h"

namespace vexa::tiss::document {
struct TValidation;
}

// The events of a document controller and their arguments. An argument object lives only
// for its notification; a listener may keep the shared objects it carries, not the argument.
namespace zelvano {

class TValidatorArgs {
 public:
  TValidatorArgs(std::string AFileName, TFileStateFlags AFileStateFlags)
      : FFileName(std::move(AFileName)), FFileStateFlags(AFileStateFlags) {}

  const std::string& FileName() const { return FFileName; }
  TFileStateFlags FileStateFlags() const { return FFileStateFlags; }

 private:
  std::string FFileName;
  TFileStateFlags FFileStateFlags;
};

class TStateChangeArgs : public TValidatorArgs {
 public:
  using TValidatorArgs::TValidatorArgs;
};

class TFileArgs : public TValidatorArgs {
 public:
  TFileArgs(TFileStateFlags AFileStateFlags, std::string AFileName,
            std::shared_ptr<const std::string> AContent)
      : TValidatorArgs(std::move(AFileName), AFileStateFlags), FContent(std::move(AContent)) {}

  const std::string& Content() const { return *FContent; }
  // The same text, for a listener that works on it after the notification.
  const std::shared_ptr<const std::string>& SharedContent() const { return FContent; }

 private:
  std::shared_ptr<const std::string> FContent;
};

// Content is the whole file text.
class TFileOpenArgs : public TFileArgs {
 public:
  using TFileArgs::TFileArgs;
};

// Content is the text the bytes written read back as: the document's text from then on, which
// differs from the text saved only where a character could not be written as it was, or where
// the save wrote the text in ISO-8859-1 under a declaration changed to say so.
class TFileSaveArgs : public TFileArgs {
 public:
  TFileSaveArgs(TFileStateFlags AFileStateFlags, std::string AFileName,
                std::shared_ptr<const std::string> AContent, bool AReadingChanged,
                bool AFirstEditableCopy)
      : TFileArgs(AFileStateFlags, std::move(AFileName), std::move(AContent)),
        FReadingChanged(AReadingChanged),
        FFirstEditableCopy(AFirstEditableCopy) {}

  // The bytes written read otherwise than the file's did (its stray bytes are gone, say): what
  // the findings said of the file no longer holds.
  bool ReadingChanged() const { return FReadingChanged; }
  // The file read was in UTF-16 or UTF-32, which the program shows without writing: the file
  // written is its copy in ISO-8859-1, the first text of the document that may be edited.
  bool FirstEditableCopy() const { return FFirstEditableCopy; }

 private:
  bool FReadingChanged;
  bool FFirstEditableCopy;
};

// A listener vetoes the close by clearing CanClose.
class TFileCloseArgs : public TValidatorArgs {
 public:
  using TValidatorArgs::TValidatorArgs;

  bool CanClose() const { return FCanClose; }
  void SetCanClose(bool value) { FCanClose = value; }

 private:
  bool FCanClose = true;
};

class TValidateArgs : public TValidatorArgs {
 public:
  TValidateArgs(std::string AFileName, TFileStateFlags AFileStateFlags, bool AValidXml,
                vexa::tiss::binding::IArquivoTissPtr AArquivoTiss, TMessageList AValidationMessages,
                std::shared_ptr<vexa::tiss::document::TValidation> AValidation,
                TTextDigest AXmlDigest)
      : TValidatorArgs(std::move(AFileName), AFileStateFlags),
        FValidXml(AValidXml),
        FArquivoTiss(std::move(AArquivoTiss)),
        FValidationMessages(std::move(AValidationMessages)),
        FValidation(std::move(AValidation)),
        FXmlDigest(AXmlDigest) {}

  bool ValidXml() const { return FValidXml; }
  // Nothing when no TISS file was bound.
  const vexa::tiss::binding::IArquivoTissPtr& ArquivoTiss() const { return FArquivoTiss; }
  const TMessageList& ValidationMessages() const { return FValidationMessages; }
  // The whole validation behind the messages, through which their fixes are applied.
  const std::shared_ptr<vexa::tiss::document::TValidation>& Validation() const {
    return FValidation;
  }
  // The digest of the text that was validated.
  const TTextDigest& XmlDigest() const { return FXmlDigest; }

 private:
  bool FValidXml;
  vexa::tiss::binding::IArquivoTissPtr FArquivoTiss;
  TMessageList FValidationMessages;
  std::shared_ptr<vexa::tiss::document::TValidation> FValidation;
  TTextDigest FXmlDigest;
};

// A question asked before a save; a listener cancels the save by clearing CanSave.
class TSaveQuestionArgs : public TValidatorArgs {
 public:
  using TValidatorArgs::TValidatorArgs;

  bool CanSave() const { return FCanSave; }
  void SetCanSave(bool value) { FCanSave = value; }

 private:
  bool FCanSave = true;
};

// Raised before a save that would turn characters into "?" (Windows-1252 lacks them), or that
// would leave a character the encoding the file declares cannot carry where no character
// reference may stand (other systems will not read the file).
class TLossySaveArgs : public TSaveQuestionArgs {
 public:
  TLossySaveArgs(std::string AFileName, TFileStateFlags AFileStateFlags, std::string ACharacter,
                 int ALine, std::string ADeclaredEncoding = {},
                 vexa::xml::TUncarriedPlace APlace = vexa::xml::TUncarriedPlace::Markup)
      : TSaveQuestionArgs(std::move(AFileName), AFileStateFlags),
        FCharacter(std::move(ACharacter)),
        FLine(ALine),
        FDeclaredEncoding(std::move(ADeclaredEncoding)),
        FPlace(APlace) {}

  // The first such character (UTF-8) and its 1-based line.
  const std::string& Character() const { return FCharacter; }
  int Line() const { return FLine; }
  // The encoding the file declares ("UTF-8" without a declaration) when the character is one it
  // cannot carry there; empty when the character would become "?".
  const std::string& DeclaredEncoding() const { return FDeclaredEncoding; }
  // The kind of place of such a character, where no character reference may stand.
  vexa::xml::TUncarriedPlace Place() const { return FPlace; }

 private:
  std::string FCharacter;
  int FLine;
  std::string FDeclaredEncoding;
  vexa::xml::TUncarriedPlace FPlace;
};

// Raised before a save of a text whose XML declaration names an encoding the program does not
// write (UTF-16, UTF-32, or one it does not read as its own): bytes written under it would read
// to other systems as other characters than the text's, or not at all. CanSave writes the text
// in ISO-8859-1 under a declaration changed to say so; a listener that clears it writes nothing.
class TUnwrittenEncodingArgs : public TSaveQuestionArgs {
 public:
  TUnwrittenEncodingArgs(std::string AFileName, TFileStateFlags AFileStateFlags,
                         std::string ADeclaredEncoding)
      : TSaveQuestionArgs(std::move(AFileName), AFileStateFlags),
        FDeclaredEncoding(std::move(ADeclaredEncoding)) {}

  // The encoding's name as the declaration writes it.
  const std::string& DeclaredEncoding() const { return FDeclaredEncoding; }

 private:
  std::string FDeclaredEncoding;
};

// Raised before a save over a file that another program changed since it was read or last
// written here (its bytes differ); a listener keeps the other program's file by clearing
// CanSave.
class TChangedOnDiskArgs : public TSaveQuestionArgs {
 public:
  using TSaveQuestionArgs::TSaveQuestionArgs;
};

using TStateChangeEvent = vexa::platform::TObservable<const TStateChangeArgs&>;
using TFileOpenEvent = vexa::platform::TObservable<const TFileOpenArgs&>;
using TFileSaveEvent = vexa::platform::TObservable<const TFileSaveArgs&>;
using TFileCloseEvent = vexa::platform::TObservable<TFileCloseArgs&>;
using TValidateEvent = vexa::platform::TObservable<const TValidateArgs&>;
using TLossySaveEvent = vexa::platform::TObservable<TLossySaveArgs&>;
using TUnwrittenEncodingEvent = vexa::platform::TObservable<TUnwrittenEncodingArgs&>;
using TChangedOnDiskEvent = vexa::platform::TObservable<TChangedOnDiskArgs&>;

// The events of one controller, in the order in which they are created.
class TValidatorEvents {
 public:
  TStateChangeEvent& OnStateChange() { return FOnStateChange; }
  TFileOpenEvent& OnFileOpen() { return FOnFileOpen; }
  TFileSaveEvent& OnFileSave() { return FOnFileSave; }
  TFileCloseEvent& OnFileClose() { return FOnFileClose; }
  TValidateEvent& OnValidate() { return FOnValidate; }
  TLossySaveEvent& OnLossySave() { return FOnLossySave; }
  TUnwrittenEncodingEvent& OnUnwrittenEncoding() { return FOnUnwrittenEncoding; }
  TChangedOnDiskEvent& OnChangedOnDisk() { return FOnChangedOnDisk; }

 private:
  TStateChangeEvent FOnStateChange;
  TFileOpenEvent FOnFileOpen;
  TFileSaveEvent FOnFileSave;
  TFileCloseEvent FOnFileClose;
  TValidateEvent FOnValidate;
  TLossySaveEvent FOnLossySave;
  TUnwrittenEncodingEvent FOnUnwrittenEncoding;
  TChangedOnDiskEvent FOnChangedOnDisk;
};

}  // namespace zelvano
