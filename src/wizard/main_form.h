// The wizard's main window fmMain: its controls, the setup state and the event handlers.
#pragma once

#include <functional>
#include <string>

#include "database/data_source.h"
#include "database/kpl_ado.h"
#include "database/table.h"
#include "install/install_run.h"
#include "ui/application.h"
#include "ui/controls.h"
#include "ui/data_edit_link.h"
#include "ui/launcher_component.h"
#include "wizard/install_page.h"
#include "wizard/services.h"
#include "wizard/setup_state.h"
#include "zip/unzipper.h"

namespace velmora {

// What SettleInstallDir decided about the typed install directory.
enum class InstallDirOutcome { Accepted, Declined };

class TfmMain : public ui::Control, public SetupState {
public:
    TfmMain(ui::Application& application, Services& services);
    ~TfmMain() override;

    // Creation handler: runs once the controls exist.
    void FormCreate();
    // Show handler: runs once, when the message loop first shows the window.
    void FormShow();

    void btNextClick();
    void btCancelClick();
    void cbAcceptLicenseClick();
    void cbCreateDesktopShortcutClick();
    void btBrowseClick();

    // Told about each step of the install run and its outcome (the setup log listens), and then,
    // for a step whose note must outlast a power cut, that what was told must reach the disk now.
    std::function<void(const std::string&)> onInstallStep;
    std::function<void()> onInstallStepsMustLast;
    void noteInstallStep(const std::string& text, bool mustLast = false) {
        if (onInstallStep) onInstallStep(text);
        if (mustLast && onInstallStepsMustLast) onInstallStepsMustLast();
    }
    // Told when the completion page reports an outcome, with its title and details as shown.
    std::function<void(const std::string& title, const std::string& details)> onOutcomeShown;
    void noteOutcomeShown() {
        if (onOutcomeShown) onOutcomeShown(laSetupCompleteTitle.caption(), laSetupCompleteDetails.caption());
    }

    // What the install run does about product files another program holds open: the wizard asks
    // its user; an unattended run sets another road before it clicks "Install".
    install::HeldFilesRoad heldFilesRoad = install::HeldFilesRoad::AskTheUser;

    // Closes the window: the program ends when control returns to the message loop.
    void Close() { application_.closeMainWindow(); }

    // Work done on the pages.
    InstallDirOutcome SettleInstallDir();  // raises "Cannot create <path>"
    // What the install run needs from the window and the setup state, as plain values.
    install::InstallPlan captureInstallPlan() const;
    // The install run on the captured plan; its fatal ends show their box and end the program.
    void RunInstallation();
    void OpenTherapistRecord();
    void PostTherapistRecord();
    // FormShow's update branch; for a record of this version marked incomplete, the road of a new
    // installation into the recorded directory instead (FNewInstall set, FUpdateInstall cleared).
    void showUpdateRoad();
    void ClearTempFolder();  // the setup's own files out of the temp folder under FInstallDir, and it removed

    ui::Application& application() { return application_; }
    Services& services() { return services_; }
    // What the install run left for the completion page: empty until it has run to its end.
    const install::InstallOutcome& installOutcome() const { return installOutcome_; }

    // Controls, in their parents' order. Names are the controls' stable names.
    ui::Panel Panel1;
    ui::Picture Image1;
    ui::Panel Panel2;
    ui::PageControl pcSetup;
    ui::Page tsIntro;
    ui::Label laIntro;
    ui::Page tsLicenseAgreement;
    ui::Edit mLicense;
    ui::CheckBox cbAcceptLicense;
    ui::Page tsInstallDir;
    ui::Label Label1;
    ui::Edit edInstallDir;
    ui::Button btBrowse;
    ui::CheckBox cbCreateDesktopShortcut;
    ui::CheckBox cbCreateStartMenuItems;
    ui::RadioButton rbCurrentUser;
    ui::RadioButton rbAllUsers;
    ui::CheckBox cbDemoData;
    ui::Page tsUpdateOptions;
    ui::Label Label6;
    ui::Label Label2;
    ui::Page tsInstallFiles;
    ui::Label laCurrentProcess;
    ui::Label Label3;
    ui::Meter AbMeter1;
    ui::Label Label4;
    ui::ProgressBar pbOverall;
    ui::Page tsTherapist;
    ui::Label Label8;
    ui::Label Label9;
    ui::Label Label10;
    ui::Label Label11;
    ui::Label Label7;
    ui::Edit DBEdit1;
    // In place of the name box when the install run did not put its database in place: why the
    // name cannot be stored, and where the log is. Hidden otherwise.
    ui::Label laTherapistNotStored;
    ui::Page tsSetupComplete;
    ui::Label laSetupCompleteTitle;
    ui::Label laSetupCompleteDetails;
    ui::CheckBox cbRunVL;
    ui::Panel Panel3;
    ui::Button btBack;
    ui::Button btNext;
    ui::Button btCancel;

    ui::Launcher lnSetup;
    zip::Unzipper uzSetup;

    // The practice database: after the controls, since DBEdit1 is bound through DataSource1.
    TKPL_ADOConnection adoCon;
    db::Table tblTherapist;
    db::DataSource DataSource1;
    ui::DataEditLink DBEdit1Link;  // DBEdit1 shows and edits tblTherapist's Therapist_Name

private:
    void wireHandlers();

    ui::Application& application_;
    Services& services_;
    InstallPageProgress installProgress_{*this};  // what the install run shows on the file page
    install::InstallOutcome installOutcome_;      // the kept database and what the run did not do
};

// The licence agreement shown on the licence page.
const char* licenseAgreementText();

}  // namespace velmora
