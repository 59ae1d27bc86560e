// RAII holders for the GDI and window objects the renderer creates.
#pragma once

#include <windows.h>

#include "platform/win32/scoped_handle.h"

namespace velmora::win32 {

namespace handle_traits {

// A GDI object (font, brush, bitmap) of the type Object.
template <typename Object>
struct Gdi {
    using Handle = Object;
    static Handle invalid() { return nullptr; }
    static bool isValid(Handle handle) { return handle != nullptr; }
    // DeleteObject leaves no error number: it fails only for a handle that is no GDI object or
    // one still selected into a device context.
    static OsError close(Handle handle) { return DeleteObject(handle) ? os_error::kSuccess : os_error::kInvalidHandle; }
};

// The screen's device context from GetDC(nullptr). ReleaseDC takes the window a context came
// from; the screen's comes from none, so the context alone is enough to give it back.
struct ScreenDc {
    using Handle = HDC;
    static Handle invalid() { return nullptr; }
    static bool isValid(Handle handle) { return handle != nullptr; }
    // ReleaseDC leaves no error number either: it fails only for a context not from GetDC.
    static OsError close(Handle handle) {
        return ReleaseDC(nullptr, handle) ? os_error::kSuccess : os_error::kInvalidHandle;
    }
};

}  // namespace handle_traits

// Owns a GDI object and deletes it on destruction.
template <typename Object>
using GdiObject = ScopedHandle<handle_traits::Gdi<Object>>;

// Owns the screen's device context and releases it on destruction.
using ScopedScreenDc = ScopedHandle<handle_traits::ScreenDc>;

// Selects an object into a device context for the lifetime of the holder.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~SelectedObject() { SelectObject(dc_, previous_); }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// BeginPaint/EndPaint.
class PaintScope {
public:
    explicit PaintScope(HWND window) : window_(window) { dc_ = BeginPaint(window, &paint_); }
    ~PaintScope() { EndPaint(window_, &paint_); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    HDC dc() const { return dc_; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

}  // namespace velmora::win32
