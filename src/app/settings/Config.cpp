/*
 * Reads, checks and writes the list of enabled rule keys in config.json. Loading has two roads:
 * LoadConfig falls back to every rule without writing anything, while LoadConfigAtStart also moves
 * a bad file aside, writes the result back and returns a notice. Both parse through ParseConfig,
 * whose exceptions mark a bad file, and SaveConfig writes the text that ConfigJson lays out.
 */
#include "app/settings/Config.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <system_error>

#include "app/util/FileText.h"
#include "app/util/TextoDoErro.h"
#include "platform/DataFolders.h"
#include "platform/Files.h"
#include "tiss/validation/Validator.h"

namespace zelvano {

namespace fs = std::filesystem;

namespace {

constexpr const char* kMember = "EnabledValidations";

// Raises, with what the user is told, on a text that is not JSON or not of the settings' shape.
TConfig ParseConfig(const std::string& text) {
  const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  if (document.is_discarded()) throw std::runtime_error("o texto não está no formato JSON");
  if (!document.is_object()) throw std::runtime_error("o texto não é um objeto JSON");
  TConfig config;
  // An object without the member gives an empty list, so no rule is enabled; a missing file, in
  // contrast, enables them all.
  if (const auto member = document.find(kMember); member != document.end()) {
    // get throws for a value that is not an array or that has an element other than a string, as
    // in ["a", 5]. The message is replaced because the start-up notice shows it to the user.
    try {
      config.EnabledValidations() = member->get<TEnabledValidations>();
    } catch (const nlohmann::json::exception&) {
      throw std::runtime_error(fmt::format("\"{}\" não é uma lista de textos", kMember));
    }
  }
  return config;
}

TConfig DefaultConfig() {
  TConfig config;
  SetDefaultInitialConfig(config);
  return config;
}

}  // namespace

fs::path ConfigFileName() {
  return vexa::platform::TConstantes::ZelvanoDirectory() / "config.json";
}

std::string ConfigJson(const TConfig& config) {
  const auto& keys = config.EnabledValidations();
  if (keys.empty()) return fmt::format("{{\r\n  \"{}\": []\r\n}}", kMember);
  std::string text = fmt::format("{{\r\n  \"{}\": [\r\n", kMember);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    text += "    " + nlohmann::json(keys[i]).dump();
    // JSON allows no comma after the last key: with two keys, i = 0 gives 1 < 2 and a comma, i = 1
    // gives 2 < 2 and none.
    text += i + 1 < keys.size() ? ",\r\n" : "\r\n";
  }
  text += "  ]\r\n}";
  return text;
}

void SetDefaultInitialConfig(TConfig& config) {
  const vexa::tiss::validation::TTissValidator catalogue(nullptr, {}, nullptr);
  auto& keys = config.EnabledValidations();
  keys.clear();
  for (const auto& identity : catalogue.Validations(true)) keys.push_back(identity->Name());
}

TConfig LoadConfig() {
  try {
    if (const std::optional<std::string> text = ReadFileIfExists(ConfigFileName())) {
      return ParseConfig(*text);
    }
  } catch (const std::exception&) {
    // An unreadable file enables every rule for this read; the next start sets it aside.
  }
  return DefaultConfig();
}

void SaveConfig(const TConfig& config) {
  const fs::path fileName = ConfigFileName();
  const std::string text = ConfigJson(config);
  std::optional<std::string> current;
  try {
    current = ReadFileIfExists(fileName);
  } catch (const std::exception&) {
    // Written anew below.
  }
  // When the file is missing or unreadable, current is empty and so differs from every text, and
  // the file is written.
  if (current != text) vexa::platform::WriteFileSafely(fileName, text);
}

TConfigAtStart LoadConfigAtStart() {
  const fs::path fileName = ConfigFileName();
  TConfigAtStart result;
  try {
    const std::optional<std::string> text = ReadFileIfExists(fileName);
    result.Config = text ? ParseConfig(*text) : DefaultConfig();
  } catch (const std::exception& e) {
    fs::path backup = fileName;
    backup += ".bak";
    std::error_code error;
    // The error_code overload reports a failure instead of throwing, so the start still gets the
    // default settings and a notice.
    fs::rename(fileName, backup, error);
    result.Config = DefaultConfig();
    if (error) {
      // Never write over a file that could not be set aside.
      result.Notice = fmt::format(
          "As configurações de validação ({}) não puderam ser lidas: {}. Todas as validações "
          "foram ativadas; o arquivo não foi alterado, pois não pôde ser renomeado: {}.",
          fileName.string(), TextoDoErro(e),
          vexa::platform::ReasonText({vexa::platform::TFileReason::TKind::System, error.value()}));
      return result;
    }
    result.Notice = fmt::format(
        "As configurações de validação ({}) não puderam ser lidas: {}. O arquivo foi guardado "
        "como {} e todas as validações foram ativadas.",
        fileName.string(), TextoDoErro(e), backup.string());
  }
  // Reached with a good, a missing or a set-aside file; a good one is rewritten only if its text
  // differs from ConfigJson's. A write failure goes on to the caller.
  SaveConfig(result.Config);
  return result;
}

std::shared_ptr<const TEnabledValidations> TConfig::GetEnabledValidations() {
  return std::make_shared<const TEnabledValidations>(LoadConfig().EnabledValidations());
}

}  // namespace zelvano
