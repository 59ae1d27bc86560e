// How a wizard that its user walked ended, in the log's words: its exit code is 0 whatever happened.
#pragma once

#include <string>

#include "wizard/main_form.h"

namespace velmora {

// What the window showed when its user closed it: the installation completed (whole, or with
// parts that failed), "Nothing to Update", or the page it was closed on without an outcome
// ("closed by its user on tsLicenseAgreement").
std::string closedWizardMeaning(const TfmMain& form);

}  // namespace velmora
