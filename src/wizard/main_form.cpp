// The main window: its controls with their design settings, creation, show and navigation.
#include "wizard/main_form.h"

#include "common/ascii.h"
#include "common/product.h"
#include "database/therapist_components.h"
#include "host/installation_record.h"
#include "host/system_folders.h"
#include "install/temp_cleanup.h"

namespace velmora {

namespace {

// Builds the wizard window and drives it from page to page. The constructor creates the controls
// and wires their handlers, FormCreate finds and opens the archive, and FormShow picks the
// new-install or the update branch; they must run in that order. From then on FNextPage holds the
// page the next click on Next will open: btNextClick moves there, does that page's work and sets
// the following target. The Cancel button closes the window and, on the completion page, may first
// start the installed program.
ui::Font boldHeading() { return ui::Font{"MS Sans Serif", 16, true}; }

// The product's completion sentence; when the install run kept the clinic's earlier database, a
// line naming where, so that nobody takes the new one for lost data; and when the run left parts
// undone, a line saying how many and where the log tells which and why (a log that could not be
// created is not named).
std::string completionDetails(const install::InstallOutcome& outcome, const std::string& logPath) {
    std::string details = product::kCompletionDetails;
    if (!outcome.keptDatabase.empty()) details += "\r\nThe existing database was kept as " + outcome.keptDatabase + ".";
    if (!outcome.notDone.empty()) {
        std::string missing = install::describeMissingParts(outcome.notDone);
        missing[0] = ascii::toUpper(missing[0]);  // "The database ...", "2 files ..."
        details += "\r\n" + missing + " could not be installed";
        details += logPath.empty() ? "." : "; see the log \"" + logPath + "\".";
    }
    return details;
}

}  // namespace

TfmMain::TfmMain(ui::Application& application, Services& services)
    : ui::Control(ui::ControlKind::Form, "fmMain", nullptr, {0, 0, 533, 263}),
      Panel1("Panel1", this, {0, 0, 89, 263}),
      Image1("Image1", &Panel1, {1, 1, 86, 262}),
      Panel2("Panel2", this, {89, 0, 444, 263}),
      pcSetup("pcSetup", &Panel2, {1, 1, 442, 228}),
      tsIntro("tsIntro", &pcSetup, kIntroPage),
      laIntro("laIntro", &tsIntro, {16, 24, 409, 57}, "Gathering System Information. Plese Wait..."),
      tsLicenseAgreement("tsLicenseAgreement", &pcSetup, kLicenseAgreementPage),
      mLicense("mLicense", &tsLicenseAgreement, {8, 8, 422, 170}, licenseAgreementText(), ui::ControlKind::Memo),
      cbAcceptLicense("cbAcceptLicense", &tsLicenseAgreement, {8, 190, 420, 17},
                      "I accept the terms and conditions of this licensing agreemnt", false),
      tsInstallDir("tsInstallDir", &pcSetup, kInstallDirPage),
      Label1("Label1", &tsInstallDir, {16, 16, 120, 13}, "Install Path"),
      edInstallDir("edInstallDir", &tsInstallDir, {16, 34, 320, 21}),
      btBrowse("btBrowse", &tsInstallDir, {344, 32, 75, 25}, "Browse"),
      cbCreateDesktopShortcut("cbCreateDesktopShortcut", &tsInstallDir, {16, 76, 200, 17}, "Create Desktop Shortcut",
                              true),
      cbCreateStartMenuItems("cbCreateStartMenuItems", &tsInstallDir, {16, 98, 200, 17}, "Create Start Menu Items",
                             true),
      rbCurrentUser("rbCurrentUser", &tsInstallDir, {36, 120, 180, 17}, "Current User Only", false),
      rbAllUsers("rbAllUsers", &tsInstallDir, {36, 140, 180, 17}, "All Users", true),
      cbDemoData("cbDemoData", &tsInstallDir, {16, 168, 200, 17}, "Install Demo Data", true),
      tsUpdateOptions("tsUpdateOptions", &pcSetup, kUpdateOptionsPage),
      Label6("Label6", &tsUpdateOptions, {16, 16, 400, 20}, "Update Options"),
      Label2("Label2", &tsUpdateOptions, {16, 48, 409, 40},
             "Click the [Next >] button to update your system to version "),
      tsInstallFiles("tsInstallFiles", &pcSetup, kInstallFilesPage),
      laCurrentProcess("laCurrentProcess", &tsInstallFiles, {16, 20, 409, 13}, ""),
      Label3("Label3", &tsInstallFiles, {16, 48, 200, 13}, "Current Process"),
      AbMeter1("AbMeter1", &tsInstallFiles, {16, 66, 409, 20}),
      Label4("Label4", &tsInstallFiles, {16, 108, 200, 13}, "Overall Progress"),
      pbOverall("pbOverall", &tsInstallFiles, {16, 126, 409, 20}),
      tsTherapist("tsTherapist", &pcSetup, kTherapistPage),
      Label8("Label8", &tsTherapist, {16, 12, 400, 20}, "Default Therapist"),
      Label9("Label9", &tsTherapist, {16, 44, 420, 13},
             "At least one therapist must be configured for use with Velmora"),
      Label10("Label10", &tsTherapist, {16, 60, 420, 13},
              "Full therapist information can be maintained under the 'Clinic Details' option on the "),
      Label11("Label11", &tsTherapist, {16, 76, 420, 13}, "'Configuration' menu of the main system. "),
      Label7("Label7", &tsTherapist, {16, 112, 100, 13}, "Therapist Name"),
      DBEdit1("DBEdit1", &tsTherapist, {16, 130, 320, 21}),
      laTherapistNotStored("laTherapistNotStored", &tsTherapist, {16, 112, 409, 80}, ""),
      tsSetupComplete("tsSetupComplete", &pcSetup, kSetupCompletePage),
      laSetupCompleteTitle("laSetupCompleteTitle", &tsSetupComplete, {16, 16, 409, 20}, "Default Therapist"),
      laSetupCompleteDetails("laSetupCompleteDetails", &tsSetupComplete, {16, 48, 409, 96},
                             "At least one therapist must be configured for use with Velmora"),
      cbRunVL("cbRunVL", &tsSetupComplete, {16, 180, 200, 17}, "Run Velmora now?", false),
      Panel3("Panel3", &Panel2, {0, 230, 444, 33}, true),
      btBack("btBack", &Panel3, {205, 4, 75, 25}, "< Back"),
      btNext("btNext", &Panel3, {285, 4, 75, 25}, "Next >"),
      btCancel("btCancel", &Panel3, {365, 4, 75, 25}, "Cancel"),
      lnSetup(services.launcher),
      uzSetup(services.fileSystem),
      adoCon(&services.databaseEngine, services.fileSystem),
      tblTherapist("tblTherapist", adoCon),
      DataSource1("DataSource1", tblTherapist),
      DBEdit1Link(DBEdit1, DataSource1, "Therapist_Name"),
      application_(application),
      services_(services) {
    setCaption(product::kWindowCaption);
    for (ui::Page* page : {&tsIntro, &tsLicenseAgreement, &tsInstallDir, &tsUpdateOptions, &tsInstallFiles,
                           &tsTherapist, &tsSetupComplete})
        pcSetup.addPage(*page);
    pcSetup.setActivePage(tsIntro);
    mLicense.setReadOnly(true);
    for (ui::Label* heading : {&Label6, &Label8, &laSetupCompleteTitle}) heading->setFont(boldHeading());
    DBEdit1.setMaxLength(50);
    laTherapistNotStored.hide();
    loadConnectionSettings(adoCon);
    declareTherapistFields(tblTherapist);
    btBack.hide();
    btNext.setEnabled(false);
    wireHandlers();
}

TfmMain::~TfmMain() = default;

void TfmMain::wireHandlers() {
    btNext.onClick = [this] { btNextClick(); };
    btCancel.onClick = [this] { btCancelClick(); };
    btBrowse.onClick = [this] { btBrowseClick(); };
    cbAcceptLicense.onClick = [this] { cbAcceptLicenseClick(); };
    // cbDemoData shares the handler, though its state has no part in the result: a click on it
    // only applies the same visibility again.
    for (ui::CheckBox* box : {&cbCreateDesktopShortcut, &cbCreateStartMenuItems, &cbDemoData})
        box->onClick = [this] { cbCreateDesktopShortcutClick(); };
}

void TfmMain::FormCreate() {
    // The folder part of the program's own file name, without its one trailing backslash:
    // a program at the root of D: gives "D:".
    const std::string& program = services_.programPath;
    // For "C:\Dist\Setup.exe" the last backslash is at index 7, so the folder is "C:\Dist" and the
    // archive opened below is "C:\Dist\Setup.zip". A name without a backslash gives an empty
    // folder.
    const auto slash = program.find_last_of('\\');
    FSourceDir = slash == std::string::npos ? std::string() : program.substr(0, slash);
    // Set before the file name, so that the password is in place even when opening the archive
    // raises.
    uzSetup.setPassword(services_.archivePassword);
    // Opens the archive at once; an archive that cannot be opened raises here, and the wizard
    // starts as usual with no archive open.
    uzSetup.setFileName(FSourceDir + product::kArchiveName);
}

void TfmMain::FormShow() {
    pcSetup.setActivePage(tsIntro);
    takeSystemFolders(GatherSystemFolders(services_.systemInfo));
    FDefaultInstallDir = FProgramFilesDir + "\\Velmora";
    edInstallDir.setText(FDefaultInstallDir);

    const bool recordFound = InstallationRecordExists(services_.registry);
    FNewInstall = !recordFound;
    FUpdateInstall = recordFound;

    // A record of this version that a run marked incomplete turns the update into a new
    // installation into the recorded directory.
    if (FUpdateInstall) showUpdateRoad();
    if (FNewInstall) {
        laIntro.setCaption("Click the 'Next >' button to continue the installation.");
        btNext.setEnabled(true);
        FNextPage = kLicenseAgreementPage;
    }
}

// Each step tests the page that is current at that moment, so one click can pass through
// several pages: after the install run (step 6) the therapist step (7) runs in the same click.
void TfmMain::btNextClick() {
    if (pcSetup.activePage() == &tsInstallDir) {
        if (SettleInstallDir() == InstallDirOutcome::Declined) return;
    }

    pcSetup.setActivePageIndex(FNextPage);

    if (pcSetup.activePage() == &tsLicenseAgreement) {
        btNext.setEnabled(cbAcceptLicense.checked());
        FNextPage = kInstallDirPage;
    }
    if (pcSetup.activePage() == &tsInstallDir) btNext.setCaption("Install");
    if (pcSetup.activePageIndex() > kInstallDirPage) btBack.show();

    if (pcSetup.activePage() == &tsInstallFiles) {
        btNext.setEnabled(false);
        btBack.setEnabled(false);
        RunInstallation();
        FNextPage = kTherapistPage;
        pcSetup.setActivePage(tsTherapist);
        btBack.hide();
        btNext.setCaption("Next >");
        btBack.setEnabled(true);
        btNext.setEnabled(true);
    }

    if (pcSetup.activePage() == &tsTherapist) OpenTherapistRecord();

    if (pcSetup.activePage() == &tsSetupComplete) {
        PostTherapistRecord();
        ClearTempFolder();
        if (FNewInstall) {
            laSetupCompleteTitle.setCaption("Installation Complete");
            laSetupCompleteDetails.setCaption(completionDetails(installOutcome_, services_.logPath));
            noteOutcomeShown();
        }
        btBack.hide();
        btNext.hide();
        btCancel.setCaption("Finish");
    }
}

void TfmMain::btCancelClick() {
    // An unknown install directory (an update record without one) starts nothing: a bare
    // "\Velmora.exe" would name a program at the root of whatever drive is current.
    if (pcSetup.activePage() == &tsSetupComplete && cbRunVL.checked() && !FInstallDir.empty()) {
        // A failure changes nothing below: the program starts in its own folder by its full path.
        services_.fileSystem.setCurrentDirectory(FInstallDir).ignore();
        // The full path, not a bare name that a search path could resolve elsewhere.
        lnSetup.StartDir = FInstallDir;
        lnSetup.FileName = FInstallDir + product::kProgramFile;
        lnSetup.Parameters.clear();
        lnSetup.showMode = ShowMode::Maximized;
        lnSetup.WaitUntilFinished = false;
        lnSetup.Launch();
    }
    Close();
}

void TfmMain::ClearTempFolder() {
    for (const std::string& line : install::logLinesOf(install::ClearTempFolder(services_.fileSystem, FInstallDir)))
        noteInstallStep(line);
}

void TfmMain::cbAcceptLicenseClick() { btNext.setEnabled(cbAcceptLicense.checked()); }

// The scope buttons matter only when at least one kind of link is wanted. Hiding them does not
// change which one is checked, and CaptureInstallPlan reads that either way.
void TfmMain::cbCreateDesktopShortcutClick() {
    const bool anyLinks = cbCreateDesktopShortcut.checked() || cbCreateStartMenuItems.checked();
    rbCurrentUser.setVisible(anyLinks);
    rbAllUsers.setVisible(anyLinks);
}

}  // namespace velmora
