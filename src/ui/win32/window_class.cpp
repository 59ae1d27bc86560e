// Registering the window classes the program makes its own windows of.
#include "ui/win32/window_class.h"

namespace velmora::win32 {

// Fills a window class from the caller's few settings and registers it with Windows; when the name
// is already registered for this module, the call still succeeds, but the earlier class stays in
// force with its own procedure, cursor and brush.
bool registerWindowClass(HINSTANCE instance, const WindowClass& windowClass) {
    WNDCLASSEXW registration{};
    registration.cbSize = sizeof registration;
    registration.lpfnWndProc = windowClass.procedure;
    registration.hInstance = instance;
    registration.hIcon = windowClass.icon;
    registration.hCursor = windowClass.cursor;
    registration.hbrBackground = windowClass.background;
    registration.lpszClassName = windowClass.name;
    return RegisterClassExW(&registration) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

WindowClass dialogFaceClass(const wchar_t* name, WNDPROC procedure) {
    // The cursor and the brush are shared system objects, so nobody has to free them.
    return {.name = name,
            .procedure = procedure,
            .cursor = LoadCursorW(nullptr, IDC_ARROW),
            .background = GetSysColorBrush(COLOR_BTNFACE)};
}

}  // namespace velmora::win32
