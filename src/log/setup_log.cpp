// The log of a setup run.
#include "log/setup_log.h"

namespace velmora::log {

namespace {

// Line breaks inside a message box's text are written as "\r\n" so that one box is one line.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else out += c;
    }
    return out;
}

}  // namespace

const char* answerName(DialogAnswer answer) {
    switch (answer) {
        case DialogAnswer::Ok: return "OK";
        case DialogAnswer::Yes: return "Yes";
        case DialogAnswer::No: return "No";
        case DialogAnswer::Closed: return "closed";
    }
    return "?";
}

void SetupLog::messageBox(DialogKind kind, const std::string& caption, const std::string& text, DialogAnswer answer) {
    write(std::string("message ") + (kind == DialogKind::Error ? "error" : "confirmation") + " \"" + escaped(caption) +
          "\" \"" + escaped(text) + "\" -> " + answerName(answer));
}

void SetupLog::outcome(const std::string& title, const std::string& details) {
    write("outcome \"" + escaped(title) + "\" \"" + escaped(details) + "\"");
}

}  // namespace velmora::log
