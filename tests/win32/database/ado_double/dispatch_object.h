// The automation plumbing of the ADO double: a COM object behind IDispatch with a hand-written
// name table (no type library, nothing registered), arguments read from DISPPARAMS, and
// failures raised as automation exceptions the way ADO raises them.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <atomic>
#include <cstdint>
#include <span>
#include <string>

namespace velmora::testing::ado_double {

// How a member is called.
enum class Call { Get, Put, Method };

// One name of an object's name table. A member is a property (get, and put when `puttable`)
// or a method, taking from `required` to `accepted` arguments (a get's or a method's; a put
// takes its value alone), as its type library declares them.
struct Member {
    const wchar_t* name;
    DISPID id;
    bool method;
    bool puttable;
    unsigned required = 0;
    unsigned accepted = 0;
};

// A failure to report from Invoke as DISP_E_EXCEPTION with this EXCEPINFO.
struct Raised {
    HRESULT code;
    std::wstring description;
    std::wstring source;
};
[[noreturn]] void raise(HRESULT code, const std::wstring& description, const std::wstring& source);

// The arguments of a call, first to last; an optional argument left out reads as null.
class Arguments {
public:
    explicit Arguments(const DISPPARAMS& parameters);
    std::size_t size() const { return count_; }
    // Null when the argument is absent (not passed, or passed as "missing").
    const VARIANT* at(std::size_t index) const;
    const VARIANT& value() const { return *at(0); }  // a put's value
    // The argument converted, or ADO's "arguments are of the wrong type" error.
    std::int32_t integer(std::size_t index, std::int32_t absent) const;
    std::wstring text(std::size_t index) const;

private:
    const DISPPARAMS& parameters_;
    std::size_t count_;
};

class DispatchObject : public IDispatch {
public:
    explicit DispatchObject(std::span<const Member> members) : members_(members) {}
    virtual ~DispatchObject() = default;
    DispatchObject(const DispatchObject&) = delete;
    DispatchObject& operator=(const DispatchObject&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                                     EXCEPINFO* exception, UINT* badArgument) override;

protected:
    // Runs a member; writes a get's or a method's result into `result` (already VT_EMPTY).
    // Failures are raised with raise().
    virtual void invoke(DISPID id, Call call, const Arguments& arguments, VARIANT& result) = 0;
    // Another interface this object answers to (the double's own identity checks).
    virtual void* privateInterface(REFIID) { return nullptr; }

private:
    const Member* find(DISPID id) const;

    std::span<const Member> members_;
    std::atomic<ULONG> references_{1};
};

// Result helpers: a VARIANT set to a value (the VARIANT must be empty).
void setInteger(VARIANT& result, std::int32_t value);
void setBool(VARIANT& result, bool value);
void setText(VARIANT& result, const std::wstring& value);
void setObject(VARIANT& result, DispatchObject* object);  // takes over the caller's reference

}  // namespace velmora::testing::ado_double
