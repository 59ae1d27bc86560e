// The kind of column an ADO field describes, from its type, attributes and the provider's
// ISAUTOINCREMENT property where it has one.
#pragma once

#include <cstdint>
#include <optional>

#include "database/database_engine.h"

namespace velmora::win32 {

// `autoIncrement` is the field's ISAUTOINCREMENT property, nullopt where the provider has none.
db::ColumnKind adoColumnKind(std::int32_t type, std::int32_t attributes, std::optional<bool> autoIncrement);

}  // namespace velmora::win32
