// The application host of a run without a window (/VERYSILENT): nothing to pump; ending at once
// unwinds to the program entry, which returns the exit code.
#pragma once

#include "common/error.h"
#include "ui/application.h"

namespace velmora::unattended {

class HeadlessHost : public ui::ApplicationHost {
public:
    void processMessages() override {}
    void closeMainWindow() override { closed_ = true; }
    [[noreturn]] void endAtOnce(int exitCode) override { throw ProgramEnded{exitCode}; }
    bool closed() const { return closed_; }

private:
    bool closed_ = false;
};

}  // namespace velmora::unattended
