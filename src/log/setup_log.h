// The log of a setup run (the /LOG file, else a new one in the temp folder): one line for each
// page entered, each message box with the answer given, and each step of the install run with its
// outcome. It never holds the archive password: nothing that reaches it carries it.
#pragma once

#include <functional>
#include <string>

#include "platform/dialogs.h"

namespace velmora::log {

class SetupLog {
public:
    // `writeLine` stores one line (without its line end) at once, so that a program that ends
    // at once loses nothing.
    explicit SetupLog(std::function<void(const std::string&)> writeLine) : writeLine_(std::move(writeLine)) {}

    void pageEntered(const std::string& pageName) { write("page " + pageName); }
    void messageBox(DialogKind kind, const std::string& caption, const std::string& text, DialogAnswer answer);
    void installStep(const std::string& step) { write("step " + step); }
    // A page that reports an outcome: its title and details as shown, line breaks as "\r\n".
    void outcome(const std::string& title, const std::string& details);
    void note(const std::string& text) { write(text); }

private:
    void write(const std::string& line) {
        if (writeLine_) writeLine_(line);
    }
    std::function<void(const std::string&)> writeLine_;
};

const char* answerName(DialogAnswer answer);

}  // namespace velmora::log
