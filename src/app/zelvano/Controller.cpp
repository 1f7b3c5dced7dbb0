/*
 * Takes one document at a time through loading, validating, saving and closing, and tells
 * listeners through events. Loading and validating share a pattern: a first closure works on
 * shared holders without touching the controller, and a second, holding it weakly, applies the
 * result. The state flags decide which calls are accepted: modifying, validating, saving and
 * closing need sfAberto. FGeneration grows with each open and close, which outdates a validation
 * still running. A save first puts its questions to the listeners, then writes, and afterwards the
 * reading, size and digest kept here describe the file as written.
 */
#include "app/zelvano/Controller.h"

#include <fmt/format.h>

#include <algorithm>
#include <system_error>

#include "app/settings/ConfigIni.h"
#include "app/zelvano/Exceptions.h"
#include "platform/Files.h"
#include "platform/Utf8.h"
#include "platform/Windows1252.h"
#include "tiss/document/DocumentFile.h"
#include "tiss/validation/DatabaseTuss.h"
#include "xml/XmlCarriedText.h"
#include "xml/XmlDeclaredEncoding.h"

namespace zelvano {

namespace fs = std::filesystem;
namespace document = vexa::tiss::document;

namespace {

// Character holds the UTF-8 bytes of one character, ready to be shown; Line counts from 1.
struct TLostCharacter {
  std::string Character;
  int Line;
};

// The character at a byte of text, with its line.
TLostCharacter CharacterAt(std::string_view text, std::size_t at) {
  // Next moves end past the character that starts at at, so end - at is its length in bytes.
  std::size_t end = at;
  vexa::platform::utf8::Next(text, end);
  return {
      std::string(text.substr(at, end - at)),
      1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'))};
}

// The first character that a trip through Windows-1252 changes, with its line.
std::optional<TLostCharacter> FirstLostCharacter(const std::string& text) {
  namespace utf8 = vexa::platform::utf8;
  const std::string kept = vexa::platform::windows1252::Substitute(text);
  if (kept == text) return std::nullopt;
  int line = 1;
  for (std::size_t pos = 0, keptPos = 0; pos < text.size();) {
    const std::size_t start = pos;
    const char32_t original = utf8::Next(text, pos);
    if (original != utf8::Next(kept, keptPos)) {
      return TLostCharacter{text.substr(start, pos - start), line};
    }
    if (original == U'\n') ++line;
  }
  return std::nullopt;
}

}  // namespace

TZelvanoController::TZelvanoController(vexa::platform::IExecutorPtr executor, TValidationRoad road)
    : FExecutor(std::move(executor)), FRoad(std::move(road)) {}

std::shared_ptr<TZelvanoController> TZelvanoController::Create(
    vexa::platform::IExecutorPtr executor, TValidationRoad road) {
  // The object must be owned by a shared_ptr, since loading and validating call weak_from_this.
  // make_shared cannot reach the private constructor, hence the plain new.
  return std::shared_ptr<TZelvanoController>(
      new TZelvanoController(std::move(executor), std::move(road)));
}

void TZelvanoController::NotifyStateChange() {
  FEvents.OnStateChange().Notify(TStateChangeArgs(FFileName, FFileStateFlags));
}

// Failures found before the worker starts are thrown to the caller; those of the read itself, or
// of a listener told of the opening, go to failed.
void TZelvanoController::LoadFromFile(const std::string& AFileName, TReadFailure failed) {
  // Asking again for the file already open or being read does nothing, even if it has since
  // vanished from disk. The names are compared as text. An empty name also ends here, as at least
  // one of the two fields is empty.
  if (AFileName == FFileName || AFileName == FReading) return;
  std::error_code error;
  if (!fs::exists(fs::u8path(AFileName), error)) {
    throw EFileNotFound(fmt::format("O arquivo \"{}\" não existe.", AFileName));
  }
  // sfAberto is set only when the read has ended, so a read under way has to be recognised by
  // FReading.
  if (FFileStateFlags.Contains(sfAberto) || !FReading.empty()) {
    throw EAlreadyFileLoaded("Já existe um arquivo aberto. Feche-o antes para poder abrir outro.");
  }
  // Opened here, so that a file that cannot be opened leaves the controller closed and its caller
  // told at once; only the read, which takes long for a large file, runs on the worker.
  auto file = std::make_shared<vexa::platform::TReadableFile>(
      vexa::platform::OpenRegularFile(fs::u8path(AFileName)));
  // Set before Run, so that the completion, which clears it, comes later whatever the executor's
  // timing.
  FReading = AFileName;
  auto content = std::make_shared<std::string>();
  auto reading = std::make_shared<vexa::xml::TTextReading>();
  auto digest = std::make_shared<vexa::platform::TContentDigest>();
  auto readFailure = std::make_shared<std::exception_ptr>();
  FExecutor->Run(
      [file, content, reading, digest, readFailure] {
        // The exception is carried to the completion, which raises it again there so that it
        // reaches failed.
        try {
          document::TDocumentOnDisk read = document::ReadDocumentOnDisk(std::move(*file));
          *content = std::move(read.Read.Text);
          *reading = read.Read.Reading;
          *digest = read.Digest;
        } catch (...) {
          *readFailure = std::current_exception();
        }
      },
      [weak = weak_from_this(), AFileName, content, reading, digest, readFailure,
       failed = std::move(failed)] {
        // When the controller is gone by now, the content is dropped and failed is not called.
        const auto self = weak.lock();
        if (!self) return;
        // Cleared first, so that after a failed read another file can be loaded, even from within
        // failed.
        self->FReading.clear();
        try {
          if (*readFailure) std::rethrow_exception(*readFailure);
          self->Opened(AFileName, std::move(content), *reading, *digest);
        } catch (...) {
          failed(std::current_exception());
        }
      });
}

void TZelvanoController::Opened(const std::string& fileName,
                                std::shared_ptr<const std::string> content,
                                vexa::xml::TTextReading reading,
                                vexa::platform::TContentDigest digest) {
  // All the state is in place before the first event, so a listener of OnFileOpen that asks the
  // controller sees the new file. If such a listener throws, the file is already open.
  FFileName = fileName;
  FTextReading = reading;
  FDiskSize = DiskSizeOf(fileName);
  FDiskDigest = digest;
  FVersaoTiss.clear();
  FFileStateFlags = {sfAberto};
  ++FGeneration;
  FEvents.OnFileOpen().Notify(TFileOpenArgs(FFileStateFlags, FFileName, std::move(content)));
  NotifyStateChange();
}

void TZelvanoController::CloseFile() {
  if (!FFileStateFlags.Contains(sfAberto)) {
    throw EFileNotLoaded("Não é possível alterar o Xml, pois não tem arquivo carregado.");
  }
  // The listeners answer through args. When they refuse, the return below leaves name, flags and
  // waiting validation untouched.
  TFileCloseArgs args(FFileName, FFileStateFlags);
  FEvents.OnFileClose().Notify(args);
  if (!args.CanClose()) return;
  FFileName.clear();
  FTextReading = {};
  FVersaoTiss.clear();
  // This also drops sfValidando, so a file opened next can be validated at once, even while the
  // work for this one still runs.
  FFileStateFlags = {};
  FPending.reset();
  ++FGeneration;
  NotifyStateChange();
}

void TZelvanoController::Modify() {
  if (!FFileStateFlags.Contains(sfAberto)) {
    throw EFileNotLoaded("Não é possível alterar o Modified, pois não tem arquivo carregado.");
  }
  // Only the first change after a load or a save raises the event; later calls return here, which
  // keeps repeated edits cheap.
  if (FFileStateFlags.Contains(sfModificado)) return;
  FFileStateFlags.Include(sfModificado);
  NotifyStateChange();
}

void TZelvanoController::Validate(std::shared_ptr<const std::string> Xml,
                                  TEnabledValidationsPtr AEnabledValidations) {
  if (!FFileStateFlags.Contains(sfAberto)) {
    throw EFileNotLoaded("Para validar um XML, é necessário ter um arquivo carregado.");
  }
  // A null set is replaced by a default one here, because FinishValidation dereferences it without
  // a test.
  if (!AEnabledValidations) AEnabledValidations = std::make_shared<const TEnabledValidations>();
  // One place waits, and a newer request takes it. With A running, calls for B and then C leave
  // only C, which starts when A has finished.
  if (FFileStateFlags.Contains(sfValidando)) {
    FPending = TPendingValidation{std::move(Xml), std::move(AEnabledValidations)};
    return;
  }
  StartValidation(std::move(Xml), std::move(AEnabledValidations));
}

void TZelvanoController::StartValidation(std::shared_ptr<const std::string> Xml,
                                         TEnabledValidationsPtr enabledValidations) {
  // The outcome of the run before is cleared before the event, so that listeners never see an old
  // verdict next to sfValidando.
  FVersaoTiss.clear();
  FFileStateFlags.Include(sfValidando);
  FFileStateFlags.Exclude(sfValidado);
  FFileStateFlags.Exclude(sfValido);
  FFileStateFlags.Exclude(sfInvalido);
  NotifyStateChange();

  // Everything the worker needs is gathered here or copied into its closure, so it reads no member
  // while the caller's thread may change them.
  document::TValidationSetup setup{FSchemaTissPath,
                                   vexa::tiss::validation::TDatabaseTuss::DatabaseFileName(),
                                   TServiceSettings().SupportEmail(), FTextReading};
  auto validation = std::make_shared<document::TValidation>();
  auto roadFailure = std::make_shared<std::exception_ptr>();
  // The road shares the caller's text, which neither changes, and gives its pages back as its
  // tree is built once its share is the last; the result carries only the text's digest, which
  // tells whether the editor still holds it.
  auto digest = std::make_shared<TTextDigest>();
  FExecutor->Run(
      [validation, roadFailure, road = FRoad, text = std::move(Xml), digest,
       setup = std::move(setup)]() mutable {
        // The digest has to be taken first: the next step moves the text into the road. The
        // closure is mutable to allow that move.
        try {
          *digest = TTextDigest::Of(*text);
          *validation = road(std::move(text), setup);
        } catch (...) {
          // The road ends every failure as a message; this keeps anything else off the thread.
          *roadFailure = std::current_exception();
        }
      },
      [weak = weak_from_this(), generation = FGeneration, validation, roadFailure,
       enabledValidations, digest] {
        const auto self = weak.lock();
        // A validation started in generation 1 finds 2 here once its file was closed, and its
        // result is dropped. CloseFile has already cleared the flags and the waiting request.
        if (!self || self->FGeneration != generation) return;
        self->FinishValidation(validation, *roadFailure, *enabledValidations, *digest);
      });
}

// Runs in a fixed order: publish, leave the validating state, start the waiting request, and only
// then raise a failure. Raising it earlier would leave sfValidando set and make later requests
// wait forever.
void TZelvanoController::FinishValidation(std::shared_ptr<document::TValidation> validation,
                                          std::exception_ptr roadFailure,
                                          const TEnabledValidations& enabledValidations,
                                          TTextDigest XmlDigest) {
  FVersaoTiss = validation->VersaoTiss;
  // An unexpected exception is published as its fatal message, then raised again.
  std::exception_ptr failure = roadFailure ? roadFailure : validation->Unexpected;
  // When the road itself threw there is no result to publish, so neither sfValido nor sfInvalido
  // is set.
  if (!roadFailure) {
    try {
      Publish(validation, enabledValidations, XmlDigest);
    } catch (...) {
      // A listener's failure: the result stays published once; the failure goes on below.
      if (!failure) failure = std::current_exception();
    }
  }
  // Publish clears this flag as well, but it is skipped after a road failure and may throw before
  // reaching that point.
  FFileStateFlags.Exclude(sfValidando);
  NotifyStateChange();
  if (FPending) {
    // The request is taken out and its place emptied before the start, so that a run finishing
    // inside StartValidation does not find the same request again.
    TPendingValidation next = std::move(*FPending);
    FPending.reset();
    StartValidation(std::move(next.Xml), std::move(next.EnabledValidations));
  }
  if (failure) std::rethrow_exception(failure);
}

void TZelvanoController::Publish(const std::shared_ptr<document::TValidation>& validation,
                                 const TEnabledValidations& enabledValidations,
                                 TTextDigest XmlDigest) {
  document::TPublishedValidation published = document::Publish(*validation, enabledValidations);
  // The flags are settled before the event, whose arguments carry them: sfValidado with exactly
  // one of sfValido and sfInvalido.
  FFileStateFlags.Exclude(sfValidando);
  FFileStateFlags.Include(sfValidado);
  FFileStateFlags.Include(published.Valid ? sfValido : sfInvalido);
  FEvents.OnValidate().Notify(TValidateArgs(FFileName, FFileStateFlags, validation->ValidXml,
                                            validation->ArquivoTiss, std::move(published.Messages),
                                            validation, XmlDigest));
}

bool TZelvanoController::MaySave(const std::string& Xml, const std::string& fileName,
                                 const vexa::xml::TTextReading& reading) {
  // What the save writes: the characters the declared encoding cannot carry are references
  // wherever one may stand.
  const vexa::xml::TCarriedText carried = vexa::xml::CarriedText(Xml, reading);
  if (carried.Uncarried != std::string::npos) {
    // Uncarried is a byte position in Spelled, not in Xml, so the character and its line are taken
    // from Spelled.
    const TLostCharacter unreadable = CharacterAt(*carried.Spelled, carried.Uncarried);
    TLossySaveArgs args(fileName, FFileStateFlags, unreadable.Character, unreadable.Line,
                        std::string(vexa::xml::ReadersEncoding(Xml)), carried.UncarriedPlace);
    FEvents.OnLossySave().Notify(args);
    // One question a save: the first character left where no reference may stand speaks for
    // any other.
    return args.CanSave();
  }
  // Written in UTF-8, every character is carried as it is.
  if (vexa::xml::WrittenCodec(vexa::xml::DeclaredEncoding(Xml).Encoding, reading) ==
      vexa::xml::TTextCodec::Utf8) {
    return true;
  }
  // Looks at the spelled text when there is one: characters already turned into references are
  // plain ASCII there and are not reported as lost.
  const std::optional<TLostCharacter> lost =
      FirstLostCharacter(carried.Spelled ? *carried.Spelled : Xml);
  if (!lost) return true;
  TLossySaveArgs args(fileName, FFileStateFlags, lost->Character, lost->Line);
  FEvents.OnLossySave().Notify(args);
  return args.CanSave();
}

// Uses the error_code form, so a missing or unreadable file gives nothing instead of an exception.
std::optional<std::uintmax_t> TZelvanoController::DiskSizeOf(const std::string& fileName) {
  std::error_code error;
  const auto size = fs::file_size(fs::u8path(fileName), error);
  if (error) return std::nullopt;
  return size;
}

// Needs FDiskSize to hold a value, which MayOverwrite tests before calling.
bool TZelvanoController::ChangedOnDisk(const std::string& fileName) const {
  const std::optional<std::uintmax_t> size = DiskSizeOf(fileName);
  // A file gone holds nothing to lose.
  if (!size) return false;
  // A different size settles it without reading: 2000 bytes then and 2001 now is a change. Only
  // equal sizes cost a read and a digest.
  if (*size != *FDiskSize) return true;
  try {
    return vexa::platform::TContentDigest::Of(
               vexa::platform::ReadRegularFile(fs::u8path(fileName))) != FDiskDigest;
  } catch (const vexa::platform::EFileError&) {
    // Bytes that cannot be read cannot be told to be those of then.
    return true;
  }
}

bool TZelvanoController::MayOverwrite(const std::string& fileName) {
  // The tests run from cheap to costly, and the disk is touched last. A save under another name is
  // not questioned here, nor one whose earlier size could not be learned.
  if (fileName != FFileName || !FDiskSize || !ChangedOnDisk(fileName)) return true;
  TChangedOnDiskArgs args(fileName, FFileStateFlags);
  FEvents.OnChangedOnDisk().Notify(args);
  return args.CanSave();
}

void TZelvanoController::Write(const std::string& Xml, const std::string& fileName,
                               const vexa::xml::TTextReading& reading) {
  // From here on the document is what the bytes written read as, which the next save writes
  // back in.
  document::TDocumentOnDisk written = document::SaveDocument(fs::u8path(fileName), Xml, reading);
  // Both comparisons need the reading from before the save, so they come before FTextReading is
  // replaced.
  const bool readingChanged = written.Read.Reading != FTextReading;
  const bool firstEditableCopy = FTextReading.Wide != vexa::xml::TWideEncoding::None;
  FTextReading = written.Read.Reading;
  // Reached only when SaveDocument did not throw; after a failed write the old name and
  // sfModificado still stand.
  FFileName = fileName;
  FDiskSize = DiskSizeOf(fileName);
  FDiskDigest = written.Digest;
  FFileStateFlags.Exclude(sfModificado);
  // Listeners receive the text as the written bytes read back, which may differ from the Xml
  // passed in. It is moved out of written last, after the reading and the digest were taken.
  FEvents.OnFileSave().Notify(TFileSaveArgs(
      FFileStateFlags, FFileName, std::make_shared<const std::string>(std::move(written.Read.Text)),
      readingChanged, firstEditableCopy));
  NotifyStateChange();
}

bool TZelvanoController::Save(const std::string& Xml) {
  if (!FFileStateFlags.Contains(sfAberto)) {
    throw EFileNotLoaded("Não é possível salvar o Xml, pois não tem arquivo carregado.");
  }
  return SaveTo(Xml, FFileName);
}

bool TZelvanoController::SaveAs(const std::string& Xml, const std::string& FileName) {
  if (!FFileStateFlags.Contains(sfAberto)) {
    throw EFileNotLoaded("Não é possível salvar o Xml, pois não tem arquivo carregado.");
  }
  // The new name is taken only once the file was written.
  return SaveTo(Xml, FileName);
}

std::optional<TZelvanoController::TWritten> TZelvanoController::WrittenOf(
    const std::string& Xml, const std::string& fileName) {
  // A document in a wide encoding skips the question and goes straight to the ISO-8859-1 copy.
  // Otherwise a known declaration keeps text and reading as they are, and an unknown one needs the
  // listeners' consent.
  if (FTextReading.Wide == vexa::xml::TWideEncoding::None) {
    const vexa::xml::TEncodingDeclaration declared = vexa::xml::DeclaredEncoding(Xml);
    if (declared.Encoding != vexa::xml::TDeclaredEncoding::Unknown) {
      return TWritten{std::nullopt, FTextReading};
    }
    TUnwrittenEncodingArgs args(fileName, FFileStateFlags, std::string(declared.Name));
    FEvents.OnUnwrittenEncoding().Notify(args);
    if (!args.CanSave()) return std::nullopt;
  }
  // ISO-8859-1 is the encoding ANS asks for; a text in it is written as one read in
  // Windows-1252, a character it lacks as a reference.
  return TWritten{vexa::xml::DeclaringEncoding(Xml, "ISO-8859-1"), vexa::xml::TTextReading{}};
}

bool TZelvanoController::SaveTo(const std::string& Xml, const std::string& fileName) {
  // Each question may end the save with false before a byte is written. WrittenOf comes before
  // MaySave because the characters that would be lost depend on the encoding it settles.
  if (!MayOverwrite(fileName)) return false;
  const std::optional<TWritten> written = WrittenOf(Xml, fileName);
  if (!written) return false;
  // The reference points into written when a copy was made and to Xml otherwise, so written must
  // live until Write returns.
  const std::string& text = written->Text(Xml);
  if (!MaySave(text, fileName, written->Reading)) return false;
  Write(text, fileName, written->Reading);
  return true;
}

}  // namespace zelvano
