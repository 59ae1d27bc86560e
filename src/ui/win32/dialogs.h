// Message boxes and the folder browser over the main window, as native Win32 dialogs.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>

#include "platform/dialogs.h"

namespace velmora::win32 {

class FolderBrowser;

class Win32Dialogs : public Dialogs {
public:
    // `owner` gives the window the boxes open over (the main window once it exists).
    explicit Win32Dialogs(std::function<HWND()> owner);
    ~Win32Dialogs() override;

    DialogAnswer show(DialogKind kind, const std::string& caption, const std::string& text) override;
    std::optional<std::string> browseForFolder(const std::string& title) override;

private:
    std::function<HWND()> owner_;
    std::unique_ptr<FolderBrowser> folderBrowser_;
};

}  // namespace velmora::win32
