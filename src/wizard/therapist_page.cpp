// The therapist page: the default-therapist steps on the window's database components.
#include "database/therapist_step.h"
#include "wizard/main_form.h"

namespace velmora {

void TfmMain::OpenTherapistRecord() {
    velmora::OpenTherapistRecord(adoCon, tblTherapist, FInstallDir);
    // Only once the record is open: a failure leaves Next on this page, to try again.
    FNextPage = kSetupCompletePage;
}

void TfmMain::PostTherapistRecord() { velmora::PostTherapistRecord(tblTherapist); }

}  // namespace velmora
