// ADO calls whose failure is reported with the provider's own errors from the connection's
// Errors collection (ADO raises one text; a provider may leave more there).
#pragma once

#include <functional>

#include "platform/win32/com_dispatch.h"

namespace velmora::win32 {

// Runs `operation` (ADO calls on the connection or its recordsets). When it raises, raises
// instead an Error of the raised text followed by every other description the connection's
// Errors collection holds. ADO leaves that collection as it was after calls that succeed, so it
// is cleared first: what it holds after a failure is that failure's. Where it cannot be cleared
// or read, the raised text alone.
void runWithProviderErrors(const Dispatch& connection, const std::function<void()>& operation);

}  // namespace velmora::win32
