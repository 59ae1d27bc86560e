// The default-therapist steps: open a Therapists record for the name on entering the therapist
// page, and store it on going on to the completion page. Errors propagate to the Next handler.
#include "common/product.h"
#include "wizard/main_form.h"

namespace velmora {

void TfmMain::OpenTherapistRecord() {
    if (!adoCon.Connected()) {
        adoCon.setDatabase(FInstallDir + product::kDatabaseFile);
        adoCon.setConnected(true);
    }
    tblTherapist.Open();
    // Entered again with the record still being edited: no second record, only the defaults.
    const db::DataSetState state = tblTherapist.State();
    if (state != db::DataSetState::Edit && state != db::DataSetState::Insert) {
        // The first record, right after the open; -1 (not counted) is a table with records.
        if (tblTherapist.RecordCount() != 0) tblTherapist.Edit();
        else tblTherapist.Insert();
    }
    tblTherapist.fieldByName("Clinic_Id").setAsInteger(1);
    tblTherapist.fieldByName("Record_Type").setAsWideString("T");
    FNextPage = kSetupCompletePage;
}

void TfmMain::PostTherapistRecord() {
    const db::DataSetState state = tblTherapist.State();
    if (state == db::DataSetState::Edit || state == db::DataSetState::Insert) tblTherapist.Post();
}

}  // namespace velmora
