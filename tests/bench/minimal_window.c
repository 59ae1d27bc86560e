/* The least a Win32 GUI program does to show a window: register a class, create, show, pump.
 * Built a second time with BENCH_SETUP_SYSTEM_PARTS: then it first takes up what Setup.exe needs
 * from the system before its window (COM for the thread, the version-6 common controls named by
 * the same manifest, the shell's command-line split), and nothing of Setup.exe's own. */
#include <windows.h>
#ifdef BENCH_SETUP_SYSTEM_PARTS
#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>
#define BENCH_TITLE L"Bench Minimal Window With System Parts"
#else
#define BENCH_TITLE L"Bench Minimal Window"
#endif

static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR commandLine, int show) {
    (void)previous;
    (void)commandLine;
#ifdef BENCH_SETUP_SYSTEM_PARTS
    if (FAILED(CoInitializeEx(NULL, COINIT_APARTMENTTHREADED))) return 1;
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    int count = 0;
    LocalFree(CommandLineToArgvW(GetCommandLineW(), &count));
#endif
    WNDCLASSW windowClass = {0};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    windowClass.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    windowClass.lpszClassName = L"BenchMinimalWindow";
    if (!RegisterClassW(&windowClass)) return 1;
    HWND window = CreateWindowExW(0, L"BenchMinimalWindow", BENCH_TITLE, WS_OVERLAPPEDWINDOW,
                                  CW_USEDEFAULT, CW_USEDEFAULT, 400, 300, NULL, NULL, instance, NULL);
    if (!window) return 1;
    ShowWindow(window, show);
    UpdateWindow(window);
    MSG message;
    while (GetMessageW(&message, NULL, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
