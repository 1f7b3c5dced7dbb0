#pragma once

#include <QtTest>
#include <cstddef>

// The data rows of a window test whose cases are a table: one row a case, named as the case.
namespace zelvano::ui::test {

// One data row for each case that takes: the case's place in the table, under its name.
template <typename TCase, std::size_t N, typename TTakes>
void CaseRows(const TCase (&cases)[N], TTakes takes) {
  QTest::addColumn<int>("row");
  for (std::size_t row = 0; row < N; ++row) {
    if (takes(cases[row])) QTest::newRow(cases[row].Name) << static_cast<int>(row);
  }
}

template <typename TCase, std::size_t N>
void CaseRows(const TCase (&cases)[N]) {
  CaseRows(cases, [](const TCase&) { return true; });
}

// The case of the data row that runs; the first outside a data-driven test.
template <typename TCase, std::size_t N>
const TCase& CurrentCase(const TCase (&cases)[N]) {
  const char* tag = QTest::currentDataTag();
  for (std::size_t row = 0; tag && row < N; ++row) {
    if (qstrcmp(cases[row].Name, tag) == 0) return cases[row];
  }
  return cases[0];
}

}  // namespace zelvano::ui::test
