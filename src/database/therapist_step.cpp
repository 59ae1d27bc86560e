// The default-therapist steps.
// TODO(database issue): not built yet; entering the page only moves the next page on.
#include "wizard/main_form.h"

namespace velmora {

void TfmMain::OpenTherapistRecord() { FNextPage = kSetupCompletePage; }

void TfmMain::PostTherapistRecord() {}

}  // namespace velmora
