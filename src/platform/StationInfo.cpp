/*
 * Gathers facts about the machine and its user from system calls and small text files. Most
 * readers turn a failure into an empty or fixed text, while the station identifier throws when it
 * has no source left. That identifier comes from the keyed machine id if there is one, else from a
 * file that is written once and read back afterwards. The helpers return an empty string for
 * failure, which is what moves MachineGuidFrom on to its next source.
 */
#include "platform/StationInfo.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <pwd.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/DataFolders.h"
#include "platform/Files.h"

namespace vexa::platform {

namespace fs = std::filesystem;

namespace {

// The program's key for the station identifier; changing it changes every station's identifier.
constexpr std::string_view kStationKey = "ZezovedUROZ station identifier 1";
constexpr std::string_view kUserIdFileName = "station-id";

std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  // Text of blanks alone ends here, so last is a real position below.
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

// Without a line break find gives npos, and substr then takes the whole text.
std::string FirstLine(std::string_view text) {
  return Trimmed(text.substr(0, text.find('\n')));
}

std::string FirstLineOf(const fs::path& file) {
  std::ifstream stream(file);
  std::string line;
  if (stream) std::getline(stream, line);
  return Trimmed(line);
}

// The identifier is a file of the program's own among the user's: what is no regular file at
// its name (a folder, a link) is the user's, left as it is, and the identifier takes the next
// of its names.
constexpr std::uintmax_t kMaxUserIdFileSize = 4096;

// A file that is absent or cannot be read gives an empty string, which the caller takes as having
// no identifier.
std::string UserIdIn(const fs::path& userIdFile) {
  const auto found = FoundOwnFile(userIdFile);
  if (!found) return {};
  try {
    return FirstLine(ReadRegularFile(*found, kMaxUserIdFileSize, TLinks::Keep));
  } catch (const EFileError&) {
    return {};
  }
}

// 16 bytes as lower-case hexadecimal in the 8-4-4-4-12 form.
std::string GuidText(const unsigned char* bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (int i = 0; i < 16; ++i) {
    // Hyphens go before bytes 4, 6, 8 and 10, which makes groups of 4, 2, 2, 2 and 6 bytes, two
    // digits each.
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 0x0F];
  }
  return text;
}

// The same machine id gives the same result at each call. Of the 32 digest bytes GuidText reads
// the first 16. If HMAC fails, length stays 0 and the empty result sends MachineGuidFrom to the
// user's file.
std::string KeyedMachineId(std::string_view machineId) {
  std::array<unsigned char, 32> digest{};
  unsigned int length = 0;
  HMAC(EVP_sha256(), kStationKey.data(), static_cast<int>(kStationKey.size()),
       reinterpret_cast<const unsigned char*>(machineId.data()), machineId.size(), digest.data(),
       &length);
  return length == digest.size() ? GuidText(digest.data()) : std::string();
}

std::string NewRandomGuid() {
  std::array<unsigned char, 16> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) return {};
  // The masks keep the random low bits: 0xAB in byte 6 becomes 0x4B, and 0xFF in byte 8 becomes
  // 0xBF.
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  return GuidText(bytes.data());
}

// Through the safe write, so a reader never sees half an identifier; a failure leaves none.
void WriteUserId(const fs::path& userIdFile, const std::string& guid) {
  std::error_code ignored;
  fs::create_directories(userIdFile.parent_path(), ignored);
  try {
    WriteFileSafely(FreeOwnFileName(userIdFile), guid + '\n', TDurability::Synced, TLinks::Keep);
  } catch (const EFileError&) {
  }
}

std::string OsReleaseName() {
  std::ifstream stream("/etc/os-release");
  std::string line;
  while (std::getline(stream, line)) {
    // Searching backwards from position 0 can match only at the start of the line; the 12 below is
    // the length of this prefix.
    if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
    std::string value = Trimmed(std::string_view(line).substr(12));
    // A lone quote is left as it is: with one character, size() - 2 would wrap round.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')) {
      value = value.substr(1, value.size() - 2);
    }
    return value;
  }
  return {};
}

}  // namespace

std::string TFuncoesEstacao::Hostname() {
  std::array<char, 256> buffer{};
  // The last byte is kept out of the call and stays zero, so the text is terminated even if a long
  // name is cut.
  if (gethostname(buffer.data(), buffer.size() - 1) != 0) return {};
  return std::string(buffer.data());
}

std::string TFuncoesEstacao::IP() {
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return {};
  std::string address;
  for (const ifaddrs* entry = interfaces; entry != nullptr && address.empty();
       entry = entry->ifa_next) {
    // An interface without an address has a null ifa_addr, so that is tested before the family is
    // read.
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
    if ((entry->ifa_flags & IFF_UP) == 0 || (entry->ifa_flags & IFF_LOOPBACK) != 0) continue;
    std::array<char, INET_ADDRSTRLEN> text{};
    const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
    if (inet_ntop(AF_INET, &ipv4->sin_addr, text.data(), text.size()) != nullptr) {
      // A filled address also ends the loop, so the first match wins and the list is still freed
      // below.
      address = text.data();
    }
  }
  freeifaddrs(interfaces);
  return address;
}

std::string TFuncoesEstacao::MachineGuid() {
  return MachineGuidFrom("/etc/machine-id", TConstantes::ZelvanoDirectory() / kUserIdFileName);
}

std::string TFuncoesEstacao::MachineGuidFrom(const fs::path& machineIdFile,
                                             const fs::path& userIdFile) {
  std::string guid;
  if (const std::string machineId = FirstLineOf(machineIdFile); !machineId.empty()) {
    guid = KeyedMachineId(machineId);
  }
  if (guid.empty()) {
    guid = UserIdIn(userIdFile);
    if (guid.empty()) {
      WriteUserId(userIdFile, NewRandomGuid());
      // Read back instead of returning the new value directly: an identifier that could not be
      // stored would differ at the next call, so it counts as none and leads to the exception.
      guid = UserIdIn(userIdFile);
    }
  }
  if (guid.empty()) throw std::runtime_error("Unable to access registry value in GetComputerGUID");
  return guid;
}

std::string TFuncoesEstacao::SerialHD() {
  struct statvfs info {};
  if (statvfs(".", &info) != 0) return "0";
  // Only the low 32 bits are kept: an identifier of 0x100000005 gives "5".
  return std::to_string(static_cast<std::uint32_t>(info.f_fsid));
}

std::string TFuncoesEstacao::SO() {
  std::ostringstream text;
  const std::string name = OsReleaseName();
  text << (name.empty() ? "Linux" : name);
  if (utsname system{}; uname(&system) == 0) {
    text << ", " << system.sysname << ' ' << system.release << ' ' << system.machine;
  }
  // The pointer size is that of this process, so a 32-bit build on a 64-bit kernel reports the
  // 32-bit edition.
  text << (sizeof(void*) == 8 ? ", 64-bit Edition" : ", 32-bit Edition");
  return text.str();
}

std::string TFuncoesEstacao::SOUsername() {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry gives a return of 0 with found null, so both are tested. The strings
  // of entry lie in buffer, and name is copied out before buffer goes.
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
      found == nullptr || found->pw_name == nullptr) {
    return "DESCONHECIDO";
  }
  const std::string name = Trimmed(found->pw_name);
  return name.empty() ? "DESCONHECIDO" : name;
}

}  // namespace vexa::platform
