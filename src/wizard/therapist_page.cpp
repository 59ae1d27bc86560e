// The therapist page: the default-therapist steps on the window's database components, on the
// database the install run put in place and on no other.
#include "database/therapist_step.h"
#include "wizard/main_form.h"

namespace velmora {

namespace {

// Why the page stores no name, and where the log tells more (a log that could not be created is
// not named).
std::string notStoredText(const std::string& logPath) {
    std::string text =
        "The therapist's name cannot be stored: the database could not be installed, and any database "
        "already there is left as it was.";
    if (!logPath.empty()) text += " See the log \"" + logPath + "\" for why.";
    return text;
}

}  // namespace

void TfmMain::OpenTherapistRecord() {
    // A vl_data.mdb that this run did not put in place is the clinic's own (held open by its
    // program, or left where a full disk stopped the copy): no step of this run edits its rows.
    // The page says so, and Next goes on to the completion page, which counts the database as
    // not installed.
    if (installOutcome_.notDone.databaseNotCopied) {
        Label7.hide();
        DBEdit1.hide();
        laTherapistNotStored.setCaption(notStoredText(services_.logPath));
        laTherapistNotStored.show();
        FNextPage = kSetupCompletePage;
        return;
    }
    velmora::OpenTherapistRecord(adoCon, tblTherapist, FInstallDir);
    // Only once the record is open: a failure leaves Next on this page, to try again.
    FNextPage = kSetupCompletePage;
}

void TfmMain::PostTherapistRecord() { velmora::PostTherapistRecord(tblTherapist); }

}  // namespace velmora
