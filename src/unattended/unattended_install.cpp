// An unattended install.
#include "unattended/unattended_install.h"

#include <stdexcept>

#include "common/exit_codes.h"

namespace velmora::unattended {

bool UnattendedInstall::click(const char* name) {
    try {
        actions_.click(name);
        return true;
    } catch (const std::logic_error& error) {
        log_.note(std::string("cannot click ") + name + ": " + error.what());
        return false;
    }
}

bool UnattendedInstall::type(const char* name, const std::string& text) {
    try {
        actions_.type(name, text);
        return true;
    } catch (const std::logic_error& error) {
        log_.note(std::string("cannot type into ") + name + ": " + error.what());
        return false;
    }
}

int UnattendedInstall::stuck(const char* why) {
    log_.note(std::string("stopped on ") + form_.pcSetup.activePage()->name() + ": " + why);
    return kExitStuck;
}

// The scope is chosen first, while the shortcut boxes still show the radio buttons; then each
// box is clicked that differs from the wanted state, so its handler runs as for a user.
bool UnattendedInstall::chooseOptions() {
    if (switches_.installDir && !type("edInstallDir", *switches_.installDir)) return false;
    if (switches_.scope == Scope::CurrentUser) click("rbCurrentUser");
    if (switches_.scope == Scope::AllUsers) click("rbAllUsers");
    if (!switches_.tasks) return true;
    const struct {
        const char* name;
        ui::CheckBox& box;
        bool wanted;
    } boxes[] = {{"cbCreateDesktopShortcut", form_.cbCreateDesktopShortcut, switches_.tasks->desktopIcon},
                 {"cbCreateStartMenuItems", form_.cbCreateStartMenuItems, switches_.tasks->startMenu},
                 {"cbDemoData", form_.cbDemoData, switches_.tasks->demoData}};
    for (const auto& box : boxes)
        if (box.box.checked() != box.wanted) click(box.name);
    return true;
}

int UnattendedInstall::run() {
    // No box can wait for an answer: files held open are named in the log, and their holders
    // asked to close only when the switch says so.
    form_.heldFilesRoad = switches_.closeApplications ? install::HeldFilesRoad::AskHoldersToClose
                                                      : install::HeldFilesRoad::GoOn;
    if (on(form_.tsSetupComplete)) return kExitNothingToUpdate;
    if (on(form_.tsUpdateOptions)) return kExitUpdatePage;
    if (!on(form_.tsIntro) || !click("btNext")) return stuck("the wizard cannot start");
    if (closed_()) return kExitCancelled;

    // Running unattended accepts the licence, as running an installer silently does.
    if (on(form_.tsLicenseAgreement) && !form_.cbAcceptLicense.checked()) click("cbAcceptLicense");
    if (!click("btNext") || !on(form_.tsInstallDir)) return stuck("the licence page cannot be passed");
    if (closed_()) return kExitCancelled;

    if (!chooseOptions()) return stuck("the install directory cannot be typed");
    click("btNext");  // "Install": the install run and the therapist page, in one click
    if (closed_()) return kExitCancelled;
    if (on(form_.tsInstallDir)) return stuck("the install directory was not accepted");
    if (!on(form_.tsTherapist)) return stuck("the install run did not finish");
    if (form_.FNextPage != kSetupCompletePage) return stuck("the practice database cannot be opened");

    // Where the install run could not put its database in place the page has no name box, only
    // why: the name is not stored, and the run goes on to the completion page.
    if (switches_.therapist && form_.laTherapistNotStored.visible())
        log_.note("therapist not stored: " + form_.laTherapistNotStored.caption());
    else if (switches_.therapist && !type("DBEdit1", *switches_.therapist))
        return stuck("the therapist's name cannot be typed");
    click("btNext");
    if (closed_()) return kExitCancelled;
    if (!on(form_.tsSetupComplete) || form_.btNext.visible()) return stuck("the default therapist cannot be stored");

    if (switches_.runProduct && !form_.cbRunVL.checked()) click("cbRunVL");
    click("btCancel");  // "Finish"
    // A deployment tool reads only the code: a partial installation must not count as done.
    return form_.installOutcome().notDone.empty() ? kExitCompleted : kExitPartlyInstalled;
}

}  // namespace velmora::unattended
