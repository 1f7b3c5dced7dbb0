#pragma once

#include <QString>
#include <QStringList>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TextEdits.h"
#include "support/ToolRun.h"

// What the window tests share of the tools a clerk runs from a shell on the same batches, and of
// the spellings of those batches.
namespace zelvano::ui::test {

inline constexpr const char* kLatin1Declaration = R"(encoding="ISO-8859-1")";
inline constexpr const char* kUtf8Declaration = R"(encoding="UTF-8")";
inline constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";

inline std::string Utf8OfLatin1(const std::string& latin1) {
  return QString::fromLatin1(latin1.data(), static_cast<qsizetype>(latin1.size()))
      .toUtf8()
      .toStdString();
}

// An ISO-8859-1 batch written in UTF-8, under a UTF-8 declaration.
inline std::string Utf8Spelled(const std::string& latin1) {
  return vexa::test::Replaced(Utf8OfLatin1(latin1), kLatin1Declaration, kUtf8Declaration);
}

// The editor's text under a UTF-8 declaration, for a standard parser to read its characters.
inline std::string DeclaredUtf8(std::string text) {
  const std::size_t end = text.find("?>");
  const std::size_t name = text.rfind("encoding=", end);
  if (end == std::string::npos || name == std::string::npos) return text;
  const std::size_t close = text.find(text[name + 9], name + 10);
  return text.replace(name, close + 1 - name, kUtf8Declaration);
}

// The same batch of 4.01.00 as version 4.00.00 writes it, for the conversion to 4.01.00.
inline std::string As4_00_00(const std::string& bytes) {
  return vexa::test::Replaced(
      vexa::test::Replaced(bytes, "<ans:Padrao>4.01.00</ans:Padrao>",
                           "<ans:Padrao>4.00.00</ans:Padrao>"),
      "            <ans:identificadorBeneficiario>QkVORUY=</ans:identificadorBeneficiario>\n", "");
}

// One finding of tiss-check's tab-separated output, without the file's name and the reason;
// the reason apart.
struct TFinding {
  QString Place;
  QString Reason;
  // The finding's type ("error", "fatal", "success", ...), line and column.
  QString Type() const { return Place.section(QLatin1Char('\t'), 0, 0); }
  int Line() const { return Place.section(QLatin1Char('\t'), 1, 1).toInt(); }
  int Column() const { return Place.section(QLatin1Char('\t'), 2, 2).toInt(); }
};

inline std::vector<TFinding> Findings(const std::string& tsv) {
  std::vector<TFinding> findings;
  for (const QString& line : QString::fromStdString(tsv).split(QLatin1Char('\n'))) {
    QStringList fields = line.split(QLatin1Char('\t'));
    if (fields.size() < 8) continue;
    findings.push_back({fields.mid(1, 6).join(QLatin1Char('\t')), fields[7]});
  }
  return findings;
}

// The reason of the hash's finding; empty when there is none.
inline QString HashReason(const std::string& tsv) {
  for (const TFinding& finding : Findings(tsv)) {
    if (finding.Place.endsWith(QStringLiteral("\ttiss.mensagem.hash\t\t"))) return finding.Reason;
  }
  return {};
}

// tiss-check's tab-separated output, the per-user data folder named DATA.
inline std::string TissCheck(const std::filesystem::path& file,
                             const vexa::test::TToolEnvironment& tools) {
  return vexa::test::ReplacedAll(
      vexa::test::RunTool(ZEZ_TISS_CHECK, {"--format", "tsv", file.string()}, tools).Output,
      tools.DataHome.string(), "DATA");
}

// xmllint's verdict on the file against the ANS XSD of 4.01.00.
inline bool XmllintValidates(const std::filesystem::path& file) {
  return vexa::test::RunTool(
             "xmllint",
             {"--noout", "--schema", std::string(ZEZ_SCHEMA_DIR) + "/4.01.00/tissV4_01_00.xsd",
              file.string()},
             {})
             .Status == 0;
}

}  // namespace zelvano::ui::test
