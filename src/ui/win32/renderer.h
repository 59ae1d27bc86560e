// The Win32 renderer: shows the toolkit's controls as native windows, keeps them in step with the
// model, turns user actions into handler calls and runs the message loop.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "ui/application.h"
#include "ui/controls.h"
#include "ui/win32/gdi.h"

namespace velmora::win32 {

class Win32Renderer : public ui::ApplicationHost, public ui::ControlObserver {
public:
    explicit Win32Renderer(HINSTANCE instance);
    ~Win32Renderer() override;
    Win32Renderer(const Win32Renderer&) = delete;
    Win32Renderer& operator=(const Win32Renderer&) = delete;

    // Creates the native windows for a form and its controls, hidden; the controls of a page
    // that is not the active one are made when it first becomes active. Throws
    // std::runtime_error with the system's reason when a window cannot be created (e.g. no
    // display).
    void attach(ui::Application& application, ui::Control& form);
    // Destroys the windows and forgets the form and the application, before either goes: a
    // message sent while the windows are torn down must not reach destroyed objects.
    void detach();
    // Shows the main window centred on the screen and paints it.
    void showMainWindow();
    // Runs the message loop until the main window is closed.
    void runMessageLoop();
    HWND mainWindow() const { return main_; }
    bool closed() const { return closed_; }
    // Runs just before the program ends at once (the log's last line).
    std::function<void(int exitCode)> beforeEndingAtOnce;

    // ApplicationHost
    void processMessages() override;
    void closeMainWindow() override;
    [[noreturn]] void endAtOnce(int exitCode) override;

    // ControlObserver
    void controlChanged(ui::Control& control) override;

private:
    static LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK applicationWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void createApplicationWindow(const std::string& title);
    void onCommand(int id, int notification);

    void createChildren(ui::Control& parent, HWND parentWindow);
    HWND createWindowFor(ui::Control& control, HWND parentWindow, int id);
    void sync(ui::Control& control);
    RECT deviceRect(const ui::Control& control) const;
    int scale(int designPixels) const { return MulDiv(designPixels, dpi_, 96); }
    HFONT fontFor(const ui::Font& font);
    bool shownInModel(const ui::Control& control) const;
    void dispatch(MSG& message);
    bool pressesNoButton(const MSG& message) const;
    void showNoDefaultButton();

    // The keyboard focus: after a page change it goes to the page's first control that can take
    // it (or to Next); a focused control that is disabled or hidden hands it on. Settled once
    // the running handler has returned, when the buttons have their final state.
    void requestFocusCheck();
    void settleFocus();
    bool takesFocus(const ui::Control& control) const;
    ui::Control* firstFocusable(ui::Control& parent) const;
    ui::Control* controlOf(HWND window) const;
    void showFocusCues(HWND window);

    HINSTANCE instance_;
    ui::Application* application_ = nullptr;
    ui::Control* form_ = nullptr;
    HWND main_ = nullptr;
    // The application window: hidden from sight (no size), it owns the main window and so gives
    // the task-bar button the application title, as programs of the original toolkit show.
    HWND applicationWindow_ = nullptr;
    int dpi_ = 96;
    bool focusCheckPending_ = false;
    bool pageChanged_ = false;
    const ui::Control* shownPage_ = nullptr;
    HWND focusBeforeDeactivation_ = nullptr;
    bool closed_ = false;
    bool syncing_ = false;
    std::unordered_map<const ui::Control*, HWND> windows_;
    std::unordered_map<int, ui::Control*> byId_;
    // Pages whose controls are made only when the page is first shown: the window appears
    // sooner, and a walk through the wizard makes each page's controls once all the same.
    std::unordered_set<const ui::Control*> deferredPages_;
    std::map<std::tuple<std::string, int, bool>, GdiObject<HFONT>> fonts_;
    GdiObject<HBRUSH> memoBrush_;
};

}  // namespace velmora::win32
