#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/zelvano/Events.h"
#include "app/zelvano/Interfaces.h"
#include "platform/ContentDigest.h"
#include "platform/Executor.h"
#include "tiss/document/DocumentValidation.h"

namespace zelvano {

// The controller of one open file: its name, the version found by its last validation and its
// state flags, with the five events that tell the windows what happened. Validations run on the
// executor; their results are published on the caller's thread, one at a time and in order.
class TZelvanoController final : public IZelvanoController,
                                 public std::enable_shared_from_this<TZelvanoController> {
 public:
  static std::shared_ptr<TZelvanoController> Create(
      vexa::platform::IExecutorPtr executor = std::make_shared<vexa::platform::TInlineExecutor>(),
      TValidationRoad road = vexa::tiss::document::ValidateSharedText);

  // The folder of the unpacked schemas, set once by the creator.
  void SetSchemaTissPath(std::filesystem::path Path) { FSchemaTissPath = std::move(Path); }

  void LoadFromFile(const std::string& AFileName, TReadFailure failed) override;
  void CloseFile() override;
  const std::string& FileName() const override { return FFileName; }
  const std::string& VersaoTiss() const override { return FVersaoTiss; }
  vexa::xml::TTextReading TextReading() const override { return FTextReading; }
  bool Modified() const override { return FFileStateFlags.Contains(sfModificado); }
  void Modify() override;
  void Validate(std::shared_ptr<const std::string> Xml,
                TEnabledValidationsPtr AEnabledValidations) override;
  bool Save(const std::string& Xml) override;
  bool SaveAs(const std::string& Xml, const std::string& FileName) override;
  TValidatorEvents& Events() override { return FEvents; }
  TFileStateFlags FileStateFlags() const override { return FFileStateFlags; }

 private:
  struct TPendingValidation {
    std::shared_ptr<const std::string> Xml;
    TEnabledValidationsPtr EnabledValidations;
  };

  TZelvanoController(vexa::platform::IExecutorPtr executor, TValidationRoad road);

  void Opened(const std::string& fileName, std::shared_ptr<const std::string> content,
              vexa::xml::TTextReading reading, vexa::platform::TContentDigest digest);
  void StartValidation(std::shared_ptr<const std::string> Xml,
                       TEnabledValidationsPtr enabledValidations);
  void FinishValidation(std::shared_ptr<vexa::tiss::document::TValidation> validation,
                        std::exception_ptr roadFailure,
                        const TEnabledValidations& enabledValidations, TTextDigest XmlDigest);
  void Publish(const std::shared_ptr<vexa::tiss::document::TValidation>& validation,
               const TEnabledValidations& enabledValidations, TTextDigest XmlDigest);
  // Writes the text to the file once the listeners allow it; false when they do not.
  bool SaveTo(const std::string& Xml, const std::string& fileName);
  // Asks the OnLossySave listeners before a text that Windows-1252 cannot hold whole, or that
  // holds a character the declared encoding cannot carry where no reference may stand, is
  // written as it was read (reading).
  bool MaySave(const std::string& Xml, const std::string& fileName,
               const vexa::xml::TTextReading& reading);
  // Asks the OnChangedOnDisk listeners before the file read or written last is replaced though
  // another program changed it since.
  bool MayOverwrite(const std::string& fileName);
  // Whether the file no longer holds the bytes read or written last. Its bytes are read only
  // when its time and size are still those of then.
  bool ChangedOnDisk(const std::string& fileName) const;
  void Write(const std::string& Xml, const std::string& fileName,
             const vexa::xml::TTextReading& reading);
  void NotifyStateChange();

  // The time and size of the file when it was read or written last.
  struct TDiskStamp {
    std::filesystem::file_time_type Time;
    std::uintmax_t Size = 0;
    bool operator==(const TDiskStamp&) const = default;
  };
  static std::optional<TDiskStamp> DiskStampOf(const std::string& fileName);

  std::string FFileName;
  // How the open file was read, or written last: what its bytes read as, which every save writes
  // it back in.
  vexa::xml::TTextReading FTextReading;
  // The file whose bytes a worker reads; empty when none.
  std::string FReading;
  std::optional<TDiskStamp> FDiskStamp;
  // The digest of the bytes the file held when it was read or written last, which a change that
  // keeps its size and time (a copy that keeps times, a share whose times count in seconds)
  // still changes.
  vexa::platform::TContentDigest FDiskDigest;
  std::string FVersaoTiss;
  TFileStateFlags FFileStateFlags;
  TValidatorEvents FEvents;
  std::filesystem::path FSchemaTissPath;
  vexa::platform::IExecutorPtr FExecutor;
  TValidationRoad FRoad;
  std::optional<TPendingValidation> FPending;
  // Changes when a file is loaded or closed, so that a result of the file before is dropped.
  std::uint64_t FGeneration = 0;
};

}  // namespace zelvano
