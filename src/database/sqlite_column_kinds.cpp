// The mapping from an SQLite column's declared type to a column kind.
#include "database/sqlite_column_kinds.h"

#include <array>
#include <utility>

#include "common/ascii.h"

namespace velmora::db::sqlite {

namespace {

// The type name upper-cased, with runs of spaces made one and the length part cut off.
std::pair<std::string, bool> typeNameAndLength(const std::string& declaredType) {
    std::string name;
    bool hasLength = false;
    for (char c : declaredType) {
        // Everything from the first parenthesis on is dropped, the text after the closing one
        // included. "DECIMAL(10,2)" gives "DECIMAL" with hasLength true, and "INT(11) UNSIGNED"
        // gives plain "INT".
        if (c == '(') {
            hasLength = true;
            break;
        }
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            // White space is kept as one space, and only between words, since an empty name takes
            // none. "  double \t precision" becomes "DOUBLE PRECISION".
            if (!name.empty() && name.back() != ' ') name += ' ';
            continue;
        }
        name += ascii::toUpper(c);
    }
    // A space before the parenthesis is still at the end here: "VARCHAR (20)" stops with "VARCHAR
    // ", which would match no entry. One pop is enough because the loop never adds two spaces in a
    // row.
    if (!name.empty() && name.back() == ' ') name.pop_back();
    return {name, hasLength};
}

struct NamedKind {
    const char* name;
    ColumnKind kind;
};

constexpr std::array kKindsByName{
    NamedKind{"INTEGER", ColumnKind::Integer},   NamedKind{"INT", ColumnKind::Integer},
    NamedKind{"LONG", ColumnKind::Integer},      NamedKind{"INT4", ColumnKind::Integer},
    NamedKind{"INTEGER4", ColumnKind::Integer},  NamedKind{"MEDIUMINT", ColumnKind::Integer},
    NamedKind{"SMALLINT", ColumnKind::SmallInt}, NamedKind{"SHORT", ColumnKind::SmallInt},
    NamedKind{"INT2", ColumnKind::SmallInt},     NamedKind{"INTEGER2", ColumnKind::SmallInt},
    NamedKind{"TINYINT", ColumnKind::Byte},      NamedKind{"BYTE", ColumnKind::Byte},
    NamedKind{"INT1", ColumnKind::Byte},         NamedKind{"INTEGER1", ColumnKind::Byte},
    NamedKind{"BIGINT", ColumnKind::LargeInt},   NamedKind{"INT8", ColumnKind::LargeInt},
    NamedKind{"INTEGER8", ColumnKind::LargeInt}, NamedKind{"BOOLEAN", ColumnKind::Boolean},
    NamedKind{"BOOL", ColumnKind::Boolean},      NamedKind{"BIT", ColumnKind::Boolean},
    NamedKind{"YESNO", ColumnKind::Boolean},     NamedKind{"LOGICAL", ColumnKind::Boolean},
    NamedKind{"VARCHAR", ColumnKind::Text},      NamedKind{"NVARCHAR", ColumnKind::Text},
    NamedKind{"CHAR", ColumnKind::Text},         NamedKind{"NCHAR", ColumnKind::Text},
    NamedKind{"CHARACTER", ColumnKind::Text},    NamedKind{"STRING", ColumnKind::Text},
    NamedKind{"MEMO", ColumnKind::Memo},         NamedKind{"LONGTEXT", ColumnKind::Memo},
    NamedKind{"LONGCHAR", ColumnKind::Memo},     NamedKind{"NOTE", ColumnKind::Memo},
    NamedKind{"NTEXT", ColumnKind::Memo},        NamedKind{"CLOB", ColumnKind::Memo},
    NamedKind{"DATETIME", ColumnKind::DateTime}, NamedKind{"DATE", ColumnKind::DateTime},
    NamedKind{"TIME", ColumnKind::DateTime},     NamedKind{"TIMESTAMP", ColumnKind::DateTime},
    NamedKind{"REAL", ColumnKind::Float},        NamedKind{"FLOAT", ColumnKind::Float},
    NamedKind{"DOUBLE", ColumnKind::Float},      NamedKind{"SINGLE", ColumnKind::Float},
    NamedKind{"NUMERIC", ColumnKind::Float},     NamedKind{"DECIMAL", ColumnKind::Float},
    NamedKind{"CURRENCY", ColumnKind::Currency}, NamedKind{"MONEY", ColumnKind::Currency},
    NamedKind{"BLOB", ColumnKind::Binary},       NamedKind{"BINARY", ColumnKind::Binary},
    NamedKind{"VARBINARY", ColumnKind::Binary},  NamedKind{"LONGBINARY", ColumnKind::Binary},
    NamedKind{"IMAGE", ColumnKind::Binary},      NamedKind{"OLEOBJECT", ColumnKind::Binary},
};

}  // namespace

ColumnKind columnKindOfDeclaredType(const std::string& declaredType, bool rowIdAlias) {
    const auto [name, hasLength] = typeNameAndLength(declaredType);
    // The flag alone is not enough: SQLite makes only a key declared INTEGER an alias of the row
    // id, so an INT key stays an ordinary Integer. This test must come before the table search,
    // which would answer Integer for the same name.
    if (rowIdAlias && name == "INTEGER") return ColumnKind::AutoIncrement;
    // Access spells a sized text column TEXT(n); a bare TEXT is SQLite's usual long text.
    if (name == "TEXT") return hasLength ? ColumnKind::Text : ColumnKind::Memo;
    // The whole name has to match, not a part of it. "BIGINT" finds LargeInt, while "UNSIGNED BIG
    // INT" finds nothing and falls through to Other.
    for (const NamedKind& entry : kKindsByName)
        if (name == entry.name) return entry.kind;
    // A column declared without a type arrives as an empty name, matches no entry and ends here
    // too.
    return ColumnKind::Other;
}

}  // namespace velmora::db::sqlite
