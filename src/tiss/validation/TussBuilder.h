#pragma once

#include <filesystem>
#include <stdexcept>

// Builds tuss.db from the ANS TUSS tables exported as CSV, one file per table, in one folder:
//
//   tabela_18.csv ... tabela_87.csv (18, 19, 20, 22, 63, 87)
//       Código do termo;Termo;Data de início de vigência;Data de fim de vigência;
//       Data de fim de implantação
//   tabela_64.csv
//       Tabela;Código do termo;Termo;Envio consolidado;Código do grupo;
//       Data de início de vigência;Data de fim de vigência;Data de fim de implantação
//   termos_inativados.csv
//       Tabela;Código do termo;Termo;Data de fim de vigência
//   municipios.csv (IBGE)
//       Código do município;Município;UF
//
// Files are Windows-1252, as spreadsheet exports are; fields are separated by ";", a field
// that starts with a double quote runs to the closing quote (a doubled quote stands for one),
// over line breaks too; the first row is the header, which must name these columns in this
// order, whatever the case, the accents and the blanks around and between words.
// Every table but termos_inativados.csv needs at least one row: a term table without terms would
// make every look-up of it fail. Municipality codes have their seven digits.
// Dates are dd/mm/yyyy; "Envio consolidado" is S or N; empty means NULL where the column allows
// it. Codes are stored exactly as written. The term's own text is not stored, nor the end of
// validity of a term table: inactivations come from termos_inativados.csv.
namespace vexa::tiss::validation {

// A CSV file that cannot be read or holds a malformed row; the message starts with the file
// and, for a row, its line: "tabela_22.csv:7: ...".
class ETussBuildError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the database is: complete tables, or a sample that names itself in every validation.
enum class TTussContent { Complete, Sample };

// Builds the database in memory and writes it at AOutput through the safe write, so that a
// refused row or a failed write leaves AOutput as it was. AOutput may not be one of the CSV
// files it reads. A file that cannot be read, and an output that cannot be written,
// raise platform::EFileError; a refused row or table, ETussBuildError.
void BuildTussDatabase(const std::filesystem::path& ACsvFolder,
                       const std::filesystem::path& AOutput,
                       TTussContent AContent = TTussContent::Complete);

}  // namespace vexa::tiss::validation
