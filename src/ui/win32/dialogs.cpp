// Message boxes and the folder browser as native Win32 dialogs.
#include "ui/win32/dialogs.h"

#include "platform/win32/folder_browser.h"
#include "platform/win32/text.h"

namespace velmora::win32 {

Win32Dialogs::Win32Dialogs(std::function<HWND()> owner)
    : owner_(std::move(owner)),
      folderBrowser_(std::make_unique<FolderBrowser>()) {}

Win32Dialogs::~Win32Dialogs() = default;

DialogAnswer Win32Dialogs::show(DialogKind kind, const std::string& caption, const std::string& text) {
    const UINT type = kind == DialogKind::Error ? MB_OK | MB_ICONERROR : MB_YESNO | MB_ICONQUESTION;
    switch (MessageBoxW(owner_(), widen(text).c_str(), widen(caption).c_str(), type | MB_TASKMODAL)) {
        case IDOK: return DialogAnswer::Ok;
        case IDYES: return DialogAnswer::Yes;
        case IDNO: return DialogAnswer::No;
        default: return DialogAnswer::Closed;  // includes a failure to show the box at all
    }
}

std::optional<std::string> Win32Dialogs::browseForFolder(const std::string& title) {
    return folderBrowser_->browse(owner_(), title);
}

}  // namespace velmora::win32
