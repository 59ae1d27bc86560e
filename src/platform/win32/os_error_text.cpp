// Error numbers to text on Windows: the system's own message.
#include "platform/win32/os_error_text.h"

#include <windows.h>

#include "platform/win32/scoped_handle.h"
#include "platform/win32/text.h"

namespace velmora::win32 {

std::string describeOsError(OsError code) {
    ScopedLocalMemory<wchar_t*> buffer;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the buffer argument is where the text's address goes.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        code.code(), 0, reinterpret_cast<wchar_t*>(buffer.receive()), 0, nullptr);
    if (length == 0 || !buffer.valid()) return "System error " + std::to_string(code.code()) + ".";
    std::wstring text(buffer.get(), length);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) text.pop_back();
    return narrow(text);
}

}  // namespace velmora::win32
