// The program launcher component: properties filled by the caller, then one start operation.
#pragma once

#include <string>

#include "platform/program_launcher.h"

namespace velmora::ui {

class Launcher {
public:
    explicit Launcher(ProgramLauncher& port) : port_(port) {}

    std::string Action = "Open";
    std::string FileName;
    std::string StartDir;
    std::string Parameters;
    ShowMode showMode = ShowMode::Normal;
    bool WaitUntilFinished = false;

    // Starts FileName through the shell (nothing when it is empty). A waited start returns after
    // the program has ended. Failures pass silently.
    void Launch() {
        if (FileName.empty()) return;
        // Silent by design: the wizard's one start (the product at Finish) says nothing on failure.
        static_cast<void>(port_.start({Action, FileName, Parameters, StartDir, showMode, WaitUntilFinished}));
    }

private:
    ProgramLauncher& port_;
};

}  // namespace velmora::ui
