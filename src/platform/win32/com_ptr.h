// A small owning COM interface pointer: releases its reference when it goes out of scope.
#pragma once

#include <objbase.h>

#include <utility>

namespace velmora::win32 {

template <typename Interface>
class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr() { reset(); }

    ComPtr(ComPtr&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
    ComPtr& operator=(ComPtr&& other) noexcept {
        if (this != &other) {
            reset();
            pointer_ = std::exchange(other.pointer_, nullptr);
        }
        return *this;
    }
    // One owner per reference: copies would need AddRef bookkeeping that no caller wants.
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;

    Interface* get() const { return pointer_; }
    Interface* operator->() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }

    // Releases what it holds and returns the slot for a call that hands out a new reference
    // (CoCreateInstance, QueryInterface).
    Interface** put() {
        reset();
        return &pointer_;
    }
    void** putVoid() { return reinterpret_cast<void**>(put()); }

    void reset() {
        if (pointer_) std::exchange(pointer_, nullptr)->Release();
    }

    // QueryInterface for another interface of the same object; an empty pointer and the
    // HRESULT when the object does not offer it.
    template <typename Other>
    HRESULT queryInterface(ComPtr<Other>& result) const {
        if (!pointer_) return E_POINTER;
        return pointer_->QueryInterface(__uuidof(Other), result.putVoid());
    }

private:
    Interface* pointer_ = nullptr;
};

}  // namespace velmora::win32
