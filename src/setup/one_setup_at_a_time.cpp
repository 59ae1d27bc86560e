// One setup at a time: the setup mutex, and what a run that is not the one setup does.
#include "setup/one_setup_at_a_time.h"

#include <windows.h>

#include <string>

#include "common/exit_codes.h"
#include "common/product.h"
#include "platform/win32/last_error.h"
#include "platform/win32/os_error_text.h"
#include "platform/win32/text.h"

namespace velmora {

namespace {

constexpr const char* kAnotherSetupRuns =
    "Another Velmora setup is already running. Let it finish, then start this setup again.";

}  // namespace

SetupMutex::SetupMutex() : mutex_(CreateMutexW(nullptr, FALSE, kSetupMutexName)) {
    // Read at once: nothing may call the system between the creation and its answer.
    const DWORD error = GetLastError();
    if (mutex_.valid()) {
        outcome_ = error == ERROR_ALREADY_EXISTS ? Outcome::anotherSetupRuns : Outcome::ours;
        return;
    }
    outcome_ = error == ERROR_ACCESS_DENIED ? Outcome::anotherSetupRuns : Outcome::unknown;
    error_ = error ? static_cast<OsError>(error) : os_error::kInvalidParameter;
}

std::optional<int> standAsideForAnotherSetup(const SetupMutex& mutex, log::SetupLog& log, Dialogs& dialogs) {
    const std::string name = win32::narrow(kSetupMutexName);
    switch (mutex.outcome()) {
        case SetupMutex::Outcome::ours: return std::nullopt;
        case SetupMutex::Outcome::anotherSetupRuns:
            log.note("cannot start: another setup is running (it holds " + name + ")");
            dialogs.show(DialogKind::Error, product::kApplicationTitle, kAnotherSetupRuns);
            return kExitAnotherSetupRunning;
        case SetupMutex::Outcome::unknown: break;
    }
    // A name that another kind of object has taken: whether a setup runs cannot be told, and two
    // would harm the clinic's data more than none.
    const std::string reason = "Setup cannot tell whether another setup is running: " + name + ": " +
                               win32::describeOsError(mutex.error()) + " (" + std::to_string(mutex.error().code()) +
                               ")";
    log.note("cannot start: " + reason);
    dialogs.show(DialogKind::Error, product::kApplicationTitle, reason);
    return kExitCannotStart;
}

}  // namespace velmora
