// One setup at a time on the machine: a named mutex in the global namespace, which the running
// setup holds until it ends, so that a second Setup.exe, in any session, stands aside.
#pragma once

#include <optional>

#include "log/setup_log.h"
#include "platform/dialogs.h"
#include "platform/win32/scoped_handle.h"

namespace velmora {

// The mutex's name: one per product on the machine, whichever folder or session a setup runs in.
inline constexpr const wchar_t* kSetupMutexName = L"Global\\Velmora 2006 Standard Edition Setup";

class SetupMutex {
public:
    enum class Outcome {
        ours,              // this run made it: no other setup runs
        anotherSetupRuns,  // it exists: another setup made it (in another session it may be one
                           // this user cannot open, which Windows says with access denied)
        unknown,           // the name cannot be had for a mutex (error() says why)
    };

    // Creates the mutex, or opens the one another setup made.
    SetupMutex();

    Outcome outcome() const { return outcome_; }
    OsError error() const { return error_; }

private:
    win32::ScopedKernelHandle mutex_;  // held until the program ends; Windows frees it then
    Outcome outcome_ = Outcome::unknown;
    OsError error_ = 0;
};

// For a run that is not the one setup on the machine: the log says why, the box says so (through
// `dialogs`, which log it and leave it out where boxes are suppressed), and the exit code is
// given; nothing for the run that holds the mutex.
std::optional<int> standAsideForAnotherSetup(const SetupMutex& mutex, log::SetupLog& log, Dialogs& dialogs);

}  // namespace velmora
