// Message boxes as a run meets them: logged, and either shown by the inner dialogs or, where the
// switches ask for no boxes (/VERYSILENT or /SUPPRESSMSGBOXES), answered with their default
// without being shown.
#pragma once

#include "log/setup_log.h"
#include "platform/dialogs.h"

namespace velmora::log {

// The answer a suppressed box takes: OK for an error; Yes for a question (whether to create the
// chosen install directory; in the wizard, whether to go on without files in use).
DialogAnswer defaultAnswer(DialogKind kind);

class LoggingDialogs : public Dialogs {
public:
    LoggingDialogs(Dialogs& shown, SetupLog& log, bool suppress) : shown_(shown), log_(log), suppress_(suppress) {}

    DialogAnswer show(DialogKind kind, const std::string& caption, const std::string& text) override;
    std::optional<std::string> browseForFolder(const std::string& title) override {
        return shown_.browseForFolder(title);
    }

private:
    Dialogs& shown_;
    SetupLog& log_;
    bool suppress_;
};

}  // namespace velmora::log
