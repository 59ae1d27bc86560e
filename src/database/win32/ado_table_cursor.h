// A table cursor over an open ADO Recordset.
#pragma once

#include <memory>

#include "database/database_engine.h"
#include "platform/win32/com_dispatch.h"

namespace velmora::win32 {

// `recordset` is open on the table; `connection` is its connection, whose Errors collection
// completes the text of a failure.
std::unique_ptr<db::TableCursor> makeAdoTableCursor(Dispatch recordset, Dispatch connection);

}  // namespace velmora::win32
