// The shell's folder browser.
#include "platform/win32/folder_browser.h"

#include <shlobj.h>

#include <utility>

#include "platform/win32/text.h"

namespace velmora::win32 {

namespace {

// What the dialog's callback needs when the dialog has opened.
struct OpeningSettings {
    const wchar_t* caption;
    LPCITEMIDLIST select;  // nullptr: the shell's own starting point
};

int CALLBACK onBrowseEvent(HWND dialog, UINT message, LPARAM, LPARAM data) {
    if (message == BFFM_INITIALIZED) {
        const auto* settings = reinterpret_cast<const OpeningSettings*>(data);
        // lpszTitle is only the text above the tree; the window caption is set here.
        SetWindowTextW(dialog, settings->caption);
        if (settings->select)
            SendMessageW(dialog, BFFM_SETSELECTIONW, FALSE, reinterpret_cast<LPARAM>(settings->select));
    }
    return 0;
}

}  // namespace

std::optional<std::string> FolderBrowser::browse(HWND owner, const std::string& title) {
    const std::wstring caption = widen(title);
    OpeningSettings settings{caption.c_str(), lastConfirmed_.get()};
    wchar_t displayName[MAX_PATH] = {};
    BROWSEINFOW info{};
    info.hwndOwner = owner;
    info.pszDisplayName = displayName;
    info.lpszTitle = caption.c_str();
    // Files beside folders; no "Make New Folder" button; BIF_RETURNONLYFSDIRS stays off so
    // that virtual items can be confirmed (they give an empty path).
    info.ulFlags = BIF_BROWSEINCLUDEFILES | BIF_NONEWFOLDERBUTTON;
    info.lpfn = onBrowseEvent;
    info.lParam = reinterpret_cast<LPARAM>(&settings);

    ScopedItemIdList chosen(SHBrowseForFolderW(&info));
    if (!chosen.valid()) return std::nullopt;  // Cancel, or the dialog could not be shown
    lastConfirmed_ = std::move(chosen);

    wchar_t path[MAX_PATH + 1] = {};
    if (!SHGetPathFromIDListW(lastConfirmed_.get(), path)) return std::string();
    return narrow(path);
}

}  // namespace velmora::win32
