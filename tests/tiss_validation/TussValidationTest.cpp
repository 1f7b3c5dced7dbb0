/*
 * Looks up terms by table, code and date in a SQLite database and compares the return value, the
 * validity flag and the exact Portuguese message with what is expected. Parameterized cases travel
 * as TLookupCase values into Check, which builds the look-up over a connection and a repository
 * that the suite shares. Small text functions build the expected messages, so each wording stands
 * in one place. Tests that change rows build their own database in a temporary folder, and so
 * leave the shared one as the other tests expect it.
 */
#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tiss/validation/DatabaseTuss.h"
#include "tiss/validation/TussBuilder.h"
#include "tiss/validation/TussDates.h"
#include "tiss/validation/TussValidation.h"
#include "tiss/validation/ValidationExceptions.h"

namespace vexa::tiss::validation {
namespace {

using enum TValidationReturn;

// The optional is dereferenced unchecked, so the text must be a real date written as dd/mm/yyyy.
xml::TDate Date(std::string_view brazilian) {
  return *DateFromBrazilianText(brazilian);
}

// One look-up with its full answer. Tabela and Codigo reach the look-up exactly as written, which
// lets a case carry a trailing space or a quote. Message is compared whole and is empty for a
// vrValido case.
struct TLookupCase {
  const char* Name;
  std::string Tabela;
  std::string Codigo;
  std::string DataReferencia;
  TValidationReturn Expected;
  std::string Message;
};

// GoogleTest finds this through the namespace of TLookupCase, so it must stay beside the struct;
// without it a failing case would be printed as raw bytes.
void PrintTo(const TLookupCase& c, std::ostream* os) {
  *os << c.Name;
}

// The rules share one connection and one repository per validation; so do these tests.
class TussLookupTest : public testing::Test {
 protected:
  // Runs once per suite, and the two derived fixtures inherit it, so each suite opens its own pair
  // into the same static pointers. GoogleTest runs suites one after another, so the pair of the
  // previous suite is already deleted by then.
  static void SetUpTestSuite() {
    Connection = new SQLite::Database(TDatabaseTuss::CreateConnection(ZEZ_TUSS_DB));
    Repository = new TTussRepository(*Connection);
  }
  static void TearDownTestSuite() {
    // The repository was built on the connection, so it goes first.
    delete Repository;
    delete Connection;
  }

  // TLookup needs a constructor taking repository, date, table and code in this order, and the
  // three methods called here. All three are asked of one object, so they also have to agree with
  // each other.
  template <class TLookup>
  static void Check(const TLookupCase& c) {
    TLookup lookup(*Repository, Date(c.DataReferencia), c.Tabela, c.Codigo);
    EXPECT_EQ(lookup.ValidationReturn(), c.Expected);
    // Only vrValido counts as valid: a term that must be sent under its group (vrEnvioConsolidado)
    // is as invalid as one that is not found.
    EXPECT_EQ(lookup.IsValid(), c.Expected == vrValido);
    EXPECT_EQ(lookup.ValidationMessage(), c.Message);
  }

  // Usable only between SetUpTestSuite and TearDownTestSuite; no test may keep these pointers or
  // delete them.
  static inline SQLite::Database* Connection = nullptr;
  static inline TTussRepository* Repository = nullptr;
};

// A class of its own, although it adds nothing, because a case list is instantiated per fixture
// name and the two kinds of look-up expect different answers for the same term.
class TussValidationTest : public TussLookupTest,
                           public testing::WithParamInterface<TLookupCase> {};
class Tuss64ValidationTest : public TussLookupTest,
                             public testing::WithParamInterface<TLookupCase> {};

TEST_P(TussValidationTest, AnswersTheLookUp) {
  Check<TTussValidation>(GetParam());
}
TEST_P(Tuss64ValidationTest, AnswersTheLookUp) {
  Check<TTuss64Validation>(GetParam());
}

// The date is the last day on which the term is still valid: 20101023 with 01/06/2020 answers
// vrValido on that day and gives this text from 02/06/2020 on.
std::string Inativado(std::string_view codigo, std::string_view tabela, std::string_view data) {
  return "O termo de código " + std::string(codigo) + " da tabela " + std::string(tabela) +
         " da TUSS foi inativado em " + std::string(data) + ".";
}

// Also the answer for a code that exists under another table only, such as 10101012 asked of table
// 18 in the group look-up.
std::string NaoEncontrado(std::string_view codigo, std::string_view tabela) {
  return "O termo de código " + std::string(codigo) + " da tabela " + std::string(tabela) +
         " da TUSS não foi localizado no componente de representação de conceitos em saúde do "
         "padrão TISS.";
}

// The date is the first valid day, not the day asked for: a look-up of 10101012 on 31/12/2019
// names 01/01/2020.
std::string NaoIniciada(std::string_view codigo, std::string_view tabela, std::string_view data) {
  return "O termo de código " + std::string(codigo) + " da tabela " + std::string(tabela) +
         " da TUSS entrará em vigência somente em " + std::string(data) + ".";
}

// The group is the code to send in place of the term, so 10101012 is answered with 001 while its
// grouped period lasts, the last day included.
std::string Consolidado(std::string_view codigo, std::string_view tabela, std::string_view grupo) {
  return "O termo de código " + std::string(codigo) + " da tabela " + std::string(tabela) +
         " da TUSS deverá ser enviado de forma consolidada, através do código de grupo " +
         std::string(grupo) + " (de acordo com a tabela de domínio nº 64).";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Fixture, TussValidationTest, testing::Values(
    TLookupCase{"StartsOnTheDate", "22", "10101012", "01/01/2020", vrValido, ""},
    TLookupCase{"StartsTheDayAfter", "22", "10101012", "31/12/2019", vrVigenciaNaoIniciada,
                NaoIniciada("10101012", "22", "01/01/2020")},
    TLookupCase{"InactivatedOnTheDate", "22", "20101023", "01/06/2020", vrValido, ""},
    TLookupCase{"InactivatedTheDayBefore", "22", "20101023", "02/06/2020", vrInativado,
                Inativado("20101023", "22", "01/06/2020")},
    TLookupCase{"InactivatedAfterItsStart", "22", "20101023", "01/01/2021", vrInativado,
                Inativado("20101023", "22", "01/06/2020")},
    TLookupCase{"InactivatedThenBroughtBack", "22", "20101015", "01/01/2021", vrValido, ""},
    TLookupCase{"OutOfTheTableUntilInactivated", "22", "30101018", "31/12/2019", vrValido, ""},
    TLookupCase{"OutOfTheTableAfterInactivation", "22", "30101018", "01/01/2020", vrInativado,
                Inativado("30101018", "22", "31/12/2019")},
    TLookupCase{"NotStartedAndInactivatedBefore", "22", "40101010", "01/12/2022", vrInativado,
                Inativado("40101010", "22", "01/06/2022")},
    TLookupCase{"NotStartedAndInactivatedLater", "22", "40101010", "01/06/2022", vrValido, ""},
    TLookupCase{"Absent", "22", "99999999", "01/01/2021", vrNaoEncontrado,
                NaoEncontrado("99999999", "22")},
    TLookupCase{"InactivationOfAnotherTable", "18", "10101012", "01/01/2021", vrValido, ""},
    TLookupCase{"InactivatedInItsTableOnly", "19", "10101012", "01/01/2021", vrInativado,
                Inativado("10101012", "19", "01/01/2019")},
    TLookupCase{"Table20", "20", "90000010", "01/01/2021", vrValido, ""},
    TLookupCase{"Table63", "63", "001", "01/01/2021", vrValido, ""},
    TLookupCase{"Table87", "87", "001", "01/01/2021", vrValido, ""},
    // A code of letters and digits alone is stored; a look-up's other characters are data, no
    // wildcard matching the codes 1010 and 10101012 and no quote ending the statement.
    TLookupCase{"ShortCode", "22", "1010", "01/01/2021", vrValido, ""},
    TLookupCase{"PercentIsData", "22", "1010%", "01/01/2021", vrNaoEncontrado,
                NaoEncontrado("1010%", "22")},
    TLookupCase{"PercentIsNoWildcard", "22", "1010101%", "01/01/2021", vrNaoEncontrado,
                NaoEncontrado("1010101%", "22")},
    TLookupCase{"QuoteIsData", "22", "12'34", "01/01/2021", vrNaoEncontrado,
                NaoEncontrado("12'34", "22")},
    TLookupCase{"QuoteCannotInject", "22", "x' OR '1'='1", "01/01/2021", vrNaoEncontrado,
                NaoEncontrado("x' OR '1'='1", "22")},
    TLookupCase{"CaseSensitive", "22", "ABC1", "01/01/2021", vrNaoEncontrado,
                NaoEncontrado("ABC1", "22")},
    TLookupCase{"NotTrimmed", "22", "10101012 ", "01/01/2021", vrNaoEncontrado,
                NaoEncontrado("10101012 ", "22")}),
    [](const auto& testInfo) { return std::string(testInfo.param.Name); });

// 10101012 is grouped under 001 from 01/01/2020 and sent individually from 01/01/2022.
INSTANTIATE_TEST_SUITE_P(Fixture, Tuss64ValidationTest, testing::Values(
    TLookupCase{"GroupedInTheFirstPeriod", "22", "10101012", "15/06/2021", vrEnvioConsolidado,
                Consolidado("10101012", "22", "001")},
    TLookupCase{"OpenPeriodEndsBeforeTheNext", "22", "10101012", "31/12/2021",
                vrEnvioConsolidado, Consolidado("10101012", "22", "001")},
    TLookupCase{"IndividualInTheLastPeriod", "22", "10101012", "01/01/2022", vrValido, ""},
    TLookupCase{"IndividualLater", "22", "10101012", "15/06/2022", vrValido, ""},
    TLookupCase{"BeforeTheFirstPeriod", "22", "10101012", "31/12/2019", vrVigenciaNaoIniciada,
                NaoIniciada("10101012", "22", "01/01/2020")},
    TLookupCase{"OnlyPeriodEnded", "22", "20101015", "01/01/2021", vrInativado,
                Inativado("20101015", "22", "31/12/2019")},
    TLookupCase{"OnLastDayOfItsPeriod", "22", "20101015", "31/12/2019", vrEnvioConsolidado,
                Consolidado("20101015", "22", "002")},
    TLookupCase{"EndedThenNotYetStarted", "22", "20101023", "01/01/2021",
                vrVigenciaNaoIniciada, NaoIniciada("20101023", "22", "01/01/2023")},
    TLookupCase{"OtherTableOfSameCode", "18", "10101012", "01/01/2021", vrNaoEncontrado,
                NaoEncontrado("10101012", "18")},
    TLookupCase{"AnyTableNumber", "98", "10101012", "01/01/2021", vrNaoEncontrado,
                NaoEncontrado("10101012", "98")}),
    [](const auto& testInfo) { return std::string(testInfo.param.Name); });
// clang-format on

TEST_F(TussLookupTest, TableWithoutEntityFailsOnEveryCallUntilEvaluated) {
  // Built outside any expectation: an unknown table must not fail in the constructor, only when an
  // answer is asked for.
  TTussValidation lookup(*Repository, Date("01/01/2021"), "98", "10101012");
  // The inner handler checks the text and throws again, since EXPECT_THROW sees only the type and
  // would report a swallowed exception as missing.
  EXPECT_THROW(
      {
        try {
          lookup.IsValid();
        } catch (const EValidationException& e) {
          EXPECT_STREQ(e.what(), "Tabela 98 do TISS não possui entidade correspondente.");
          throw;
        }
      },
      EValidationException);
  // The failed call above must leave no stored answer behind, or this one would return instead of
  // throwing again.
  EXPECT_THROW(lookup.ValidationMessage(), EValidationException);
  // Asks for ETissException, so code that handles only that type catches the failure too.
  EXPECT_THROW(lookup.ValidationReturn(), ETissException);
}

TEST_F(TussLookupTest, MunicipalityByCode) {
  // The code has to match whole: the first six digits alone, or the seven followed by a space,
  // find no municipality.
  EXPECT_TRUE(Repository->ExisteCidade("3550308"));
  EXPECT_FALSE(Repository->ExisteCidade("355030"));
  EXPECT_FALSE(Repository->ExisteCidade("3550308 "));
}

// A writable copy of the fixture database, for the tests that change it behind a look-up.
class TussScratchDatabaseTest : public testing::Test {
 protected:
  // The process id and the test name keep folders apart, so tests run in parallel processes do not
  // write to each other's database.
  void SetUp() override {
    Folder = std::filesystem::temp_directory_path() /
             ("tuss-lookup-" + std::to_string(::getpid()) + "-" +
              testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(Folder);
    // Built anew for each test, so rows deleted or tables dropped by one are back for the next.
    BuildTussDatabase(ZEZ_FIXTURES_DIR "/tuss", Folder / "tuss.db");
  }
  // The connections are locals of the test body and are closed before this runs, so no open
  // database is removed.
  void TearDown() override { std::filesystem::remove_all(Folder); }

  std::filesystem::path Folder;
};

// Changes the table around the first question to show when the look-up reads it: a deletion before
// that question must be seen, an insertion after it must not.
TEST_F(TussScratchDatabaseTest, LooksUpOnFirstUseAndOnlyOnce) {
  SQLite::Database writer(Folder / "tuss.db", SQLite::OPEN_READWRITE);
  auto reader = TDatabaseTuss::CreateConnection(Folder / "tuss.db");
  TTussRepository repository(reader);

  TTussValidation lookup(repository, Date("01/01/2021"), "22", "10101012");
  writer.exec("DELETE FROM TB_TUSS_22 WHERE CODIGO = '10101012'");  // before the first call
  EXPECT_EQ(lookup.ValidationReturn(), vrNaoEncontrado);
  // The row is back, with a last date before the day asked for; a new look-up is still expected to
  // find the term valid.
  writer.exec("INSERT INTO TB_TUSS_22 VALUES ('10101012', '2020-01-01', '2020-12-31')");
  // Still the first answer, although the row exists again: return value, flag and message come
  // from one reading.
  EXPECT_FALSE(lookup.IsValid());
  EXPECT_EQ(lookup.ValidationMessage(), NaoEncontrado("10101012", "22"));
  // The same repository now answers vrValido, so the old answer was kept by the look-up object and
  // not by the repository.
  EXPECT_EQ(TTussValidation(repository, Date("01/01/2021"), "22", "10101012").ValidationReturn(),
            vrValido);
}

TEST_F(TussScratchDatabaseTest, DatabaseErrorsPropagate) {
  {
    // The inner block closes the writer before the reader opens the changed file.
    SQLite::Database writer(Folder / "tuss.db", SQLite::OPEN_READWRITE);
    writer.exec("DROP TABLE TB_TUSS_64");
    // Dates are stored as yyyy-mm-dd; the other format must surface as an error and not be
    // compared as if it were a date.
    writer.exec("UPDATE TB_TUSS_22 SET DATA_INICIO_VIGENCIA = '01/01/2020'");
  }
  auto reader = TDatabaseTuss::CreateConnection(Folder / "tuss.db");
  TTussRepository repository(reader);
  TTuss64Validation missingTable(repository, Date("01/01/2021"), "22", "10101012");
  // A missing table must not pass for a term that was not found, which would blame the user's file
  // for a broken database.
  EXPECT_THROW(missingTable.ValidationReturn(), SQLite::Exception);
  TTussValidation badDate(repository, Date("01/01/2021"), "22", "10101012");
  EXPECT_THROW(badDate.ValidationReturn(), SQLite::Exception);
}

}  // namespace
}  // namespace vexa::tiss::validation
