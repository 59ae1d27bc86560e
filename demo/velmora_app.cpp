// The sample product's main program: opens vl_data.mdb in its own folder and shows the default
// therapist's name (the first therapist in the table's order), in the window and its caption.
#include <windows.h>

#include <sqlite3.h>

#include <string>

namespace {

// Converts in two calls: the first, without a buffer, returns the length in UTF-16 units, and the
// second fills a string of that size. The source length is passed explicitly, so no terminator is
// counted or written.
std::wstring widen(const std::string& text) {
    // MultiByteToWideChar treats a source length of 0 as an error, so an empty text is answered
    // here.
    if (text.empty()) return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

std::string narrow(const std::wstring& text) {
    if (text.empty()) return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                           nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), length, nullptr, nullptr);
    return utf8;
}

// Cuts the running program's path before its last backslash, so C:\App\Velmora.exe gives C:\App.
// The caller must supply the backslash that joins a file name to it.
std::wstring ownFolder() {
    wchar_t path[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)));
    std::wstring full(path, length);
    return full.substr(0, full.find_last_of(L'\\'));
}

// The first therapist's name, or a sentence saying why there is none.
std::wstring defaultTherapist(std::wstring& problem) {
    const std::string database = narrow(ownFolder() + L"\\vl_data.mdb");
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        problem = L"Cannot open the practice database: " + widen(db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return {};
    }
    sqlite3_stmt* query = nullptr;
    std::wstring name;
    if (sqlite3_prepare_v2(db, "SELECT Therapist_Name FROM Therapists ORDER BY rowid LIMIT 1", -1, &query, nullptr) !=
        SQLITE_OK) {
        problem = L"The practice database has no therapists table: " + widen(sqlite3_errmsg(db));
    } else if (sqlite3_step(query) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(query, 0);
        name = text ? widen(reinterpret_cast<const char*>(text)) : L"";
    } else {
        problem = L"No therapist has been configured.";
    }
    sqlite3_finalize(query);
    sqlite3_close(db);
    return name;
}

// The line that WM_PAINT draws. wWinMain sets it before creating the window, so the first paint
// already finds it.
std::wstring g_line;

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            RECT rect;
            GetClientRect(window, &rect);
            rect.left += 24;
            rect.top += 24;
            DrawTextW(dc, g_line.c_str(), -1, &rect, DT_LEFT | DT_TOP | DT_NOPREFIX);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_DESTROY: PostQuitMessage(0); return 0;
        default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    std::wstring problem;
    const std::wstring name = defaultTherapist(problem);
    g_line = problem.empty() ? L"Default therapist: " + name : problem;
    const std::wstring caption = problem.empty() ? L"Velmora 2006 - " + name : L"Velmora 2006";

    WNDCLASSEXW windowClass{sizeof windowClass};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    windowClass.lpszClassName = L"VelmoraSampleProduct";
    if (!RegisterClassExW(&windowClass)) return 1;
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, caption.c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                  CW_USEDEFAULT, 480, 200, nullptr, nullptr, instance, nullptr);
    if (!window) return 1;
    ShowWindow(window, show);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
