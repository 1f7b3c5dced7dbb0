// Apart from ToolInput.cpp: only the validating tools carry the built-in schemas.
#include "ToolInput.h"
#include "platform/Files.h"
#include "tiss/validation/DatabaseTuss.h"

namespace vexa::tools {

TToolValidationSetup::TToolValidationSetup(const TCommandLine& commandLine) {
  if (const auto folder = commandLine.Value(kSchemasOption.Name)) {
    FSetup.SchemaFolder = *folder;
  } else {
    FSetup.SchemaFolder = FBuiltIn.emplace().Path();
  }
  if (const auto database = commandLine.Value(kTussOption.Name)) {
    FSetup.TussDatabase = *database;
  } else {
    FSetup.TussDatabase = tiss::validation::TDatabaseTuss::DatabaseFileName();
  }
  RequireFolder(FSetup.SchemaFolder);
  // A database that cannot be read is said as any file; one that is no database, by SQLite.
  platform::OpenRegularFile(FSetup.TussDatabase);
  tiss::validation::TDatabaseTuss::CheckDatabase(FSetup.TussDatabase);
}

}  // namespace vexa::tools
