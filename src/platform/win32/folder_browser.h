// The shell's folder browser, as the install-directory page uses it.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "platform/win32/scoped_handle.h"

namespace velmora::win32 {

// SHBrowseForFolderW, modal over its owner: captioned with the title, files listed beside
// folders, no button to make a folder, virtual items selectable. Each run reopens on the item
// last confirmed in an earlier run of the same browser.
class FolderBrowser {
public:
    FolderBrowser() = default;
    FolderBrowser(const FolderBrowser&) = delete;
    FolderBrowser& operator=(const FolderBrowser&) = delete;

    // The chosen item's file-system path on OK ("" for an item without one, such as the
    // computer itself); nullopt on Cancel.
    std::optional<std::string> browse(HWND owner, const std::string& title);

private:
    // The item last confirmed (an absolute item ID list from the shell's task allocator).
    ScopedItemIdList lastConfirmed_;
};

}  // namespace velmora::win32
