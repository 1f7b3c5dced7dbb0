#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The validation settings: the keys of the enabled rules, kept as config.json in the per-user
// data folder and read again before every validation.
namespace zelvano {

using TEnabledValidations = std::vector<std::string>;

class TConfig {
 public:
  // Dotted rule keys; order and duplicates carry no meaning, unknown keys have no effect.
  TEnabledValidations& EnabledValidations() { return FEnabledValidations; }
  const TEnabledValidations& EnabledValidations() const { return FEnabledValidations; }

  // The enabled keys as config.json holds them now (every rule when it cannot be read).
  static std::shared_ptr<const TEnabledValidations> GetEnabledValidations();

 private:
  TEnabledValidations FEnabledValidations;
};

// config.json in the per-user data folder.
std::filesystem::path ConfigFileName();

// The settings in config.json; every rule of the catalogue when the file is missing or cannot be
// read or parsed.
TConfig LoadConfig();
// Writes config.json through the safe write, and only when its content changes. Raises
// vexa::platform::EFileError with the system's reason when it cannot.
void SaveConfig(const TConfig& config);
// Every rule key of the validator's catalogue, the roots and all their descendants in pre-order.
void SetDefaultInitialConfig(TConfig& config);

// The start-up road: loads the settings and writes them back. A config.json that cannot be read
// or parsed is kept as config.json.bak (replacing an older one) before the defaults are written,
// and the text to tell the user comes back once.
struct TConfigAtStart {
  TConfig Config;
  std::optional<std::string> Notice;
};
TConfigAtStart LoadConfigAtStart();

// The file's exact layout: UTF-8, CR LF, two blanks a level, one key a line, ": " after the name.
std::string ConfigJson(const TConfig& config);

}  // namespace zelvano
