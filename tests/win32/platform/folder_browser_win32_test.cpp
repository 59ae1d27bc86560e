// The shell's folder browser under Wine, driven from a second thread as a user would: caption,
// buttons, the path of a folder, of a file and of a virtual item, Cancel, and reopening on the
// item last confirmed. Needs a display (run under Xvfb with VELMORA_KEEP_DISPLAY=1 in a prefix
// of its own); skipped without one.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "platform/win32/folder_browser.h"
#include "platform/win32/scoped_handle.h"

namespace velmora {
namespace {

constexpr const wchar_t* kTitle = L"Velmora Installation Path";

bool displayAvailable() {
    wchar_t display[256];
    return GetEnvironmentVariableW(L"DISPLAY", display, 256) > 0;
}

struct DialogFacts {
    std::wstring caption;
    int buttons = 0;
};

BOOL CALLBACK countButton(HWND child, LPARAM data) {
    wchar_t className[32] = {};
    GetClassNameW(child, className, 32);
    if (IsWindowVisible(child) && lstrcmpiW(className, L"Button") == 0) ++reinterpret_cast<DialogFacts*>(data)->buttons;
    return TRUE;
}

// Waits for the browser's window on another thread, notes its caption and buttons, lets `act`
// work on it and then presses `button` (IDOK or IDCANCEL).
class DialogDriver {
public:
    DialogDriver(std::function<void(HWND)> act, int button)
        : thread_([this, act = std::move(act), button] {
              HWND dialog = nullptr;
              for (int i = 0; i < 200 && !dialog; ++i) {
                  dialog = FindWindowW(L"#32770", nullptr);
                  if (!dialog) Sleep(50);
              }
              if (!dialog) return;
              // Ready once it shows with the caption that its opening callback sets.
              wchar_t caption[256] = {};
              for (int i = 0; i < 200; ++i) {
                  GetWindowTextW(dialog, caption, 256);
                  if (IsWindowVisible(dialog) && std::wstring(caption) == kTitle) break;
                  Sleep(50);
              }
              Sleep(300);
              facts.caption = caption;
              EnumChildWindows(dialog, countButton, reinterpret_cast<LPARAM>(&facts));
              act(dialog);
              Sleep(200);
              SendMessageW(GetDlgItem(dialog, button), BM_CLICK, 0, 0);
          }) {}
    ~DialogDriver() { thread_.join(); }
    DialogFacts facts;

private:
    std::thread thread_;
};

void selectPath(HWND dialog, const wchar_t* path) {
    SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(path));
}

TEST(FolderBrowser, ReturnsThePathOfTheChosenItemAndReopensOnTheLastConfirmed) {
    if (!displayAvailable()) GTEST_SKIP() << "no display: run under Xvfb with VELMORA_KEEP_DISPLAY=1";
    win32::FolderBrowser browser;

    {
        DialogDriver driver([](HWND dialog) { selectPath(dialog, L"C:\\windows\\system32"); }, IDOK);
        EXPECT_EQ(browser.browse(nullptr, "Velmora Installation Path"),
                  std::optional<std::string>("C:\\windows\\system32"));
        EXPECT_EQ(driver.facts.caption, kTitle);
        EXPECT_EQ(driver.facts.buttons, 2) << "OK and Cancel only: no button to make a folder";
    }
    {
        DialogDriver driver([](HWND) {}, IDOK);  // OK at once: the item confirmed last time
        EXPECT_EQ(browser.browse(nullptr, "Velmora Installation Path"),
                  std::optional<std::string>("C:\\windows\\system32"));
    }
    {
        DialogDriver driver([](HWND dialog) { selectPath(dialog, L"C:\\windows\\win.ini"); }, IDOK);
        EXPECT_EQ(browser.browse(nullptr, "Velmora Installation Path"),
                  std::optional<std::string>("C:\\windows\\win.ini"))
            << "files are listed beside folders";
    }
    {
        DialogDriver driver(
            [](HWND dialog) {
                win32::ScopedItemIdList computer;
                if (SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, computer.receive())))
                    SendMessageW(dialog, BFFM_SETSELECTIONW, FALSE, reinterpret_cast<LPARAM>(computer.get()));
            },
            IDOK);
        EXPECT_EQ(browser.browse(nullptr, "Velmora Installation Path"), std::optional<std::string>(""))
            << "the computer itself has no file-system path";
    }
    {
        DialogDriver driver([](HWND dialog) { selectPath(dialog, L"C:\\windows"); }, IDCANCEL);
        EXPECT_EQ(browser.browse(nullptr, "Velmora Installation Path"), std::nullopt);
    }
}

}  // namespace
}  // namespace velmora
