// Message boxes as a run meets them.
#include "log/logging_dialogs.h"

namespace velmora::log {

DialogAnswer defaultAnswer(DialogKind kind) { return kind == DialogKind::Error ? DialogAnswer::Ok : DialogAnswer::Yes; }

DialogAnswer LoggingDialogs::show(DialogKind kind, const std::string& caption, const std::string& text) {
    const DialogAnswer answer = suppress_ ? defaultAnswer(kind) : shown_.show(kind, caption, text);
    log_.messageBox(kind, caption, text, answer);
    return answer;
}

}  // namespace velmora::log
