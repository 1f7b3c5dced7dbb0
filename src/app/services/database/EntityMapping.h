#pragma once

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

// The mapping of the per-user database: an entity is a plain struct plus a table of its fields,
// from which its table, its columns, its schema and its insert follow. Table and column names
// come only from these declarations, values only through bound parameters.
namespace zelvano {

// How a value is stored; every column is NOT NULL, the first field of an entity is its key.
enum class TColumnKind { Text, Integer, Boolean };

// The name rule of the mapping: drop the leading letter (the "T" of a class, the "F" of a
// field), put "_" before every capital that follows a lower-case letter, write it in capitals:
// "FVersaoTISS" -> "VERSAO_TISS", "TValidacaoInfo" -> "VALIDACAO_INFO".
std::string MappedName(std::string_view name);

struct TColumnDeclaration {
  std::string Name;
  TColumnKind Kind;
};

// One entity's table as the schema manager sees it.
struct TTableDeclaration {
  std::string Name;
  std::vector<TColumnDeclaration> Columns;  // the key first
};

// The stored text of an enumeration value; each enumeration of an entity provides one.
template <class TEnum>
std::string_view StoredText(TEnum value);
// The value of a stored text; std::invalid_argument for a text of no value.
template <class TEnum>
TEnum FromStoredText(std::string_view text);

template <class TEntity, class... TEnums>
struct TFieldDeclaration {
  using TMember = std::variant<std::string TEntity::*, std::int64_t TEntity::*, bool TEntity::*,
                               TEnums TEntity::*...>;
  std::string_view Field;
  TMember Member;
};

template <class TEntity, class TField>
TTableDeclaration TableOf(std::string_view className, std::span<const TField> fields) {
  TTableDeclaration table{MappedName(className), {}};
  for (const TField& field : fields) {
    const TColumnKind kind = std::visit(
        [](auto member) {
          using TValue = std::remove_reference_t<decltype(std::declval<TEntity&>().*member)>;
          if constexpr (std::is_same_v<TValue, std::int64_t>) return TColumnKind::Integer;
          if constexpr (std::is_same_v<TValue, bool>) return TColumnKind::Boolean;
          return TColumnKind::Text;
        },
        field.Member);
    table.Columns.push_back({MappedName(field.Field), kind});
  }
  return table;
}

// "INSERT INTO T (A, B) VALUES (?, ?)" over the declared columns.
std::string InsertStatementText(const TTableDeclaration& table);

// "SELECT A, B FROM T" over the declared columns.
std::string SelectStatementText(const TTableDeclaration& table);

// Fills an entity from the current row of a query made with SelectStatementText; raises
// std::invalid_argument for an enumeration text of no value.
template <class TEntity, class TField>
void ReadEntity(const SQLite::Statement& row, std::span<const TField> fields, TEntity& entity) {
  int index = 0;
  for (const TField& field : fields) {
    std::visit(
        [&](auto member) {
          auto& value = entity.*member;
          using TValue = std::remove_cvref_t<decltype(value)>;
          const SQLite::Column column = row.getColumn(index);
          if constexpr (std::is_same_v<TValue, std::string>) {
            value = column.getString();
          } else if constexpr (std::is_same_v<TValue, std::int64_t>) {
            value = column.getInt64();
          } else if constexpr (std::is_same_v<TValue, bool>) {
            value = column.getInt() != 0;
          } else {
            value = FromStoredText<TValue>(column.getString());
          }
        },
        field.Member);
    ++index;
  }
}

// Inserts one entity; SQLite::Exception on failure (a duplicate key included).
template <class TEntity, class TField>
void InsertEntity(SQLite::Database& connection, const TTableDeclaration& table,
                  std::span<const TField> fields, const TEntity& entity) {
  SQLite::Statement insert(connection, InsertStatementText(table));
  int index = 1;
  for (const TField& field : fields) {
    std::visit(
        [&](auto member) {
          const auto& value = entity.*member;
          using TValue = std::remove_cvref_t<decltype(value)>;
          if constexpr (std::is_same_v<TValue, std::string>) {
            insert.bind(index, value);
          } else if constexpr (std::is_same_v<TValue, std::int64_t>) {
            insert.bind(index, static_cast<std::int64_t>(value));
          } else if constexpr (std::is_same_v<TValue, bool>) {
            insert.bind(index, static_cast<std::int32_t>(value ? 1 : 0));
          } else {
            insert.bind(index, std::string(StoredText(value)));
          }
        },
        field.Member);
    ++index;
  }
  insert.exec();
}

}  // namespace zelvano
