#pragma once

#include <filesystem>
#include <string>

namespace vexa::platform {

// What the usage log tells about the station it runs on. Every value is read anew at each call.
class TFuncoesEstacao {
 public:
  TFuncoesEstacao() = delete;

  // The host name; empty when it cannot be read.
  static std::string Hostname();
  // The first non-loopback IPv4 address of an interface that is up; empty when there is none.
  static std::string IP();
  // The station identifier in the 8-4-4-4-12 lower-case form (see MachineGuidFrom).
  static std::string MachineGuid();
  // The identifier of the file system that holds the current folder, as an unsigned 32-bit
  // decimal number; "0" when it cannot be read.
  static std::string SerialHD();
  // The operating system's name and version, the kernel and "32-bit Edition" or "64-bit Edition".
  static std::string SO();
  // The name of the process's user, trimmed; "DESCONHECIDO" when it cannot be read.
  static std::string SOUsername();

  // The machine id of machineIdFile, keyed with the program's own key (HMAC-SHA-256, first 16
  // bytes), so that the raw machine id never leaves the station. Without a machine id: the
  // identifier kept in userIdFile (or the next of its names, where something of the user's
  // stands at it), made up at random and written there the first time.
  // std::runtime_error when neither yields one.
  static std::string MachineGuidFrom(const std::filesystem::path& machineIdFile,
                                     const std::filesystem::path& userIdFile);
};

}  // namespace vexa::platform
