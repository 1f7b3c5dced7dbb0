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
  // What a save of the text writes, and in which reading: the text as it stands in the
  // document's reading, or its copy in ISO-8859-1 under a declaration that says so where the
  // program does not write the encoding the document is in (UTF-16, UTF-32), or the one its
  // declaration names, which the OnUnwrittenEncoding listeners are asked about first; nothing
  // when they cancel the save.
  struct TWritten {
    // The copy written in place of the text; nothing when the text is written as it stands.
    std::optional<std::string> Copy;
    vexa::xml::TTextReading Reading;
    const std::string& Text(const std::string& Xml) const { return Copy ? *Copy : Xml; }
  };
  std::optional<TWritten> WrittenOf(const std::string& Xml, const std::string& fileName);
  // Asks the OnLossySave listeners before a text that Windows-1252 cannot hold whole, or that
  // holds a character the declared encoding cannot carry where no reference may stand, is
  // written as it was read (reading).
  bool MaySave(const std::string& Xml, const std::string& fileName,
               const vexa::xml::TTextReading& reading);
  // Asks the OnChangedOnDisk listeners before the file read or written last is replaced though
  // another program changed its bytes since.
  bool MayOverwrite(const std::string& fileName);
  // Whether the file no longer holds the bytes read or written last. Neither its time nor its
  // size tells they are the same: a file of the same size is read and its digest compared.
  bool ChangedOnDisk(const std::string& fileName) const;
  void Write(const std::string& Xml, const std::string& fileName,
             const vexa::xml::TTextReading& reading);
  void NotifyStateChange();

  static std::optional<std::uintmax_t> DiskSizeOf(const std::string& fileName);

  std::string FFileName;
  // How the open file was read, or written last: what its bytes read as, which every save writes
  // it back in.
  vexa::xml::TTextReading FTextReading;
  // The file whose bytes a worker reads; empty when none.
  std::string FReading;
  // The size and the digest of the bytes the file held when it was read or written last. Its
  // time is not kept: a program that rewrites it with its own bytes (a sync client, a backup
  // restored) moves it, and one that changes it keeping its time (cp -p, rsync) does not.
  std::optional<std::uintmax_t> FDiskSize;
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
