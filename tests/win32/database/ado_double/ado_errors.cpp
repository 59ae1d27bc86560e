// ADO's own error numbers and texts, raised by the double's objects.
#include "win32/database/ado_double/ado_errors.h"

#include "win32/database/ado_double/dispatch_object.h"

namespace velmora::testing::ado_double::ado_error {

namespace {
// ADO reports its ErrorValueEnum number n as the HRESULT 0x800A0000 + n.
[[noreturn]] void adoRaise(unsigned number, const wchar_t* text, const wchar_t* source) {
    // The sum is done in unsigned because 0x800A0000 does not fit a positive HRESULT: 3265 is
    // 0xCC1, so it gives 0x800A0CC1, the value of kItemNotFound. This goes straight to raise() and
    // not through ConnectionState::providerFailure, so a connection's Errors collection stays as
    // it was.
    raise(static_cast<HRESULT>(0x800A0000u + number), text, source);
}
}  // namespace

void invalidArgument(const wchar_t* source) {
    adoRaise(3001,
             L"Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another.",
             source);
}
void noCurrentRecord(const wchar_t* source) {
    adoRaise(3021,
             L"Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a "
             L"current record.",
             source);
}
void illegalOperation(const wchar_t* source) { adoRaise(3219, L"Operation is not allowed in this context.", source); }
void notUpdatable(const wchar_t* source) {
    adoRaise(3251,
             L"Current Recordset does not support updating. This may be a limitation of the provider, or of the "
             L"selected locktype.",
             source);
}
void itemNotFound(const wchar_t* source) {
    adoRaise(3265, L"Item cannot be found in the collection corresponding to the requested name or ordinal.", source);
}
void objectClosed(const wchar_t* source) {
    adoRaise(3704, L"Operation is not allowed when the object is closed.", source);
}
void objectOpen(const wchar_t* source) { adoRaise(3705, L"Operation is not allowed when the object is open.", source); }
void providerNotFound() {
    adoRaise(3706, L"Provider cannot be found. It may not be properly installed.", L"ADODB.Connection");
}
void invalidConnection(const wchar_t* source) {
    adoRaise(3709,
             L"The connection cannot be used to perform this operation. It is either closed or invalid in this "
             L"context.",
             source);
}

}  // namespace velmora::testing::ado_double::ado_error
