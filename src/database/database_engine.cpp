// Names of the column kinds, for messages.
#include "database/database_engine.h"

namespace velmora::db {

// Maps a column kind to a fixed text for messages; the literals have static storage, so a caller
// may keep the pointer without owning it.
const char* columnKindName(ColumnKind kind) {
    switch (kind) {
        case ColumnKind::AutoIncrement: return "AutoInc";
        case ColumnKind::Integer: return "Integer";
        case ColumnKind::SmallInt: return "SmallInt";
        case ColumnKind::Byte: return "Byte";
        case ColumnKind::LargeInt: return "LargeInt";
        case ColumnKind::Boolean: return "Boolean";
        case ColumnKind::Text: return "WideString";
        case ColumnKind::Memo: return "WideMemo";
        case ColumnKind::DateTime: return "DateTime";
        case ColumnKind::Float: return "Float";
        case ColumnKind::Currency: return "Currency";
        case ColumnKind::Binary: return "Blob";
        case ColumnKind::Other: return "Unknown";
    }
    // Reached just for a value outside the enumerators, such as a cast integer, so the result is
    // never null.
    return "Unknown";
}

}  // namespace velmora::db
