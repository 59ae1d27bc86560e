// Late-bound automation: RAII VARIANTs and BSTRs, and calls by name through IDispatch whose
// failures become AutomationError (a velmora::Error) with the object's own description.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/error.h"
#include "platform/win32/com_ptr.h"
#include "platform/win32/scoped_handle.h"

namespace velmora::win32 {

// A failed automation call: the object's text, and the HRESULT it reported (the EXCEPINFO's
// scode when the object raised an exception), so that a caller can tell one documented failure
// (an item missing from a collection) from the others.
class AutomationError : public Error {
public:
    AutomationError(const std::string& text, HRESULT code) : Error(text), code_(code) {}
    HRESULT code() const { return code_; }

private:
    HRESULT code_;
};

// A BSTR allocated with the text (UTF-16 as given); raises when there is no memory for it.
ScopedBstr allocateBstr(const std::wstring& text);

// An owned VARIANT, cleared when it goes out of scope.
class Variant {
public:
    Variant() { VariantInit(&value_); }
    ~Variant();
    Variant(const Variant& other);
    Variant& operator=(const Variant&) = delete;
    Variant(Variant&& other) noexcept : value_(other.value_) { VariantInit(&other.value_); }
    Variant& operator=(Variant&&) = delete;

    static Variant integer(std::int32_t value);
    static Variant integer64(std::int64_t value);
    static Variant real(double value);
    static Variant text(const std::string& utf8);
    static Variant null();
    static Variant object(IDispatch* object);  // takes a reference of its own

    VARIANT* get() { return &value_; }
    const VARIANT& value() const { return value_; }
    VARTYPE type() const { return V_VT(&value_); }

    // The value as another type (VariantChangeType); raises when it cannot be converted.
    Variant changedTo(VARTYPE type) const;
    std::int32_t toInteger() const;  // raises when the value is not a number
    bool toBool() const;
    std::string toText() const;          // null and empty give ""
    ComPtr<IDispatch> toObject() const;  // raises when the value holds no object

private:
    VARIANT value_;
};

// An automation object called by member name.
class Dispatch {
public:
    Dispatch() = default;
    explicit Dispatch(ComPtr<IDispatch> object) : object_(std::move(object)) {}
    // CoCreateInstance of a ProgID, in process or out.
    static Dispatch create(const wchar_t* progId);

    Variant get(const wchar_t* name, std::vector<Variant> arguments = {}) const;
    Dispatch getObject(const wchar_t* name, std::vector<Variant> arguments = {}) const;
    void put(const wchar_t* name, Variant value) const;
    Variant call(const wchar_t* name, std::vector<Variant> arguments = {}) const;
    IDispatch* raw() const { return object_.get(); }
    // Another owner of the same object (its own reference).
    Dispatch shared() const;

private:
    Variant invoke(const wchar_t* name, WORD flags, std::vector<Variant>& arguments) const;

    ComPtr<IDispatch> object_;
};

// Whether a ProgID is registered on this host (CLSIDFromProgID).
bool isProgIdRegistered(const std::wstring& progId);

}  // namespace velmora::win32
