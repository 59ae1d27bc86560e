// Registering the window classes the program makes its own windows of.
#pragma once

#include <windows.h>

namespace velmora::win32 {

// What sets one of the program's window classes apart; the rest of the class stays as the
// system sets it by default.
struct WindowClass {
    const wchar_t* name = nullptr;
    WNDPROC procedure = nullptr;
    HICON icon = nullptr;         // none: the system's default icon
    HCURSOR cursor = nullptr;     // none: the window sets the cursor itself, or never shows one
    HBRUSH background = nullptr;  // none: the window erases nothing
};

// Registers the class for the module `instance`. A class registered earlier in the process (a
// second window of the kind, a second test) counts as registered. false with GetLastError set
// when it cannot be registered.
bool registerWindowClass(HINSTANCE instance, const WindowClass& windowClass);

// The look of a dialog's face: the arrow cursor and the button face's colour behind.
WindowClass dialogFaceClass(const wchar_t* name, WNDPROC procedure);

}  // namespace velmora::win32
