// Late-bound automation: owned VARIANTs and BSTRs, and IDispatch calls by name.
#include "platform/win32/com_dispatch.h"

#include <cstdio>
#include <utility>

#include "common/error.h"
#include "common/os_error.h"
#include "platform/win32/os_error_text.h"
#include "platform/win32/text.h"

namespace velmora::win32 {

namespace {

// Puts the number after the system's text, so DISP_E_EXCEPTION ends in "(0x80020009)". The prefix,
// eight digits and terminating zero take 11 of the 16 characters.
std::string hresultText(HRESULT result) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
    return describeOsError(static_cast<OsError>(result)) + " (" + code + ")";
}

// Never returns, so callers need no return after it. The HRESULT travels in the exception as well
// as in its text.
[[noreturn]] void fail(const std::wstring& what, HRESULT result) {
    throw AutomationError(narrow(what) + " failed: " + hresultText(result), result);
}

// An EXCEPINFO whose strings are owned: the object fills them during Invoke, or the deferred
// fill-in does afterwards; each is handed to its owner as soon as it is there.
class ExceptionInfo {
public:
    // Copying is ruled out because two copies would free the same strings.
    ExceptionInfo() = default;
    ExceptionInfo(const ExceptionInfo&) = delete;
    ExceptionInfo& operator=(const ExceptionInfo&) = delete;
    // Frees the strings even when nobody asked for the description.
    ~ExceptionInfo() { takeStrings(); }

    EXCEPINFO* get() { return &info_; }
    // The object's own error code, or `fallback` when it gave none.
    HRESULT code(HRESULT fallback) const { return FAILED(info_.scode) ? info_.scode : fallback; }

    std::string description() {
        // An object may postpone its texts until this callback runs, so it must come before the
        // strings are taken.
        if (info_.pfnDeferredFillIn) info_.pfnDeferredFillIn(&info_);
        takeStrings();
        const BSTR bstr = description_.get();
        if (!bstr) return {};
        std::wstring text(bstr, SysStringLen(bstr));
        while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) text.pop_back();
        return narrow(text);
    }

private:
    // Moves the strings the object left in the EXCEPINFO into their owners.
    void takeStrings() {
        // The exchange empties each slot, so a later takeStrings, at the latest in the destructor,
        // cannot take the same string twice.
        if (info_.bstrSource) source_.reset(std::exchange(info_.bstrSource, nullptr));
        if (info_.bstrDescription) description_.reset(std::exchange(info_.bstrDescription, nullptr));
        if (info_.bstrHelpFile) helpFile_.reset(std::exchange(info_.bstrHelpFile, nullptr));
    }

    // Zeroed at the start, so an Invoke that leaves it untouched shows no strings, no callback and
    // no error code.
    EXCEPINFO info_{};
    ScopedBstr source_;
    ScopedBstr description_;
    ScopedBstr helpFile_;
};

}  // namespace

// The length is passed explicitly, so zeros inside the text survive. An empty text still gets an
// allocated BSTR, which leaves null to mean a failed allocation.
ScopedBstr allocateBstr(const std::wstring& text) {
    ScopedBstr string(SysAllocStringLen(text.data(), static_cast<UINT>(text.size())));
    if (!string.valid()) throw Error("Not enough memory for a text value");
    return string;
}

Variant::~Variant() {
    // Clearing fails only for a malformed VARIANT, which this class never holds.
    VariantClear(&value_);
}

// VariantCopy clears its target first, so the target must be initialised or a random type tag
// would be acted on. The copy is independent: a text is duplicated and an object gets another
// reference.
Variant::Variant(const Variant& other) {
    VariantInit(&value_);
    const HRESULT hr = VariantCopy(&value_, const_cast<VARIANT*>(&other.value_));
    if (FAILED(hr)) fail(L"VariantCopy", hr);
}

Variant Variant::integer(std::int32_t value) {
    Variant result;
    V_VT(&result.value_) = VT_I4;
    V_I4(&result.value_) = value;
    return result;
}

Variant Variant::integer64(std::int64_t value) {
    Variant result;
    V_VT(&result.value_) = VT_I8;
    V_I8(&result.value_) = value;
    return result;
}

Variant Variant::real(double value) {
    Variant result;
    V_VT(&result.value_) = VT_R8;
    V_R8(&result.value_) = value;
    return result;
}

Variant Variant::text(const std::string& utf8) {
    // The scoped owner holds the BSTR until the VARIANT takes it over, so it has exactly one owner
    // throughout.
    ScopedBstr string = allocateBstr(widen(utf8));
    Variant result;
    V_VT(&result.value_) = VT_BSTR;
    V_BSTR(&result.value_) = string.release();  // cleared with the VARIANT
    return result;
}

// VT_NULL is a database null, distinct from the VT_EMPTY of a default Variant.
Variant Variant::null() {
    Variant result;
    V_VT(&result.value_) = VT_NULL;
    return result;
}

// A null pointer is accepted and gives a VT_DISPATCH holding nothing, which toObject refuses.
Variant Variant::object(IDispatch* object) {
    Variant result;
    V_VT(&result.value_) = VT_DISPATCH;
    V_DISPATCH(&result.value_) = object;
    if (object) object->AddRef();  // released by VariantClear
    return result;
}

// Converts into a new Variant and leaves this one as it is; the text "42" changed to VT_I4 gives
// 42.
Variant Variant::changedTo(VARTYPE type) const {
    Variant result;
    const HRESULT hr = VariantChangeType(result.get(), const_cast<VARIANT*>(&value_), 0, type);
    if (FAILED(hr)) fail(L"VariantChangeType", hr);
    return result;
}

// The converted temporary lives until the end of the statement, long enough for the number to be
// copied out.
std::int32_t Variant::toInteger() const { return V_I4(&changedTo(VT_I4).value()); }

// Automation's true is -1, not 1, so the test is against VARIANT_FALSE.
bool Variant::toBool() const { return V_BOOL(&changedTo(VT_BOOL).value()) != VARIANT_FALSE; }

std::string Variant::toText() const {
    // Tested before converting, because a null cannot be changed to a text.
    if (V_VT(&value_) == VT_NULL || V_VT(&value_) == VT_EMPTY) return {};
    const Variant string = changedTo(VT_BSTR);
    const BSTR bstr = V_BSTR(&string.value());
    return narrow(std::wstring(bstr, SysStringLen(bstr)));
}

// The result holds its own reference, so it stays usable after this Variant is cleared.
ComPtr<IDispatch> Variant::toObject() const {
    if (V_VT(&value_) != VT_DISPATCH || !V_DISPATCH(&value_)) throw Error("An automation call gave no object");
    ComPtr<IDispatch> result;
    *result.put() = V_DISPATCH(&value_);
    result->AddRef();  // the ComPtr's own reference
    return result;
}

// COM must be initialised on the calling thread. The messages tell an unknown ProgID ("Finding")
// from a class that could not be created ("Creating").
Dispatch Dispatch::create(const wchar_t* progId) {
    CLSID clsid;
    HRESULT hr = CLSIDFromProgID(progId, &clsid);
    if (FAILED(hr)) fail(std::wstring(L"Finding ") + progId, hr);
    ComPtr<IDispatch> object;
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IDispatch, object.putVoid());
    if (FAILED(hr)) fail(std::wstring(L"Creating ") + progId, hr);
    return Dispatch(std::move(object));
}

// ComPtr cannot be copied, so the second reference is made by hand. An empty Dispatch gives
// another empty one.
Dispatch Dispatch::shared() const {
    ComPtr<IDispatch> copy;
    if (object_) {
        *copy.put() = object_.get();
        copy->AddRef();  // the copy's own reference
    }
    return Dispatch(std::move(copy));
}

// All calls by name end here. The name is looked up anew each time, and a failure at either step
// becomes an exception.
Variant Dispatch::invoke(const wchar_t* name, WORD flags, std::vector<Variant>& arguments) const {
    if (!object_) throw Error("An automation call went to no object");
    DISPID member = DISPID_UNKNOWN;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    HRESULT hr = object_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &member);
    if (FAILED(hr)) fail(std::wstring(L"Finding the member ") + name, hr);

    // Automation takes the arguments last to first; the vector keeps owning them.
    std::vector<VARIANT> reversed;
    // These are bare copies that share the strings and objects of the arguments, so they must not
    // be cleared here. The arguments (source, connection) are passed as (connection, source).
    for (auto it = arguments.rbegin(); it != arguments.rend(); ++it) reversed.push_back(*it->get());
    DISPPARAMS parameters{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    DISPID putMember = DISPID_PROPERTYPUT;
    const bool isPut = flags == DISPATCH_PROPERTYPUT;
    if (isPut) {
        // A property put must mark its new value with this special named argument, or the object
        // does not recognise it. The pointer refers to a local that has to live until Invoke
        // returns.
        parameters.rgdispidNamedArgs = &putMember;
        parameters.cNamedArgs = 1;
    }
    Variant result;
    ExceptionInfo exception;
    UINT badArgument = 0;
    // A property put has no result, so it passes no place for one.
    hr = object_->Invoke(member, IID_NULL, LOCALE_USER_DEFAULT, flags, &parameters, isPut ? nullptr : result.get(),
                         exception.get(), &badArgument);
    if (FAILED(hr)) {
        // The object's own description says what went wrong (ADO passes the provider's text).
        const std::string description = hr == DISP_E_EXCEPTION ? exception.description() : std::string();
        // Read after description(), whose deferred fill-in may also set the scode.
        const HRESULT code = hr == DISP_E_EXCEPTION ? exception.code(hr) : hr;
        if (!description.empty()) throw AutomationError(description, code);
        fail(name, code);
    }
    return result;
}

Variant Dispatch::get(const wchar_t* name, std::vector<Variant> arguments) const {
    return invoke(name, DISPATCH_PROPERTYGET, arguments);
}

// The object takes its own reference before the temporary Variant releases the one it held.
Dispatch Dispatch::getObject(const wchar_t* name, std::vector<Variant> arguments) const {
    return Dispatch(get(name, std::move(arguments)).toObject());
}

void Dispatch::put(const wchar_t* name, Variant value) const {
    std::vector<Variant> arguments;
    arguments.push_back(std::move(value));
    invoke(name, DISPATCH_PROPERTYPUT, arguments);
}

// A method that returns nothing leaves the result as VT_EMPTY, which the caller may ignore.
Variant Dispatch::call(const wchar_t* name, std::vector<Variant> arguments) const {
    return invoke(name, DISPATCH_METHOD, arguments);
}

// Only looks the name up and creates nothing, so true does not promise that Dispatch::create will
// succeed.
bool isProgIdRegistered(const std::wstring& progId) {
    CLSID clsid;
    return SUCCEEDED(CLSIDFromProgID(progId.c_str(), &clsid));
}

}  // namespace velmora::win32
