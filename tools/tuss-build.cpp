// tuss-build CSV_FOLDER OUTPUT.db: builds the terminology database from the TUSS tables
// exported as CSV (layout in tiss/validation/TussBuilder.h).
#include <exception>
#include <iostream>

#include "tiss/validation/TussBuilder.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: tuss-build CSV_FOLDER OUTPUT.db\n";
    return 2;
  }
  try {
    vexa::tiss::validation::BuildTussDatabase(argv[1], argv[2]);
  } catch (const std::exception& e) {
    std::cerr << "tuss-build: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
