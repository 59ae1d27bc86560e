// Port: modal message boxes and the folder browser.
#pragma once

#include <optional>
#include <string>

namespace velmora {

enum class DialogKind {
    Error,         // error icon, one OK button
    Confirmation,  // question icon, Yes and No
};

enum class DialogAnswer { Ok, Yes, No, Closed };

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Shows a modal message box over the main window and returns the user's answer.
    virtual DialogAnswer show(DialogKind kind, const std::string& caption, const std::string& text) = 0;
    // The shell's folder browser, titled `title`, listing files beside folders, without buttons to
    // create or delete folders, reopening on the item last confirmed. The chosen item's path on OK
    // ("" for an item without a file-system path); nullopt on Cancel.
    virtual std::optional<std::string> browseForFolder(const std::string& title) = 0;
};

}  // namespace velmora
