// The Win32 renderer with a display (run under Xvfb by ui.renderer_gui): the task-bar button's
// window, the keyboard focus across page changes and disabled controls, the keys that press
// buttons, and the windows' end before the model's.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/win32/text.h"
#include "ui/application.h"
#include "ui/controls.h"
#include "ui/win32/renderer.h"

namespace velmora::win32 {
namespace {

bool displayAvailable() {
    wchar_t display[256];
    return GetEnvironmentVariableW(L"DISPLAY", display, 256) > 0;
}

class NoDialogs : public Dialogs {
public:
    DialogAnswer show(DialogKind, const std::string&, const std::string&) override { return DialogAnswer::Closed; }
    std::optional<std::string> browseForFolder(const std::string&) override { return std::nullopt; }
};

// A small wizard: a page with text only, a page with an edit box, a check box and a read-only
// memo, and a button bar whose Back button is hidden.
struct SmallWizard : ui::Control {
    SmallWizard() : ui::Control(ui::ControlKind::Form, "form", nullptr, {0, 0, 300, 200}) {
        setCaption("Small Wizard");
        pages.addPage(textPage);
        pages.addPage(inputPage);
        pages.setActivePage(textPage);
        notes.setReadOnly(true);
        back.hide();
    }
    ui::PageControl pages{"pages", this, {0, 0, 300, 160}};
    ui::Page textPage{"textPage", &pages, 0};
    ui::Label text{"text", &textPage, {8, 8, 200, 13}, "Only words here"};
    ui::Page inputPage{"inputPage", &pages, 1};
    ui::Label nameLabel{"nameLabel", &inputPage, {8, 8, 200, 13}, "Name"};
    ui::Edit name{"name", &inputPage, {8, 24, 200, 21}};
    ui::CheckBox agree{"agree", &inputPage, {8, 56, 200, 17}, "Agree", false};
    ui::Edit notes{"notes", &inputPage, {8, 80, 200, 60}, "Terms", ui::ControlKind::Memo};
    ui::Panel bar{"bar", this, {0, 160, 300, 40}};
    ui::Button back{"back", &bar, {60, 8, 75, 25}, "< Back"};
    ui::Button next{"next", &bar, {140, 8, 75, 25}, "Next >"};
    ui::Button cancel{"cancel", &bar, {220, 8, 75, 25}, "Cancel"};
};

std::wstring textOf(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

class RendererWithDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        if (!displayAvailable()) GTEST_SKIP() << "no display: run under Xvfb with VELMORA_KEEP_DISPLAY=1";
        application.setTitle("Small Wizard Application");
        renderer.attach(application, form);
        renderer.showMainWindow();
        SetForegroundWindow(renderer.mainWindow());
        settle();
    }
    // Lets the posted focus check and the activation run.
    void settle() {
        for (int i = 0; i < 20; ++i) {
            renderer.processMessages();
            Sleep(10);
        }
    }
    // The window showing a control, found by its text (or, for the edit box, its class).
    struct TextSearch {
        const wchar_t* text;
        HWND found;
    };
    // A named callback: on i686 a window enumeration callback is stdcall, which a lambda is not.
    static BOOL CALLBACK matchText(HWND window, LPARAM data) {
        auto* search = reinterpret_cast<TextSearch*>(data);
        if (textOf(window) != search->text) return TRUE;
        search->found = window;
        return FALSE;
    }
    HWND windowWithText(const wchar_t* text) {
        TextSearch search{text, nullptr};
        EnumChildWindows(renderer.mainWindow(), matchText, reinterpret_cast<LPARAM>(&search));
        return search.found;
    }
    HWND editWindow() { return FindWindowExW(GetParent(windowWithText(L"Agree")), nullptr, L"Edit", nullptr); }

    // A key pressed and released on the keyboard, with Shift held for `shifted`: through the
    // system's input queue to the focused window, as a user's key arrives.
    void press(WORD key, bool shifted = false) {
        const auto keyInput = [](WORD vk, bool up) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = vk;
            input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
            input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
            return input;
        };
        std::vector<INPUT> inputs;
        if (shifted) inputs.push_back(keyInput(VK_SHIFT, false));
        inputs.push_back(keyInput(key, false));
        inputs.push_back(keyInput(key, true));
        if (shifted) inputs.push_back(keyInput(VK_SHIFT, true));
        ASSERT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)), inputs.size())
            << "error " << GetLastError();
        settle();
    }

    NoDialogs dialogs;
    Win32Renderer renderer{GetModuleHandleW(nullptr)};
    ui::Application application{dialogs, renderer};
    SmallWizard form;
};

// Windows gives a task-bar button to a shown top-level window that no other window owns: the
// application window, captioned with the application title; the main window is owned by it.
TEST_F(RendererWithDisplay, TheTaskBarButtonCarriesTheApplicationTitle) {
    HWND owner = GetWindow(renderer.mainWindow(), GW_OWNER);
    ASSERT_NE(owner, nullptr) << "the main window would have a task-bar button of its own";
    EXPECT_EQ(textOf(owner), L"Small Wizard Application");
    EXPECT_TRUE(IsWindowVisible(owner));
    EXPECT_EQ(GetWindow(owner, GW_OWNER), nullptr);
    EXPECT_EQ(GetWindowLongPtrW(owner, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
    EXPECT_EQ(GetWindowLongPtrW(renderer.mainWindow(), GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
    RECT rect{};
    GetWindowRect(owner, &rect);
    EXPECT_EQ(rect.right - rect.left, 0) << "the application window is never seen";
    EXPECT_EQ(textOf(renderer.mainWindow()), L"Small Wizard");
}

TEST_F(RendererWithDisplay, EachPageChangePutsTheFocusOnThePagesFirstControlOrNext) {
    EXPECT_EQ(GetFocus(), windowWithText(L"Next >")) << "a page without input controls: Next";
    form.pages.setActivePage(form.inputPage);
    settle();
    EXPECT_EQ(GetFocus(), editWindow()) << "the page's first control that takes the focus";
    form.pages.setActivePage(form.textPage);
    settle();
    EXPECT_EQ(GetFocus(), windowWithText(L"Next >"));
}

TEST_F(RendererWithDisplay, AFocusedControlThatIsDisabledOrHiddenHandsTheFocusOn) {
    ASSERT_EQ(GetFocus(), windowWithText(L"Next >"));
    form.next.setEnabled(false);  // as the licence page does to Next
    settle();
    EXPECT_EQ(GetFocus(), windowWithText(L"Cancel"));
    form.next.setEnabled(true);
    SetFocus(windowWithText(L"Next >"));
    form.next.hide();
    settle();
    EXPECT_EQ(GetFocus(), windowWithText(L"Cancel"));
}

// No button is a default or cancel button: Enter and Escape press nothing, whether the renderer
// put the focus on a button, Tab or Shift+Tab took it there, or it is in an edit box or the memo
// (whose Escape would otherwise close its page); no button is drawn as the default. Space presses
// the focused button.
TEST_F(RendererWithDisplay, EnterAndEscapePressNoButtonWhateverHasTheFocus) {
    int nextClicks = 0;
    int cancelClicks = 0;
    form.next.onClick = [&] { ++nextClicks; };
    form.cancel.onClick = [&] { ++cancelClicks; };
    const HWND next = windowWithText(L"Next >");
    const HWND cancel = windowWithText(L"Cancel");
    const auto pressEnterAndEscape = [&](const char* focus) {
        press(VK_RETURN);
        press(VK_ESCAPE);
        EXPECT_EQ(nextClicks, 0) << focus;
        EXPECT_EQ(cancelClicks, 0) << focus;
        for (HWND button : {next, cancel})
            EXPECT_NE(GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON) << focus;
    };
    ASSERT_EQ(GetFocus(), next);
    pressEnterAndEscape("Next, focused by the renderer");
    press(VK_TAB);
    ASSERT_EQ(GetFocus(), cancel);
    pressEnterAndEscape("Cancel, reached with Tab");
    press(VK_TAB, true);
    ASSERT_EQ(GetFocus(), next);
    pressEnterAndEscape("Next, reached with Shift+Tab");

    form.pages.setActivePage(form.inputPage);
    settle();
    ASSERT_EQ(GetFocus(), editWindow());
    pressEnterAndEscape("the edit box");
    const HWND memo = windowWithText(L"Terms");
    SetFocus(memo);
    pressEnterAndEscape("the memo");
    EXPECT_TRUE(IsWindow(memo) && IsWindowVisible(GetParent(memo))) << "Escape in the memo closed its page";

    SetFocus(cancel);
    press(VK_SPACE);
    EXPECT_EQ(cancelClicks, 1) << "Space presses the focused button";
    EXPECT_EQ(nextClicks, 0);
}

TEST_F(RendererWithDisplay, TheWindowsGoBeforeTheModel) {
    HWND main = renderer.mainWindow();
    HWND owner = GetWindow(main, GW_OWNER);
    renderer.detach();
    EXPECT_FALSE(IsWindow(main));
    EXPECT_FALSE(IsWindow(owner));
    // The model no longer reaches any window.
    form.next.setCaption("Finish");
    form.pages.setActivePage(form.inputPage);
    EXPECT_EQ(renderer.mainWindow(), nullptr);
}

}  // namespace
}  // namespace velmora::win32
