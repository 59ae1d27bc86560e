// The application object.
#include "ui/application.h"

namespace velmora::ui {

// Shows errors through the current dialog service, completing the text first: "failed" becomes
// "failed.", while "failed." and "failed!" stay unchanged.
std::string withFullStop(const std::string& text) {
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') return text + ".";
    return text;
}

void Application::showError(const std::string& text) { dialogs_->show(DialogKind::Error, title_, withFullStop(text)); }

DialogAnswer Application::messageDialog(DialogKind kind, const std::string& text) {
    return dialogs_->show(kind, kind == DialogKind::Error ? "Error" : "Confirm", text);
}

}  // namespace velmora::ui
