// ADO field descriptions to column kinds.
#include "database/win32/ado_column_kinds.h"

#include "database/win32/ado_constants.h"

namespace velmora::win32 {

namespace {

// Without ISAUTOINCREMENT only the attributes can tell. What they say: adFldRowID is a
// persistent row identifier that cannot be written; otherwise a column the provider reports as
// neither writable (no adFldUpdatable, no adFldUnknownUpdatable) nor accepting null
// (no adFldIsNullable) is one whose every value the database supplies, which for a 32-bit
// integer in a table is its counter. adFldKeyColumn and adFldFixed say nothing about who
// assigns the value (a key the program writes has them too), so they are not used; neither is
// the absence of adFldIsNullable alone, which any required integer column shares.
bool autoIncrementByAttributes(std::int32_t attributes) {
    if (attributes & ado::kFldRowID) return true;
    const bool writable = attributes & (ado::kFldUpdatable | ado::kFldUnknownUpdatable);
    const bool nullable = attributes & ado::kFldIsNullable;
    return !writable && !nullable;
}

}  // namespace

db::ColumnKind adoColumnKind(std::int32_t type, std::int32_t attributes, std::optional<bool> autoIncrement) {
    const bool longData = attributes & ado::kFldLong;
    switch (type) {
        case ado::kInteger:
            return autoIncrement.value_or(autoIncrementByAttributes(attributes)) ? db::ColumnKind::AutoIncrement
                                                                                 : db::ColumnKind::Integer;
        case ado::kSmallInt: return db::ColumnKind::SmallInt;
        case ado::kTinyInt:
        case ado::kUnsignedTinyInt: return db::ColumnKind::Byte;
        case ado::kBigInt: return db::ColumnKind::LargeInt;
        case ado::kBoolean: return db::ColumnKind::Boolean;
        // Some providers describe a memo as variable-length text marked long.
        case ado::kChar:
        case ado::kWChar:
        case ado::kVarChar:
        case ado::kVarWChar: return longData ? db::ColumnKind::Memo : db::ColumnKind::Text;
        case ado::kLongVarChar:
        case ado::kLongVarWChar: return db::ColumnKind::Memo;
        case ado::kDate:
        case ado::kDBDate:
        case ado::kDBTime:
        case ado::kDBTimeStamp: return db::ColumnKind::DateTime;
        case ado::kSingle:
        case ado::kDouble:
        case ado::kDecimal:
        case ado::kNumeric: return db::ColumnKind::Float;
        case ado::kCurrency: return db::ColumnKind::Currency;
        case ado::kBinary:
        case ado::kVarBinary:
        case ado::kLongVarBinary: return db::ColumnKind::Binary;
        default: return db::ColumnKind::Other;
    }
}

}  // namespace velmora::win32
