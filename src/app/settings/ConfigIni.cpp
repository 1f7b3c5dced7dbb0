/*
 * Finds the ini, keeps its parsed content and gives the settings classes their typed values. These
 * are read at construction; a change reaches the disk when Save puts the values back into the
 * parsed content and UpdateFile writes its text.
 */
#include "app/settings/ConfigIni.h"

#include "app/util/FileText.h"
#include "platform/DataFolders.h"
#include "platform/Files.h"

namespace zelvano {

namespace fs = std::filesystem;

namespace {

constexpr const char* kIniName = "ZezovedUROZ.ini";
constexpr const char* kProxy = "Proxy";
constexpr const char* kServicos = "Servicos";

}  // namespace

fs::path TIniSection::FileName() {
  return vexa::platform::TConstantes::ConfigDirectory() / kIniName;
}

std::vector<fs::path> TIniSection::SearchPath() {
  return {FileName(), vexa::platform::TConstantes::ProgramDirectory() / kIniName};
}

TIniSection::TIniSection() {
  for (const fs::path& candidate : SearchPath()) {
    // The first file that can be read is taken whole. The two are not merged: a key missing from
    // it gets its default even if the other file has it.
    try {
      if (const auto text = ReadFileIfExists(candidate)) {
        FIniFile = TIniFile(*text);
        return;
      }
    } catch (const std::exception&) {
      // An unreadable file counts as absent: the defaults apply.
    }
  }
}

void TIniSection::UpdateFile() {
  // Goes to the first place of SearchPath even when the program directory's copy was read, so from
  // then on the new file hides that copy.
  vexa::platform::WriteFileSafely(FileName(), FIniFile.Text());
}

TProxySettings::TProxySettings()
    : FProxyMode(IniFile().ReadInteger(kProxy, "Mode", pmDireto)),
      FServer(IniFile().ReadString(kProxy, "Server", {})),
      FPort(IniFile().ReadInteger(kProxy, "Port", 0)) {}

void TProxySettings::Save() {
  IniFile().WriteInteger(kProxy, "Mode", FProxyMode);
  IniFile().WriteString(kProxy, "Server", FServer);
  IniFile().WriteInteger(kProxy, "Port", FPort);
  UpdateFile();
}

TServiceSettings::TServiceSettings()
    : FSupportEmail(IniFile().ReadString(kServicos, "EmailSuporte", {})),
      FApiEndpoint(IniFile().ReadString(kServicos, "ApiEndpoint", {})),
      FWebSite(IniFile().ReadString(kServicos, "WebSite", {})) {}

}  // namespace zelvano
