#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/zelvano/EventsFwd.h"
#include "app/zelvano/Types.h"
#include "xml/XmlTextReading.h"

namespace vexa::tiss::document {
struct TValidation;
struct TValidationSetup;
}  // namespace vexa::tiss::document

namespace zelvano {

// The validation of one text, away from the window: the core's document road, or a script in
// tests. The text is shared with the editor that was filled from it, and never changed by either:
// the road gives its pages back to the system only once it holds the last share.
using TValidationRoad = std::function<vexa::tiss::document::TValidation(
    std::shared_ptr<const std::string> Xml, const vexa::tiss::document::TValidationSetup& setup)>;

using TEnabledValidations = std::vector<std::string>;
using TEnabledValidationsPtr = std::shared_ptr<const TEnabledValidations>;

// One open TISS file. The controller knows no window: texts come in as arguments, and the text
// of a loaded file leaves it only through OnFileOpen.
class IZelvanoController {
 public:
  virtual ~IZelvanoController() = default;

  // Told, on the executor's thread, why a file opened by LoadFromFile could not be read to its
  // end, or what a listener of its opening raised.
  using TReadFailure = std::function<void(std::exception_ptr failure)>;

  // Opens the file at once: a file that is missing or cannot be opened raises here and the
  // controller stays closed. Its bytes are read on a worker; OnFileOpen and OnStateChange follow
  // on the executor's thread. A read that fails there leaves the controller closed and goes to
  // failed, as does an exception of those events' listeners.
  virtual void LoadFromFile(const std::string& AFileName, TReadFailure failed) = 0;
  virtual void CloseFile() = 0;
  virtual const std::string& FileName() const = 0;
  virtual const std::string& VersaoTiss() const = 0;
  // How the open file's bytes were read, or after a save how the bytes written read: the
  // validation, every rewrite of the session and the save follow it.
  virtual vexa::xml::TTextReading TextReading() const = 0;
  virtual bool Modified() const = 0;
  virtual void Modify() = 0;
  // Validates the text with the rules of those keys enabled; the validation takes its own copy
  // on the worker and lets its share of Xml go. While a validation runs, the call
  // is remembered and runs after it (the latest call wins).
  virtual void Validate(std::shared_ptr<const std::string> Xml,
                        TEnabledValidationsPtr AEnabledValidations) = 0;
  // False when an OnChangedOnDisk, OnUnwrittenEncoding or OnLossySave listener cancelled the
  // save. A file that cannot be written raises platform::EFileError and stays as it was. A saved
  // file is from then on what its bytes read as (OnFileSave carries that text).
  virtual bool Save(const std::string& Xml) = 0;
  virtual bool SaveAs(const std::string& Xml, const std::string& FileName) = 0;
  virtual TValidatorEvents& Events() = 0;
  virtual TFileStateFlags FileStateFlags() const = 0;
};
using IZelvanoControllerPtr = std::shared_ptr<IZelvanoController>;

}  // namespace zelvano
