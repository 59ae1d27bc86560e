// ADO's own errors as the double raises them: ADO's number as an HRESULT and ADO's text.
#pragma once

#include <windows.h>

namespace velmora::testing::ado_double::ado_error {

inline constexpr HRESULT kItemNotFound = static_cast<HRESULT>(0x800A0CC1);  // 3265

// `source` is the object's ProgID, as ADO names it in the error.
[[noreturn]] void invalidArgument(const wchar_t* source);    // 3001
[[noreturn]] void noCurrentRecord(const wchar_t* source);    // 3021
[[noreturn]] void illegalOperation(const wchar_t* source);   // 3219
[[noreturn]] void notUpdatable(const wchar_t* source);       // 3251
[[noreturn]] void itemNotFound(const wchar_t* source);       // 3265
[[noreturn]] void objectClosed(const wchar_t* source);       // 3704
[[noreturn]] void objectOpen(const wchar_t* source);         // 3705
[[noreturn]] void providerNotFound();                        // 3706
[[noreturn]] void invalidConnection(const wchar_t* source);  // 3709

}  // namespace velmora::testing::ado_double::ado_error
