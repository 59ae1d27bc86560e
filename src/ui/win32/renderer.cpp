// The Win32 renderer.
#include "ui/win32/renderer.h"

#include <commctrl.h>

#include <stdexcept>
#include <string>

#include "common/os_error.h"
#include "platform/win32/os_error_text.h"
#include "platform/win32/text.h"
#include "ui/win32/custom_controls.h"
#include "ui/win32/window_class.h"

namespace velmora::win32 {

namespace {

constexpr const wchar_t* kMainWindowClass = L"VelmoraSetupMain";
constexpr const wchar_t* kApplicationWindowClass = L"VelmoraSetupApplication";
constexpr UINT kSettleFocusMessage = WM_APP + 1;
constexpr int kFirstControlId =
    100;  // IDOK and IDCANCEL name no control: the dialog manager's Enter and Escape reach none

// The main window: a single fixed border and a caption, without system menu or min/max/close
// boxes.
constexpr DWORD kMainWindowStyle = WS_CAPTION | WS_CLIPCHILDREN;

std::runtime_error windowError(const char* what) {
    const DWORD code = GetLastError();
    return std::runtime_error(std::string(what) + ": " + describeOsError(code) + " (" + std::to_string(code) + ")");
}

// The program's icon: the module's icon resource 1.
HICON programIcon(HINSTANCE instance) { return LoadIconW(instance, MAKEINTRESOURCEW(1)); }

struct NativeClass {
    const wchar_t* className;
    DWORD style;
    DWORD exStyle;
};

NativeClass nativeClassOf(const ui::Control& control) {
    constexpr DWORD child = WS_CHILD | WS_CLIPSIBLINGS;
    switch (control.kind()) {
        case ui::ControlKind::Panel:
        case ui::ControlKind::PageControl:
        case ui::ControlKind::Page: return {kContainerClass, child | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT};
        case ui::ControlKind::Picture: return {kBannerClass, child, 0};
        case ui::ControlKind::Label: return {L"STATIC", child | SS_LEFT | SS_NOPREFIX, 0};
        case ui::ControlKind::Button: return {L"BUTTON", child | WS_TABSTOP | BS_PUSHBUTTON, 0};
        case ui::ControlKind::CheckBox: return {L"BUTTON", child | WS_TABSTOP | BS_CHECKBOX, 0};
        case ui::ControlKind::RadioButton: return {L"BUTTON", child | WS_TABSTOP | BS_RADIOBUTTON, 0};
        case ui::ControlKind::Edit: return {L"EDIT", child | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
        case ui::ControlKind::Memo:
            return {L"EDIT", child | WS_TABSTOP | ES_MULTILINE | ES_READONLY | WS_VSCROLL | ES_AUTOVSCROLL, 0};
        case ui::ControlKind::ProgressBar: return {PROGRESS_CLASSW, child, 0};
        case ui::ControlKind::Meter: return {kMeterClass, child, 0};
        case ui::ControlKind::Form: break;
    }
    return {L"STATIC", child, 0};
}

}  // namespace

Win32Renderer::Win32Renderer(HINSTANCE instance) : instance_(instance) {
    if (const ScopedScreenDc screen(GetDC(nullptr)); screen.valid()) dpi_ = GetDeviceCaps(screen.get(), LOGPIXELSY);
    if (dpi_ <= 0) dpi_ = 96;
    memoBrush_ = GdiObject<HBRUSH>(CreateSolidBrush(GetSysColor(COLOR_WINDOW)));
}

Win32Renderer::~Win32Renderer() { detach(); }

void Win32Renderer::detach() {
    // The model no longer hears of the windows, and the windows no longer reach the model.
    for (auto& [control, window] : windows_) const_cast<ui::Control*>(control)->setObserver(nullptr);
    application_ = nullptr;
    form_ = nullptr;
    if (main_) DestroyWindow(main_);
    main_ = nullptr;
    if (applicationWindow_) DestroyWindow(applicationWindow_);
    applicationWindow_ = nullptr;
    windows_.clear();
    byId_.clear();
    deferredPages_.clear();
}

void Win32Renderer::createApplicationWindow(const std::string& title) {
    const WindowClass applicationClass{
        .name = kApplicationWindowClass, .procedure = applicationWindowProc, .icon = programIcon(instance_)};
    if (!registerWindowClass(instance_, applicationClass))
        throw windowError("Cannot register the application window class");
    // No size, at the screen's centre: visible to the task bar, never seen on the screen.
    applicationWindow_ = CreateWindowExW(0, kApplicationWindowClass, widen(title).c_str(), WS_POPUP | WS_CAPTION,
                                         GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
                                         nullptr, nullptr, instance_, this);
    if (!applicationWindow_) throw windowError("Cannot create the application window");
}

void Win32Renderer::attach(ui::Application& application, ui::Control& form) {
    application_ = &application;
    form_ = &form;
    if (!registerCustomControlClasses(instance_)) throw windowError("Cannot register window classes");

    WindowClass mainClass = dialogFaceClass(kMainWindowClass, mainWindowProc);
    mainClass.icon = programIcon(instance_);
    if (!registerWindowClass(instance_, mainClass)) throw windowError("Cannot register the main window class");

    // The client area is the form's size in design pixels, scaled to the system DPI; the window
    // is centred on the work area.
    RECT frame{0, 0, scale(form.bounds().width), scale(form.bounds().height)};
    AdjustWindowRectEx(&frame, kMainWindowStyle, FALSE, WS_EX_CONTROLPARENT);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int left = work.left + (work.right - work.left - width) / 2;
    const int top = work.top + (work.bottom - work.top - height) / 2;

    createApplicationWindow(application.title());
    main_ = CreateWindowExW(WS_EX_CONTROLPARENT, kMainWindowClass, widen(form.caption()).c_str(), kMainWindowStyle,
                            left, top, width, height, applicationWindow_, nullptr, instance_, this);
    if (!main_) throw windowError("Cannot create the main window");
    windows_[&form] = main_;
    form.setObserver(this);
    createChildren(form, main_);
    showFocusCues(main_);
}

// Focus rectangles show from the start, not only once the keyboard has been used: a keyboard
// user must see where the focus is after every page change.
void Win32Renderer::showFocusCues(HWND window) {
    SendMessageW(window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
}

void Win32Renderer::createChildren(ui::Control& parent, HWND parentWindow) {
    for (ui::Control* child : parent.children()) {
        const int id = kFirstControlId + static_cast<int>(byId_.size());
        HWND window = createWindowFor(*child, parentWindow, id);
        windows_[child] = window;
        byId_[id] = child;
        child->setObserver(this);
        if (child->kind() == ui::ControlKind::Page && !shownInModel(*child)) deferredPages_.insert(child);
        else createChildren(*child, window);
        sync(*child);
    }
}

HWND Win32Renderer::createWindowFor(ui::Control& control, HWND parentWindow, int id) {
    const NativeClass native = nativeClassOf(control);
    const RECT rect = deviceRect(control);
    HWND window = CreateWindowExW(native.exStyle, native.className, L"", native.style, rect.left, rect.top,
                                  rect.right - rect.left, rect.bottom - rect.top, parentWindow,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
    if (!window) throw windowError(("Cannot create the control " + control.name()).c_str());
    if (control.kind() == ui::ControlKind::Panel && static_cast<ui::Panel&>(control).raisedBevel())
        SetWindowLongPtrW(window, GWLP_USERDATA, kContainerRaisedBevel);
    return window;
}

RECT Win32Renderer::deviceRect(const ui::Control& control) const {
    ui::Bounds bounds = control.bounds();
    // Pages fill their page control.
    if (control.kind() == ui::ControlKind::Page && control.parent())
        bounds = {0, 0, control.parent()->bounds().width, control.parent()->bounds().height};
    return {scale(bounds.left), scale(bounds.top), scale(bounds.left + bounds.width),
            scale(bounds.top + bounds.height)};
}

HFONT Win32Renderer::fontFor(const ui::Font& font) {
    auto key = std::make_tuple(font.face, font.height, font.bold);
    auto found = fonts_.find(key);
    if (found != fonts_.end()) return found->second.get();
    HFONT handle = CreateFontW(-scale(font.height), 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                               DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                               DEFAULT_PITCH | FF_DONTCARE, widen(font.face).c_str());
    return fonts_.emplace(key, GdiObject<HFONT>(handle)).first->second.get();
}

bool Win32Renderer::shownInModel(const ui::Control& control) const {
    if (!control.visible()) return false;
    if (control.kind() == ui::ControlKind::Page && control.parent())
        return static_cast<const ui::PageControl*>(control.parent())->activePage() == &control;
    return true;
}

// Brings one native window in line with its control. Only what differs is written, so that a
// change made by the user (typing) does not echo back.
void Win32Renderer::sync(ui::Control& control) {
    auto found = windows_.find(&control);
    if (found == windows_.end()) return;
    HWND window = found->second;
    const bool wasSyncing = syncing_;
    syncing_ = true;

    if (control.kind() != ui::ControlKind::Form) {
        // Each write is a round trip to the window system (under Wine, to its server): a window
        // just made in place with nothing to change gets none.
        const RECT rect = deviceRect(control);
        RECT placed{};
        GetWindowRect(window, &placed);
        MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&placed), 2);
        if (!EqualRect(&placed, &rect))
            SetWindowPos(window, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        const HFONT font = fontFor(control.font());
        if (reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)) != font)
            SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    const std::wstring caption = widen(control.caption());
    std::wstring current(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    current.resize(static_cast<std::size_t>(GetWindowTextW(window, current.data(), static_cast<int>(current.size()))));
    if (current != caption) SetWindowTextW(window, caption.c_str());

    switch (control.kind()) {
        case ui::ControlKind::CheckBox:
        case ui::ControlKind::RadioButton:
            SendMessageW(window, BM_SETCHECK,
                         static_cast<ui::CheckableButton&>(control).checked() ? BST_CHECKED : BST_UNCHECKED, 0);
            break;
        case ui::ControlKind::Edit:
        case ui::ControlKind::Memo: {
            auto& edit = static_cast<ui::Edit&>(control);
            SendMessageW(window, EM_SETREADONLY, edit.readOnly(), 0);
            SendMessageW(window, EM_LIMITTEXT, static_cast<WPARAM>(edit.maxLength()), 0);
            break;
        }
        case ui::ControlKind::ProgressBar: {
            auto& bar = static_cast<ui::ProgressBar&>(control);
            SendMessageW(window, PBM_SETRANGE32, static_cast<WPARAM>(bar.min()), bar.max());
            SendMessageW(window, PBM_SETPOS, static_cast<WPARAM>(bar.position()), 0);
            break;
        }
        case ui::ControlKind::Meter:
            setMeterBlocks(window, static_cast<ui::Meter&>(control).blocks());
            UpdateWindow(window);  // the meter repaints at once on every change
            break;
        case ui::ControlKind::PageControl: {
            auto& pages = static_cast<ui::PageControl&>(control);
            for (ui::Page* page : pages.pages()) sync(*page);
            if (pages.activePage() != shownPage_) {
                shownPage_ = pages.activePage();
                pageChanged_ = true;
                requestFocusCheck();
            }
            break;
        }
        default: break;
    }
    if (control.kind() != ui::ControlKind::Form) {
        const bool shown = shownInModel(control);
        if (shown && deferredPages_.erase(&control)) {
            createChildren(control, window);
            showFocusCues(window);
        }
        // A control that loses the focus by being disabled or hidden hands it on.
        if (window == GetFocus() && (!control.enabled() || !shown)) requestFocusCheck();
        if ((IsWindowEnabled(window) != FALSE) != control.enabled()) EnableWindow(window, control.enabled());
        if (((GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0) != shown)
            ShowWindow(window, shown ? SW_SHOWNA : SW_HIDE);
    }
    syncing_ = wasSyncing;
}

void Win32Renderer::controlChanged(ui::Control& control) { sync(control); }

void Win32Renderer::showMainWindow() {
    ShowWindow(applicationWindow_, SW_SHOWNA);
    ShowWindow(main_, SW_SHOW);
    UpdateWindow(main_);
    pageChanged_ = true;
    requestFocusCheck();
}

void Win32Renderer::requestFocusCheck() {
    if (focusCheckPending_ || !main_) return;
    focusCheckPending_ = PostMessageW(main_, kSettleFocusMessage, 0, 0) != FALSE;
}

ui::Control* Win32Renderer::controlOf(HWND window) const {
    if (!window) return nullptr;
    auto found = byId_.find(GetDlgCtrlID(window));
    if (found == byId_.end()) return nullptr;
    auto own = windows_.find(found->second);
    return own != windows_.end() && own->second == window ? found->second : nullptr;
}

// A control a user can put the focus on: an input kind, enabled and shown along its whole chain
// (a page counts as shown only while it is the active one).
bool Win32Renderer::takesFocus(const ui::Control& control) const {
    switch (control.kind()) {
        case ui::ControlKind::Button:
        case ui::ControlKind::CheckBox:
        case ui::ControlKind::RadioButton:
        case ui::ControlKind::Edit:
        case ui::ControlKind::Memo: break;
        default: return false;
    }
    for (const ui::Control* link = &control; link; link = link->parent())
        if (!link->enabled() || !shownInModel(*link)) return false;
    return windows_.count(&control) != 0;
}

// The first control in the visual order (the order the controls were made in, which is also the
// Tab order) that takes the focus: the page's own controls come before the button bar.
ui::Control* Win32Renderer::firstFocusable(ui::Control& parent) const {
    for (ui::Control* child : parent.children()) {
        if (takesFocus(*child)) return child;
        if (!shownInModel(*child)) continue;
        if (ui::Control* inner = firstFocusable(*child)) return inner;
    }
    return nullptr;
}

void Win32Renderer::settleFocus() {
    if (!main_ || !form_) return;
    const ui::Control* focused = controlOf(GetFocus());
    if (!pageChanged_ && focused && takesFocus(*focused)) return;
    pageChanged_ = false;
    if (ui::Control* first = firstFocusable(*form_)) SetFocus(windows_.at(first));
}

// No button is a default or cancel button, so Enter and Escape press nothing, whatever has the
// focus. The dialog manager would press the focused button on Enter once Tab had made it the
// default, and a multi-line edit closes its parent on Escape (the licence memo, its page): these
// keys reach neither. Space still presses the focused button, which handles that key itself.
bool Win32Renderer::pressesNoButton(const MSG& message) const {
    const bool key = message.message == WM_KEYDOWN || message.message == WM_KEYUP;
    const bool character = message.message == WM_CHAR;
    const bool enterOrEscape = key ? message.wParam == VK_RETURN || message.wParam == VK_ESCAPE ||
                                         message.wParam == VK_EXECUTE
                                   : character && (message.wParam == L'\r' || message.wParam == 0x1B);
    return enterOrEscape && (message.hwnd == main_ || IsChild(main_, message.hwnd));
}

// The dialog manager gives the button that Tab or an arrow key reached the default look; with no
// default button here, that look would promise what Enter does not do.
void Win32Renderer::showNoDefaultButton() {
    for (const auto& [control, window] : windows_)
        if (control->kind() == ui::ControlKind::Button &&
            (GetWindowLongPtrW(window, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            SendMessageW(window, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
}

void Win32Renderer::dispatch(MSG& message) {
    if (pressesNoButton(message)) return;
    if (!IsDialogMessageW(main_, &message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    } else if (message.message == WM_KEYDOWN) {
        showNoDefaultButton();
    }
}

void Win32Renderer::runMessageLoop() {
    MSG message;
    while (!closed_) {
        const BOOL result = GetMessageW(&message, nullptr, 0, 0);
        if (result == 0 || result == -1) break;
        dispatch(message);
    }
    DestroyWindow(main_);
    main_ = nullptr;
}

void Win32Renderer::processMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        dispatch(message);
    }
}

void Win32Renderer::closeMainWindow() {
    // Only asks the loop to end: the running handler finishes first.
    closed_ = true;
    PostMessageW(main_, WM_NULL, 0, 0);
}

// The process ends here rather than by unwinding: the call may come from a handler that a window
// procedure runs, and C++ exceptions must not cross the system's frames.
void Win32Renderer::endAtOnce(int exitCode) {
    if (beforeEndingAtOnce) beforeEndingAtOnce(exitCode);
    ExitProcess(static_cast<UINT>(exitCode));
}

LRESULT CALLBACK Win32Renderer::mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<Win32Renderer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self) return self->handleMessage(window, message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

// The application window hands the activation it gets (a click on the task-bar button) to the
// window the user last worked in: the main window, or a message box over it.
LRESULT CALLBACK Win32Renderer::applicationWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE) {
                HWND popup = GetLastActivePopup(window);
                if (popup && popup != window && IsWindowEnabled(popup)) SetActiveWindow(popup);
            }
            return 0;
        case WM_CLOSE: return 0;  // Cancel or Finish is the way out
        default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

LRESULT Win32Renderer::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kSettleFocusMessage:
            focusCheckPending_ = false;
            settleFocus();
            return 0;
        case WM_ACTIVATE:
            // A plain window would take the focus itself on activation (after a message box, say)
            // and leave the keyboard with nothing to work on: the control keeps it, as in a dialog.
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                focusBeforeDeactivation_ = focus && IsChild(main_, focus) ? focus : nullptr;
            } else if (!HIWORD(wParam)) {
                const ui::Control* control = controlOf(focusBeforeDeactivation_);
                if (control && takesFocus(*control)) SetFocus(focusBeforeDeactivation_);
                else requestFocusCheck();
            }
            return 0;
        case WM_SETFOCUS: requestFocusCheck(); return 0;
        case WM_NEXTDLGCTL:
            // What the dialog manager does for a dialog: the licence memo (a multi-line edit)
            // asks for it on Tab and Shift+Tab.
            if (LOWORD(lParam)) {
                SetFocus(reinterpret_cast<HWND>(wParam));
            } else if (HWND next = GetNextDlgTabItem(main_, GetFocus(), wParam != 0)) {
                SetFocus(next);
            }
            return 0;
        case WM_COMMAND: onCommand(LOWORD(wParam), HIWORD(wParam)); return 0;
        case WM_CTLCOLORSTATIC: {
            // The read-only licence memo keeps a window-coloured page, as a document does.
            auto found = byId_.find(GetDlgCtrlID(reinterpret_cast<HWND>(lParam)));
            if (found != byId_.end() && found->second->kind() == ui::ControlKind::Memo) {
                SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
                return reinterpret_cast<LRESULT>(memoBrush_.get());
            }
            return DefWindowProcW(window, message, wParam, lParam);
        }
        case WM_CLOSE:
            // The window has no close box: Cancel/Finish is the way out, and Alt+F4 must not end
            // the program in the middle of an install run.
            return 0;
        default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

void Win32Renderer::onCommand(int id, int notification) {
    auto found = byId_.find(id);
    if (found == byId_.end() || !application_) return;
    ui::Control& control = *found->second;
    switch (control.kind()) {
        case ui::ControlKind::Button:
            if (notification == BN_CLICKED)
                application_->runHandler([&] { static_cast<ui::Button&>(control).click(); });
            break;
        case ui::ControlKind::CheckBox:
        case ui::ControlKind::RadioButton:
            if (notification == BN_CLICKED)
                application_->runHandler([&] { static_cast<ui::CheckableButton&>(control).click(); });
            break;
        case ui::ControlKind::Edit:
            if (notification == EN_CHANGE && !syncing_) {
                HWND window = windows_[&control];
                std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
                text.resize(
                    static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
                auto& edit = static_cast<ui::Edit&>(control);
                syncing_ = true;
                edit.setText(narrow(text));
                syncing_ = false;
                if (edit.onChange) application_->runHandler(edit.onChange);
            }
            break;
        default: break;
    }
}

}  // namespace velmora::win32
