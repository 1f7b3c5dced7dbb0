#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

// Builds tuss.db from the ANS TUSS tables saved as CSV, one file per table, in one folder:
//
//   tabela_18.csv ... tabela_87.csv (18, 19, 20, 22, 63, 87)
//       Código do termo; Data de início de vigência; Data de fim de vigência;
//       Data de fim de implantação
//   tabela_64.csv
//       Tabela; Código do termo; Envio consolidado; Código do grupo;
//       Data de início de vigência; Data de fim de vigência; Data de fim de implantação
//   termos_inativados.csv (optional)
//       Tabela; Código do termo; Data de fim de vigência
//   municipios.csv (IBGE)
//       Código Município Completo (or "Código do município")
//
// A file is UTF-8 when it starts with a byte-order mark or its bytes are valid UTF-8, else
// Windows-1252; its lines end in LF, CR LF or CR. The header row is the first of the first 20
// lines that holds the headings, the lines above it titles; its fields are separated by ";", ","
// or a tab, whichever makes it one, and the rows below it alike. A field that starts with a
// double quote runs to the closing quote (a doubled quote stands for one), over line breaks too.
// The columns are found by these headings, in any order, whatever the case, the accents and the
// blanks; a heading named twice is refused; other columns (the term's own text, ANS's extra
// columns, an empty last column) are ignored. Every table but termos_inativados.csv needs at
// least one row. The blanks around a cell are dropped. Dates are dd/mm/yyyy (one in another form
// a spreadsheet saves, 1/3/2019 or 2019-03-01, is refused naming it); "Envio consolidado"
// is S or N; codes and table numbers are letters and digits (a municipality code seven digits),
// stored as written; empty means NULL where the column allows it.
//
// A term table may list a code on several rows (a term renamed or re-issued). tuss.db holds one
// start and at most one inactivation per term, so the rows are merged into the pair that the
// look-up answers right with at most dates: rows that follow each other or overlap make one
// period, from the earliest start to the latest end, and a row without an end never ends; the
// end of an ended term becomes its inactivation. A row left open beside a later row that ended
// is kept open, with a warning. Where periods leave a gap the pair cannot hold, the build warns
// with the code and the dates, which the look-up answers valid. With an inactivation, the dates
// before the term's start are answered valid too: the look-up says "not yet in force" only of a
// term without one. termos_inativados.csv adds inactivations; one that differs from the end a
// table gives is refused, and so is one of a term that its table keeps in force.
namespace vexa::tiss::validation {

// Tables that are refused: one line per refusal, each starting with the file and, for a row, its
// line: "tabela_22.csv:7: ...". Every table is read before the build gives up, so that one run
// names every refusal.
class ETussBuildError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the database is: complete tables, or a sample that names itself in every validation.
enum class TTussContent { Complete, Sample };

// Builds the database in memory and writes it at AOutput through the safe write, so that a
// refused row or a failed write leaves AOutput as it was. AOutput may not be one of the CSV
// files it reads. A file that cannot be read, and an output that cannot be written,
// raise platform::EFileError; a refused row or table, ETussBuildError. Returns the warnings: the
// dates of a term that the database cannot answer as its table does, and the rows of a term
// that disagree on its end.
std::vector<std::string> BuildTussDatabase(const std::filesystem::path& ACsvFolder,
                                           const std::filesystem::path& AOutput,
                                           TTussContent AContent = TTussContent::Complete);

}  // namespace vexa::tiss::validation
