// FormShow's update branch: reading the installed version and choosing the first page (or, for
// an incomplete installation of this version, the new installation's).
#include "common/product.h"
#include "host/installation_record.h"
#include "wizard/main_form.h"

namespace velmora {

namespace {

constexpr const char* kSettingsMissing = "System Settings Are Missing. Error 231";
constexpr const char* kSameVersion = "Your installed version and Setup version are the same.";
constexpr const char* kNewerVersion = "Your installed version is more up to date then the Setup version.";

constexpr VersionParts kSetupVersion{product::kMajorVersion, product::kMinorVersion, product::kReleaseNumber,
                                     product::kBuildNumber};

// "Nothing to Update": the completion page with the details, the temp folder cleared.
void showNothingToUpdate(TfmMain& form, const char* details) {
    form.pcSetup.setActivePage(form.tsSetupComplete);
    form.laSetupCompleteTitle.setCaption("Nothing to Update");
    form.laSetupCompleteDetails.setCaption(details);
    form.noteOutcomeShown();
    form.ClearTempFolder();  // under FInstallDir as just read; nothing for an unknown (empty) one
    form.btBack.hide();
    form.btNext.hide();
    form.btCancel.setCaption("Finish");
}

}  // namespace

void TfmMain::showUpdateRoad() {
    const InstalledRecord record = [&] {
        const auto key = services_.registry.openLocalMachine(kRecordKeyPath);
        if (!key) {
            application_.messageDialog(DialogKind::Error, kSettingsMissing);
            application_.endAtOnce();
        }
        return readInstallationRecord(**key);
    }();  // the key is closed before the pages change
    FInstallDir = record.installDir;

    // A run that left parts of this version out: the same road as the first installation, into the
    // same directory, so that running the same setup again completes it. The recorded directory is
    // the program's own proposal now: made without a question should it be gone.
    if (record.incomplete && record.version == kSetupVersion) {
        FNewInstall = true;
        FUpdateInstall = false;
        if (!record.installDir.empty()) {
            FDefaultInstallDir = record.installDir;
            edInstallDir.setText(record.installDir);
        }
        noteInstallStep("installation record: version " + std::string(product::kVersionText) +
                        " marked incomplete: installing it again into " + edInstallDir.text());
        return;
    }

    // The four numbers are compared part by part: for parts within their key slots this orders
    // exactly as the nine-digit keys do, and wider parts neither overflow nor misorder. A version
    // that could not be read is never taken for the same or a newer one: it gets the update
    // page, which changes nothing on the machine.
    if (record.version && *record.version >= kSetupVersion) {
        showNothingToUpdate(*this, *record.version == kSetupVersion ? kSameVersion : kNewerVersion);
        return;
    }
    pcSetup.setActivePage(tsUpdateOptions);
    // Next stays disabled and Back hidden, as designed: the page offers no further step. Should
    // Next ever be clicked, it would stay on this page.
    FNextPage = kUpdateOptionsPage;
}

}  // namespace velmora
