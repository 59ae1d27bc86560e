// How a wizard that its user walked ended.
#include "wizard/closed_wizard.h"

#include "common/exit_codes.h"
#include "log/exit_code_meaning.h"

namespace velmora {

std::string closedWizardMeaning(const TfmMain& form) {
    const ui::Page* page = form.pcSetup.activePage();
    // The completion page reports its outcome with Next hidden; a therapist that could not be
    // stored leaves it there with Next shown and nothing reported.
    if (page == &form.tsSetupComplete && !form.btNext.visible()) {
        if (form.FUpdateInstall) return "Nothing to Update, closed";
        return log::exitCodeMeaning(form.installOutcome().notDone.empty() ? kExitCompleted : kExitPartlyInstalled);
    }
    return "closed by its user on " + page->name();  // the window always shows a page
}

}  // namespace velmora
