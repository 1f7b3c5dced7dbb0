#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/settings/IniFile.h"

// The settings kept in ZezovedUROZ.ini: read from the per-user config folder first and from the
// program's folder second (where an installation may ship one); written to the per-user config
// folder, since the program's folder is read-only.
namespace zelvano {

class TIniSection {
 public:
  // The file need not exist: every key then reads its default.
  TIniSection();
  virtual ~TIniSection() = default;

  // Writes the file through the safe write; raises vexa::platform::EFileError when it cannot.
  void UpdateFile();

  // Where the file is written, and where it is looked for, in order.
  static std::filesystem::path FileName();
  static std::vector<std::filesystem::path> SearchPath();

 protected:
  TIniFile& IniFile() { return FIniFile; }
  const TIniFile& IniFile() const { return FIniFile; }

 private:
  TIniFile FIniFile;
};

enum TProxyMode { pmDireto = 0, pmAutomatico = 1, pmManual = 2 };

class TProxySettings : public TIniSection {
 public:
  // Reads the three keys of the "Proxy" section.
  TProxySettings();

  int ProxyMode() const { return FProxyMode; }
  void SetProxyMode(int value) { FProxyMode = value; }
  const std::string& Server() const { return FServer; }
  void SetServer(std::string value) { FServer = std::move(value); }
  int Port() const { return FPort; }
  void SetPort(int value) { FPort = value; }

  // Writes the three keys and the file.
  void Save();

 private:
  int FProxyMode;
  std::string FServer;
  int FPort;
};

// The maker's addresses, section "Servicos".
class TServiceSettings : public TIniSection {
 public:
  TServiceSettings();

  // The address that the message of an unexpected error names.
  const std::string& SupportEmail() const { return FSupportEmail; }
  // Scheme and host of the maker's API ("https://..."); empty: the program sends nothing.
  const std::string& ApiEndpoint() const { return FApiEndpoint; }
  // Scheme and host of the maker's web site (the version list, the packages, the download
  // page); empty: the program never checks for updates.
  const std::string& WebSite() const { return FWebSite; }

 private:
  std::string FSupportEmail;
  std::string FApiEndpoint;
  std::string FWebSite;
};

}  // namespace zelvano
