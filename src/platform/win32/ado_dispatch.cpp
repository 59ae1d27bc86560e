// Late-bound automation: VARIANT conversions and IDispatch calls by name.
#include "platform/win32/ado_dispatch.h"

#include <algorithm>
#include <cstdio>

#include "common/error.h"
#include "common/os_error.h"
#include "platform/win32/os_error_text.h"
#include "platform/win32/text.h"

namespace velmora::win32 {

namespace {

// Lets C++ code use automation objects whose members are known only by name at run time. Arguments
// are built as Variants, pass through get, put or call into Dispatch::invoke, and the result comes
// back as a Variant for the caller to convert. Each Variant owns its string or object reference,
// and each Dispatch holds its own reference to the object. A failed HRESULT leaves as an
// AutomationError carrying the code, while a missing object raises a plain Error.
std::string hresultText(HRESULT result) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
    return describeOsError(static_cast<OsError>(result)) + " (" + code + ")";
}

[[noreturn]] void fail(const std::wstring& what, HRESULT result) {
    throw AutomationError(narrow(what) + " failed: " + hresultText(result), result);
}

// Frees the strings of an EXCEPINFO whatever path the caller takes.
struct ExceptionInfo {
    EXCEPINFO info{};
    ~ExceptionInfo() {
        SysFreeString(info.bstrSource);
        SysFreeString(info.bstrDescription);
        SysFreeString(info.bstrHelpFile);
    }
    // A server may postpone filling in the texts, so its callback has to run before the
    // description is read. Trailing line ends and spaces are cut; no description gives an empty
    // string.
    std::string description() {
        if (info.pfnDeferredFillIn) info.pfnDeferredFillIn(&info);
        if (!info.bstrDescription) return {};
        std::wstring text(info.bstrDescription, SysStringLen(info.bstrDescription));
        while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) text.pop_back();
        return narrow(text);
    }
};

// Converts into a new Variant and leaves the source as it was, which is why casting away const is
// harmless here. A value that does not fit the type raises an error.
Variant converted(const VARIANT& value, VARTYPE type) {
    Variant result;
    const HRESULT hr = VariantChangeType(result.get(), const_cast<VARIANT*>(&value), 0, type);
    if (FAILED(hr)) fail(L"VariantChangeType", hr);
    return result;
}

}  // namespace

Variant::~Variant() {
    // Clearing fails only for a malformed VARIANT, which this class never holds.
    VariantClear(&value_);
}

Variant::Variant(const Variant& other) {
    // VariantCopy clears its destination first, so the destination must already be a valid empty
    // VARIANT. The copy gets its own string, or its own reference to an object.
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

Variant Variant::text(const std::string& utf8) {
    const std::wstring wide = widen(utf8);
    Variant result;
    // The explicit length keeps zero characters inside the text. The type is set only after the
    // allocation succeeded, so a throw never leaves a Variant marked as a string without one.
    BSTR string = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    if (!string) throw Error("Not enough memory for a text value");
    V_VT(&result.value_) = VT_BSTR;
    V_BSTR(&result.value_) = string;
    return result;
}

Variant Variant::object(IDispatch* object) {
    Variant result;
    V_VT(&result.value_) = VT_DISPATCH;
    V_DISPATCH(&result.value_) = object;
    if (object) object->AddRef();  // released by VariantClear
    return result;
}

Variant Variant::cell(const db::CellValue& value) {
    if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        // The 32-bit type is used whenever the number fits: 5 goes out as VT_I4, 3000000000 as
        // VT_I8.
        if (*integer >= INT32_MIN && *integer <= INT32_MAX) return Variant::integer(static_cast<std::int32_t>(*integer));
        Variant result;
        V_VT(&result.value_) = VT_I8;
        V_I8(&result.value_) = *integer;
        return result;
    }
    if (const auto* real = std::get_if<double>(&value)) {
        Variant result;
        V_VT(&result.value_) = VT_R8;
        V_R8(&result.value_) = *real;
        return result;
    }
    if (const auto* string = std::get_if<std::string>(&value)) return text(*string);
    // Whatever is neither integer, real nor text goes out as a database null, not as VT_EMPTY,
    // which automation reads as a value not given.
    Variant result;
    V_VT(&result.value_) = VT_NULL;
    return result;
}

// The converted temporary lives until the end of the full expression, so the number is copied out
// before it is cleared.
std::int32_t Variant::toInteger() const { return V_I4(&converted(value_, VT_I4).value()); }

bool Variant::toBool() const { return V_BOOL(&converted(value_, VT_BOOL).value()) != VARIANT_FALSE; }

std::string Variant::toText() const {
    // Null and empty both become "", so a caller that must tell a null from an empty text needs
    // toCell.
    if (V_VT(&value_) == VT_NULL || V_VT(&value_) == VT_EMPTY) return {};
    const Variant string = converted(value_, VT_BSTR);
    const BSTR bstr = V_BSTR(&string.value());
    return narrow(std::wstring(bstr, SysStringLen(bstr)));
}

db::CellValue Variant::toCell() const {
    switch (V_VT(&value_)) {
        case VT_EMPTY:
        case VT_NULL: return std::monostate{};
        // VARIANT_TRUE is -1, so the flag is mapped to 1 or 0 and not passed on as stored.
        case VT_BOOL: return std::int64_t{V_BOOL(&value_) != VARIANT_FALSE ? 1 : 0};
        case VT_I1: case VT_I2: case VT_I4: case VT_INT: case VT_I8:
        case VT_UI1: case VT_UI2: case VT_UI4: case VT_UINT:
            return std::int64_t{V_I8(&converted(value_, VT_I8).value())};
        case VT_R4: case VT_R8: case VT_DATE: case VT_CY: case VT_DECIMAL:
            // Dates become their day count, with the time as the fraction: 1.5 is noon on 31
            // December 1899. Currency and decimal values may lose digits in a double.
            return V_R8(&converted(value_, VT_R8).value());
        case VT_BSTR: return toText();
        default: return std::monostate{};
    }
}

ComPtr<IDispatch> Variant::toObject() const {
    if (V_VT(&value_) != VT_DISPATCH || !V_DISPATCH(&value_)) throw Error("An automation call gave no object");
    ComPtr<IDispatch> result;
    *result.put() = V_DISPATCH(&value_);
    // This Variant still releases its own reference when it is destroyed, so without this one the
    // result could outlive the object.
    result->AddRef();  // the ComPtr's own reference
    return result;
}

Dispatch Dispatch::create(const wchar_t* progId) {
    CLSID clsid;
    HRESULT hr = CLSIDFromProgID(progId, &clsid);
    if (FAILED(hr)) fail(std::wstring(L"Finding ") + progId, hr);
    ComPtr<IDispatch> object;
    // The calling thread must have initialised COM before this. The object may be loaded into this
    // process or run in a separate local server.
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IDispatch, object.putVoid());
    if (FAILED(hr)) fail(std::wstring(L"Creating ") + progId, hr);
    return Dispatch(std::move(object));
}

Dispatch Dispatch::shared() const {
    ComPtr<IDispatch> copy;
    if (object_) {
        *copy.put() = object_.get();
        copy->AddRef();  // the copy's own reference
    }
    // Both Dispatches then drive the same object, so a change made through one is seen through the
    // other. An empty Dispatch gives another empty one.
    return Dispatch(std::move(copy));
}

Variant Dispatch::invoke(const wchar_t* name, WORD flags, std::vector<Variant>& arguments) const {
    if (!object_) throw Error("An automation call went to no object");
    DISPID member = DISPID_UNKNOWN;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    // The name is looked up on every call and the number is not kept, so a misspelt member fails
    // here, before anything has run.
    HRESULT hr = object_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &member);
    if (FAILED(hr)) fail(std::wstring(L"Finding the member ") + name, hr);

    // Automation takes the arguments last to first; the vector keeps owning them.
    std::vector<VARIANT> reversed;
    // These are plain bitwise copies, so (a, b) becomes {b, a} with the strings and objects still
    // shared. They must not be cleared here, and the arguments vector must outlive the Invoke
    // call.
    for (auto it = arguments.rbegin(); it != arguments.rend(); ++it) reversed.push_back(*it->get());
    DISPPARAMS parameters{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    DISPID putMember = DISPID_PROPERTYPUT;
    const bool isPut = flags == DISPATCH_PROPERTYPUT;
    if (isPut) {
        // Automation requires the new value of a property to be passed as a named argument with
        // this special number. A put also returns nothing, hence the null result pointer below.
        parameters.rgdispidNamedArgs = &putMember;
        parameters.cNamedArgs = 1;
    }
    Variant result;
    ExceptionInfo exception;
    UINT badArgument = 0;
    hr = object_->Invoke(member, IID_NULL, LOCALE_USER_DEFAULT, flags, &parameters, isPut ? nullptr : result.get(),
                         &exception.info, &badArgument);
    if (FAILED(hr)) {
        // The object's own description says what went wrong (ADO passes the provider's text).
        const std::string description = hr == DISP_E_EXCEPTION ? exception.description() : std::string();
        // DISP_E_EXCEPTION only says that the object raised something; its scode is the real
        // reason when it holds a failure. Otherwise the HRESULT of the call itself is kept.
        const HRESULT code = hr == DISP_E_EXCEPTION && FAILED(exception.info.scode) ? exception.info.scode : hr;
        // The object's own text is used as it stands; without one, fail builds a message from the
        // member's name and the code.
        if (!description.empty()) throw AutomationError(description, code);
        fail(name, code);
    }
    return result;
}

Variant Dispatch::get(const wchar_t* name, std::vector<Variant> arguments) const {
    return invoke(name, DISPATCH_PROPERTYGET, arguments);
}

Dispatch Dispatch::getObject(const wchar_t* name, std::vector<Variant> arguments) const {
    // Raises an Error when the property holds no object, so the Dispatch returned is never empty.
    return Dispatch(get(name, std::move(arguments)).toObject());
}

void Dispatch::put(const wchar_t* name, Variant value) const {
    std::vector<Variant> arguments;
    // The new value is the sole argument, so a property that also takes an index cannot be set
    // this way.
    arguments.push_back(std::move(value));
    invoke(name, DISPATCH_PROPERTYPUT, arguments);
}

Variant Dispatch::call(const wchar_t* name, std::vector<Variant> arguments) const {
    return invoke(name, DISPATCH_METHOD, arguments);
}

bool isProgIdRegistered(const std::wstring& progId) {
    CLSID clsid;
    // Only the name is looked up and nothing is created, so Dispatch::create can still fail after
    // a true answer.
    return SUCCEEDED(CLSIDFromProgID(progId.c_str(), &clsid));
}

}  // namespace velmora::win32
