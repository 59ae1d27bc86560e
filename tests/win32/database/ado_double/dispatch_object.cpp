// The ADO double's IDispatch: name lookup, argument reading and exceptions.
#include "win32/database/ado_double/dispatch_object.h"

#include <new>

namespace velmora::testing::ado_double {

namespace {

// ADO's own error for an argument of the wrong type or range (adErrInvalidArgument).
constexpr HRESULT kInvalidArgument = static_cast<HRESULT>(0x800A0BB9);

// Takes the length from the string, so embedded null characters survive. A failed allocation
// becomes bad_alloc, which Invoke turns into E_OUTOFMEMORY.
BSTR allocate(const std::wstring& text) {
    BSTR string = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    if (!string) throw std::bad_alloc();
    return string;
}

}  // namespace

// The exception must not cross the COM boundary: DispatchObject::Invoke catches it and fills the
// caller's EXCEPINFO, so call this only from code that runs under Invoke.
void raise(HRESULT code, const std::wstring& description, const std::wstring& source) {
    throw Raised{code, description, source};
}

// Keeps a reference to the caller's DISPPARAMS, so an Arguments object is valid only during the
// call it was made for.
Arguments::Arguments(const DISPPARAMS& parameters) : parameters_(parameters), count_(parameters.cArgs) {}

const VARIANT* Arguments::at(std::size_t index) const {
    // With three arguments, index 0 reads rgvarg[2] and index 2 reads rgvarg[0].
    if (index >= count_) return nullptr;
    // Automation passes the arguments last to first.
    const VARIANT* value = &parameters_.rgvarg[count_ - 1 - index];
    // Script callers may pass a variable by reference. One level is followed before the "missing"
    // test, so a referenced "missing" value counts as absent too.
    if (V_VT(value) == (VT_BYREF | VT_VARIANT)) value = V_VARIANTREF(value);
    if (V_VT(value) == VT_ERROR && V_ERROR(value) == DISP_E_PARAMNOTFOUND) return nullptr;
    return value;
}

// Converts as automation does, so the text "12" reads as 12, while a null or a word raises the
// error. The result goes to a separate VARIANT, which leaves the caller's argument unchanged; a
// VT_I4 owns nothing, so it needs no clearing.
std::int32_t Arguments::integer(std::size_t index, std::int32_t absent) const {
    const VARIANT* value = at(index);
    if (!value) return absent;
    VARIANT converted;
    VariantInit(&converted);
    if (FAILED(VariantChangeType(&converted, const_cast<VARIANT*>(value), 0, VT_I4)))
        raise(kInvalidArgument,
              L"Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another.",
              L"ADODB");
    return V_I4(&converted);
}

// Stricter than integer(): nothing is converted, and an absent argument is an error, so callers
// test at() first when the text is optional.
std::wstring Arguments::text(std::size_t index) const {
    const VARIANT* value = at(index);
    if (!value || V_VT(value) != VT_BSTR)
        raise(kInvalidArgument,
              L"Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another.",
              L"ADODB");
    return std::wstring(V_BSTR(value), SysStringLen(V_BSTR(value)));
}

HRESULT STDMETHODCALLTYPE DispatchObject::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    // Both ids give the same pointer, as COM requires of an object's identity.
    if (iid == IID_IUnknown || iid == IID_IDispatch) {
        *object = static_cast<IDispatch*>(this);
    } else if (void* own = privateInterface(iid)) {
        *object = own;
    } else {
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE DispatchObject::Release() {
    // The count is kept in a local because the object may be gone when it is returned.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

// No type information: callers bind by name through GetIDsOfNames, as late binding does.
HRESULT STDMETHODCALLTYPE DispatchObject::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE DispatchObject::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info) *info = nullptr;
    return DISP_E_BADINDEX;
}

HRESULT STDMETHODCALLTYPE DispatchObject::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    if (iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    if (!names || !ids || count == 0) return E_INVALIDARG;
    HRESULT result = S_OK;
    // Each id is set first, so the caller gets DISPID_UNKNOWN for the names that are not resolved.
    for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    // Member names compare without regard to case, as automation names do. Named arguments
    // (names after the first) are not part of this double.
    for (const Member& member : members_) {
        if (CompareStringOrdinal(names[0], -1, member.name, -1, TRUE) == CSTR_EQUAL) {
            ids[0] = member.id;
            break;
        }
    }
    // With more than one name the call fails even when the first was found; its id is filled in
    // all the same.
    if (ids[0] == DISPID_UNKNOWN || count > 1) result = DISP_E_UNKNOWNNAME;
    return result;
}

const Member* DispatchObject::find(DISPID id) const {
    for (const Member& member : members_)
        if (member.id == id) return &member;
    return nullptr;
}

HRESULT STDMETHODCALLTYPE DispatchObject::Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* parameters,
                                                 VARIANT* result, EXCEPINFO* exception, UINT* badArgument) {
    if (iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    if (!parameters) return E_INVALIDARG;
    const Member* member = find(id);
    if (!member) return DISP_E_MEMBERNOTFOUND;
    if (badArgument) *badArgument = 0;

    Call call;
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        if (member->method || !member->puttable) return DISP_E_MEMBERNOTFOUND;
        // A put passes its value as the one named argument DISPID_PROPERTYPUT.
        if (parameters->cArgs != 1 || parameters->cNamedArgs != 1 ||
            parameters->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)
            return DISP_E_BADPARAMCOUNT;
        call = Call::Put;
    } else if (parameters->cNamedArgs != 0) {
        return DISP_E_NONAMEDARGS;
    } else if (member->method && (flags & DISPATCH_METHOD)) {
        call = Call::Method;
    } else if (!member->method && (flags & DISPATCH_PROPERTYGET)) {
        call = Call::Get;
    } else {
        return DISP_E_MEMBERNOTFOUND;
    }
    // An optional argument left out still counts when it is passed as "missing"; more than the
    // member declares, or fewer than it requires, never reach it.
    if (call != Call::Put && (parameters->cArgs < member->required || parameters->cArgs > member->accepted))
        return DISP_E_BADPARAMCOUNT;

    VARIANT value;
    VariantInit(&value);
    try {
        invoke(id, call, Arguments(*parameters), value);
    } catch (const Raised& raised) {
        VariantClear(&value);
        if (exception) {
            *exception = EXCEPINFO{};
            exception->bstrSource = SysAllocString(raised.source.c_str());
            exception->bstrDescription = SysAllocString(raised.description.c_str());
            exception->scode = raised.code;
        }
        return DISP_E_EXCEPTION;
    } catch (const std::bad_alloc&) {
        VariantClear(&value);
        return E_OUTOFMEMORY;
    }
    if (result) {
        *result = value;  // the caller owns it now
    } else {
        VariantClear(&value);
    }
    return S_OK;
}

void setInteger(VARIANT& result, std::int32_t value) {
    V_VT(&result) = VT_I4;
    V_I4(&result) = value;
}

void setBool(VARIANT& result, bool value) {
    V_VT(&result) = VT_BOOL;
    // Automation's true is -1, not 1, so the C++ value cannot be stored directly.
    V_BOOL(&result) = value ? VARIANT_TRUE : VARIANT_FALSE;
}

void setText(VARIANT& result, const std::wstring& value) {
    // Allocated before the type is set: if it throws, the VARIANT is still empty and Invoke can
    // clear it without freeing a pointer that was never set.
    V_BSTR(&result) = allocate(value);
    V_VT(&result) = VT_BSTR;
}

void setObject(VARIANT& result, DispatchObject* object) {
    // No AddRef, because a new object starts with a count of 1 and that reference passes to the
    // VARIANT.
    V_VT(&result) = VT_DISPATCH;
    V_DISPATCH(&result) = object;
}

}  // namespace velmora::testing::ado_double
