#pragma once

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ValidationFixtures.h"
#include "support/TempFolder.h"
#include "tiss/validation/DatabaseTuss.h"
#include "tiss/validation/MonitoramentoGuias.h"
#include "tiss/validation/TussBuilder.h"
#include "xml/XmlWriter.h"

// A valid monitoring file of one guide, the tweaks the tests make to it, the terminology they
// look codes up in, and the monitoring batch rules run over it.
namespace vexa::tiss::validation::test {

inline const std::filesystem::path kMonitoramentoFixtures = kValidationFixtures / "monitoramento";

// The guide's field rules look up the codes of the TUSS tables of reference (87) and of package
// items (64), which the build's fixture tables lack: the tests' database is those tables with
// the rows of the monitoring fixture folder added, built once.
inline const std::filesystem::path& MonitoramentoTussFile() {
  static const vexa::test::TempFolder folder;
  static const std::filesystem::path file = [] {
    namespace fs = std::filesystem;
    const fs::path csv = folder.Path() / "csv";
    fs::copy(kFixtures / "tuss", csv);
    for (const auto& extra : fs::directory_iterator(kMonitoramentoFixtures / "tuss")) {
      std::ifstream rows(extra.path(), std::ios::binary);
      std::string header;
      std::getline(rows, header);
      std::ofstream(csv / extra.path().filename(), std::ios::binary | std::ios::app)
          << rows.rdbuf();
    }
    BuildTussDatabase(csv, folder.Path() / "tuss.db");
    return folder.Path() / "tuss.db";
  }();
  return file;
}

inline SQLite::Database& MonitoramentoTuss() {
  static SQLite::Database connection = TDatabaseTuss::CreateConnection(MonitoramentoTussFile());
  return connection;
}

inline std::string GuiaValida() {
  return platform::windows1252::ToUtf8(ReadBytes(kMonitoramentoFixtures / "guia_valida.xml"));
}

// One change of the valid file: the text that must occur exactly once (in the element Within
// number Index, when Within is given), and what replaces it.
struct TTweak {
  TTweak(std::string from, std::string to) : From(std::move(from)), To(std::move(to)) {}

  std::string From;
  std::string To;
  std::string Within;
  int Index = 0;
};

inline std::string Tweaked(std::string text, const std::vector<TTweak>& tweaks) {
  for (const TTweak& tweak : tweaks) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    if (!tweak.Within.empty()) {
      begin = text.find("<ans:" + tweak.Within + ">");
      for (int i = 0; i < tweak.Index && begin != std::string::npos; ++i) {
        begin = text.find("<ans:" + tweak.Within + ">", begin + 1);
      }
      EXPECT_NE(begin, std::string::npos) << tweak.Within << " " << tweak.Index;
      if (begin == std::string::npos) continue;
      end = text.find("</ans:" + tweak.Within + ">", begin);
    }
    const std::size_t at = text.find(tweak.From, begin);
    EXPECT_TRUE(at != std::string::npos && at < end) << "not in the file: " << tweak.From;
    if (at == std::string::npos || at >= end) continue;
    const std::size_t again = text.find(tweak.From, at + 1);
    EXPECT_TRUE(again == std::string::npos || again >= end) << "twice in the file: " << tweak.From;
    text.replace(at, tweak.From.size(), tweak.To);
  }
  return text;
}

// The tweak inside the procedure number index (from 0), or the package item number index.
inline TTweak InProcedimento(int index, TTweak tweak) {
  tweak.Within = "procedimentos";
  tweak.Index = index;
  return tweak;
}
inline TTweak InItemPacote(int index, TTweak tweak) {
  tweak.Within = "detalhePacote";
  tweak.Index = index;
  return tweak;
}

// An element with its text, as the valid file writes it.
inline std::string Element(std::string_view name, std::string_view value) {
  return "<ans:" + std::string(name) + ">" + std::string(value) + "</ans:" + std::string(name) +
         ">";
}

// Changes the text of the one element name of the valid file whose text is from.
inline TTweak Set(std::string_view name, std::string_view from, std::string_view to) {
  return {Element(name, from), Element(name, to)};
}

// Takes the one element name whose text is value out of the valid file, with its line.
inline TTweak Drop(std::string_view name, std::string_view value) {
  return {Element(name, value) + "\n", ""};
}

// A fixed moment for the reference date of a file whose header has none.
inline TClock FixedClock(xml::TDateTime moment) {
  return [moment] { return moment; };
}

// The batch group over a bound monitoring file.
inline std::shared_ptr<TMonitoramentoLoteValidation> NewLote(
    const binding::IArquivoTissPtr& arquivoTiss, TClock clock = CurrentLocalTime) {
  return TValidation::New<TMonitoramentoLoteValidation>(arquivoTiss, &MonitoramentoTuss(),
                                                        std::move(clock));
}

inline TValidationMessages RunLote(const binding::IArquivoTissPtr& arquivoTiss,
                                   TClock clock = CurrentLocalTime) {
  const auto lote = NewLote(arquivoTiss, std::move(clock));
  lote->Visit(std::dynamic_pointer_cast<binding::IMonitoramento>(arquivoTiss));
  return lote->ValidationMessages();
}

inline std::string Render(const binding::IArquivoTissPtr& arquivoTiss) {
  return xml::TXmlMappingWriter().Write(arquivoTiss->Xml()->DocumentNode(), false);
}

// A field rule's message as the tables compare it: the field, the reason, the excerpt, whether
// it has a position, and the values of its fixes.
struct TCampoFinding {
  std::string Campo;
  std::string Reason;
  std::string SrcText;
  bool Positioned = true;
  std::vector<std::string> Fixes;

  TCampoFinding Fix(std::string value) && {
    Fixes.push_back("Alterar o valor para " + value);
    return std::move(*this);
  }
  bool operator==(const TCampoFinding&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const TCampoFinding& finding) {
    out << "{" << finding.Campo << ", \"" << finding.Reason << "\", \"" << finding.SrcText << "\", "
        << (finding.Positioned ? "positioned" : "no position");
    for (const auto& fix : finding.Fixes) out << ", " << fix;
    return out << "}";
  }
};

// An error at an element, with the element as excerpt.
inline TCampoFinding At(std::string campo, std::string reason, std::string srcText) {
  return {std::move(campo), std::move(reason), std::move(srcText), true, {}};
}
// An error at an element, without excerpt.
inline TCampoFinding AtNoExcerpt(std::string campo, std::string reason) {
  return {std::move(campo), std::move(reason), "", true, {}};
}
inline TCampoFinding Nowhere(std::string campo, std::string reason) {
  return {std::move(campo), std::move(reason), "", false, {}};
}

// The field rules' messages whose field is one of campos, in order.
inline std::vector<TCampoFinding> CampoFindings(const TValidationMessages& messages,
                                                const std::vector<std::string>& campos) {
  std::vector<TCampoFinding> findings;
  for (const auto& message : messages) {
    const auto* campo =
        dynamic_cast<const TLoteGuiasMonitoramentoValidationMessage*>(message.get());
    if (!campo || std::find(campos.begin(), campos.end(), campo->Campo()) == campos.end()) {
      continue;
    }
    EXPECT_EQ(message->MsgType(), xml::mtError);
    EXPECT_EQ(message->Validation()->Name(),
              "tiss.monitoramento.loteguias.guia.campo" + campo->Campo());
    EXPECT_EQ(message->Line() != 0, message->LinePos() != 0);
    TCampoFinding finding{
        campo->Campo(), message->Reason(), message->SrcText(), message->Line() != 0, {}};
    for (const auto& solver : message->Solvers()) finding.Fixes.push_back(solver->Description());
    findings.push_back(std::move(finding));
  }
  return findings;
}

// A case of a field table: a tweak of the valid file and the messages of the table's fields.
struct TCampoCase {
  std::string Name;
  std::vector<TTweak> Tweaks;
  std::vector<TCampoFinding> Expected;

  friend void PrintTo(const TCampoCase& kase, std::ostream* out) { *out << kase.Name; }
};

// A reason with its numbers as "#", so that a check's message is recognised whatever amounts
// it names.
inline std::string ReasonTemplate(const std::string& reason) {
  std::string text;
  for (const char c : reason) {
    const bool number = (c >= '0' && c <= '9') || c == '.' || c == '-';
    if (!number) {
      text += c;
    } else if (text.empty() || text.back() != '#') {
      text += '#';
    }
  }
  return text;
}

// Applies every fix that the field rules offer on text, each to a fresh tree, validates the
// solved document again and expects the check that made the message to pass. Returns the
// number of fixes applied.
inline int ExpectEachFixSolvesItsMessage(const std::string& text,
                                         const std::vector<std::string>& campos) {
  const std::vector<TCampoFinding> before = CampoFindings(RunLote(Bind(text)), campos);
  int fixes = 0;
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (before[i].Fixes.empty()) continue;
    SCOPED_TRACE(before[i].Reason);
    std::vector<IValidationMessagePtr> found;
    for (const auto& message : RunLote(Bind(text))) {
      const auto* campo =
          dynamic_cast<const TLoteGuiasMonitoramentoValidationMessage*>(message.get());
      if (campo && std::find(campos.begin(), campos.end(), campo->Campo()) != campos.end()) {
        found.push_back(message);
      }
    }
    EXPECT_EQ(found.size(), before.size());
    if (found.size() != before.size()) return fixes;
    for (const auto& solver : found[i]->Solvers()) {
      for (const TCampoFinding& after : CampoFindings(RunLote(Bind(solver->SolvedXml())), campos)) {
        EXPECT_FALSE(after.Campo == before[i].Campo &&
                     ReasonTemplate(after.Reason) == ReasonTemplate(before[i].Reason))
            << after;
      }
      ++fixes;
    }
  }
  return fixes;
}

inline std::string CaseName(const testing::TestParamInfo<TCampoCase>& testInfo) {
  return testInfo.param.Name;
}

}  // namespace vexa::tiss::validation::test
