// The text of a failed ADO call, completed with the provider's own errors from the
// connection's Errors collection (ADO raises one text; a provider may leave more there).
#pragma once

#include "common/error.h"
#include "platform/win32/com_dispatch.h"

namespace velmora::win32 {

// The raised text, followed by every other description the connection's Errors collection
// holds. When the collection cannot be read, the raised text alone.
std::string withProviderErrors(const Dispatch& connection, const Error& raised);

}  // namespace velmora::win32
