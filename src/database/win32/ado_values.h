// The database's cell values as automation VARIANTs, and back: how the ADO engine writes a
// field's Value and reads it.
#pragma once

#include "database/database_engine.h"
#include "platform/win32/com_dispatch.h"

namespace velmora::win32 {

// Integers as 32-bit where they fit (ADO's fields take VT_I4), else 64-bit; null as VT_NULL.
Variant variantFromCell(const db::CellValue& value);

// Null and empty give null; numbers, dates, currency and booleans give numbers; text gives
// text; anything else (arrays of bytes) gives null, as no field object here reads it.
db::CellValue cellFromVariant(const Variant& variant);

}  // namespace velmora::win32
