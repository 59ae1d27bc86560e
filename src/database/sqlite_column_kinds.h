// How a column's declared type in an SQLite table maps to the kind a field object binds to.
//
// SQLite stores any value in any column, so the declared type is what tells a field class
// whether a column fits. Names are compared without regard to case; a length in parentheses is
// noted and otherwise ignored:
//   INTEGER PRIMARY KEY (the row id; AUTOINCREMENT recommended, as ids then are never reused)
//                                                        -> AutoIncrement  (TAutoIncField)
//   INTEGER, INT, LONG, INT4, INTEGER4, MEDIUMINT        -> Integer        (TIntegerField)
//   SMALLINT, SHORT, INT2, INTEGER2                      -> SmallInt       (TSmallintField)
//   TINYINT, BYTE, INT1, INTEGER1                        -> Byte
//   BIGINT, INT8, INTEGER8                               -> LargeInt
//   BOOLEAN, BOOL, BIT, YESNO, LOGICAL                   -> Boolean        (TBooleanField)
//   TEXT(n), VARCHAR, NVARCHAR, CHAR, NCHAR, CHARACTER, STRING
//                                                        -> Text           (TWideStringField)
//   TEXT without a length, MEMO, LONGTEXT, LONGCHAR, NOTE, NTEXT, CLOB
//                                                        -> Memo           (TMemoField)
//   DATETIME, DATE, TIME, TIMESTAMP                      -> DateTime       (TDateTimeField)
//   REAL, FLOAT, DOUBLE, SINGLE, NUMERIC, DECIMAL        -> Float
//   CURRENCY, MONEY                                      -> Currency
//   BLOB, BINARY, VARBINARY, LONGBINARY, IMAGE, OLEOBJECT -> Binary
//   anything else, and no declared type                  -> Other (fits no field class)
#pragma once

#include <string>

#include "database/database_engine.h"

namespace velmora::db::sqlite {

// `rowIdAlias`: the column is the table's only primary-key column, declared INTEGER.
ColumnKind columnKindOfDeclaredType(const std::string& declaredType, bool rowIdAlias);

}  // namespace velmora::db::sqlite
