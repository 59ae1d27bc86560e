// The setup program in phases (the log and the switches, the host, the form's wiring, the run):
// the wizard window and either the message loop (the wizard a user walks) or an unattended install
// driven by the command-line switches.
#include "setup/setup_program.h"

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "common/error.h"
#include "common/exit_codes.h"
#include "common/os_error.h"
#include "common/product.h"
#include "common/settings.h"
#include "host/archive_password.h"
#include "host/program_path.h"
#include "log/exit_code_meaning.h"
#include "log/logging_dialogs.h"
#include "platform/win32/clock.h"
#include "platform/win32/os_error_text.h"
#include "platform/win32/processors.h"
#include "platform/win32/scoped_handle.h"
#include "platform/win32/text.h"
#include "setup/archive_check.h"
#include "setup/delay_load_failure.h"
#include "setup/host_adapters.h"
#include "setup/log_file.h"
#include "setup/one_setup_at_a_time.h"
#include "setup/own_archive_binding.h"
#include "setup/taken_variable.h"
#include "ui/application.h"
#include "ui/user_actions.h"
#include "ui/win32/dialogs.h"
#include "ui/win32/renderer.h"
#include "unattended/headless_host.h"
#include "unattended/switches.h"
#include "unattended/unattended_install.h"
#include "wizard/closed_wizard.h"
#include "wizard/main_form.h"

namespace velmora {

namespace {

using unattended::RunMode;

// COM for the thread (shell links, the folder browser, the database provider).
class ComApartment {
public:
    ComApartment() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComApartment() {
        if (SUCCEEDED(result_)) CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    bool ok() const { return SUCCEEDED(result_); }
    HRESULT result() const { return result_; }

private:
    HRESULT result_;
};

// The arguments after the program name, split as the shell splits them.
std::vector<std::string> commandLineArguments() {
    int count = 0;
    const win32::ScopedLocalMemory<LPWSTR*> arguments(CommandLineToArgvW(GetCommandLineW(), &count));
    std::vector<std::string> result;
    if (!arguments.valid()) return result;
    for (int i = 1; i < count; ++i) result.push_back(win32::narrow(arguments.get()[i]));
    return result;
}

void showError(const std::string& text) {
    MessageBoxW(nullptr, win32::widen(text).c_str(), win32::widen(product::kApplicationTitle).c_str(),
                MB_OK | MB_ICONERROR);
}

void reportBadCommandLine(const std::vector<std::string>& arguments, const std::string& error) {
    if (!unattended::asksForNoMessageBoxes(arguments)) showError(error + "\r\n\r\n" + unattended::switchesHelp());
}

std::string withOsError(const std::string& text, DWORD error) {
    return text + ": " + win32::describeOsError(error) + " (" + std::to_string(error) + ")";
}

std::string withHresult(const std::string& text, HRESULT result) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
    return text + ": " + win32::describeOsError(static_cast<DWORD>(result)) + " (" + code + ")";
}

// The log /LOG names or, where it names none or that file cannot be opened, a new one of the day
// in the user's temp folder: every run that gets this far leaves a log. Its first lines say
// where it is and, for a /LOG file that could not be opened, why this one is written instead.
LogFile openSetupLog(const std::optional<std::string>& named, std::vector<std::string>& firstLines) {
    if (named) {
        LogFile log = LogFile::appendingTo(*named);
        if (log.isOpen()) return log;
        firstLines.push_back(withOsError("log: cannot open \"" + *named + "\" named by /LOG", log.error().code()));
    }
    win32::LocalClock clock;
    LogFile log = LogFile::newInTempFolder(clock.now());
    if (log.isOpen()) firstLines.insert(firstLines.begin(), "log: " + log.path());
    return log;
}

// Whether the raw command line asks for no boxes, read without the shell's splitting: the shell
// is one of the DLLs that must not load while the DLL search is not limited.
bool rawCommandLineAsksForNoMessageBoxes() {
    return unattended::asksForNoMessageBoxes(unattended::splitAtBlanks(win32::narrow(GetCommandLineW())));
}

// The folders the host reported, one line each, so that a log names the places the run writes to
// ("(not reported)" for a folder the host left out).
void logGatheredFolders(log::SetupLog& log, const SetupState& state) {
    const struct {
        const char* name;
        const std::string& path;
    } folders[] = {{"ProgramFiles", state.FProgramFilesDir},
                   {"Windows", state.FWindowsDir},
                   {"System", state.FSystemDir},
                   {"CommonDesktopDir", state.FCommonDesktopDir},
                   {"CommonPrograms", state.FCommonProgramsDir},
                   {"DesktopDir", state.FDesktopDir},
                   {"Programs", state.FProgramsDir}};
    for (const auto& folder : folders)
        log.note(std::string("folder ") + folder.name + ": " + (folder.path.empty() ? "(not reported)" : folder.path));
}

// The program from its first step to its exit code, in phases: each phase either ends the run
// with an exit code or leaves what the next one needs. The members are declared in the order the
// phases make them, so that they go in the reverse order (COM after everything that uses it).
class SetupProgram {
public:
    SetupProgram(HINSTANCE instance, DllSearchOutcome dllSearch)
        : instance_(instance),
          dllSearch_(std::move(dllSearch)) {}
    ~SetupProgram() {
        // The windows go before the form and the application they point to (the renderer itself
        // outlives both): a message sent while they are torn down then reaches nothing destroyed.
        if (form_) renderer_->detach();
    }
    SetupProgram(const SetupProgram&) = delete;
    SetupProgram& operator=(const SetupProgram&) = delete;

    // The one way out: the exit code, with the log's exit line wherever a log was opened.
    int run() {
        const Ending ending = runPhases();
        logExit(ending.exitCode, ending.meaning);
        return ending.exitCode;
    }

private:
    struct Ending {
        int exitCode;
        std::string meaning;  // how the run ended where the code alone does not say (a wizard its user closed)
    };

    Ending runPhases() {
        if (const std::optional<int> exitCode = openLogAndReadSwitches()) return {*exitCode};
        if (const std::optional<int> exitCode = makeHost()) return {*exitCode};
        if (const std::optional<int> exitCode = wireForm()) return {*exitCode};
        return runWizard();
    }

    std::optional<int> openLogAndReadSwitches();
    std::optional<int> makeHost();
    std::optional<int> wireForm();
    Ending runWizard();

    // Also the last line of a program that ends at once (ExitProcess) and so never reaches run's end.
    void logExit(int exitCode, const std::string& meaning = {}) {
        if (log_)
            log_->note("exit " + std::to_string(exitCode) + " (" +
                       (meaning.empty() ? log::exitCodeMeaning(exitCode) : meaning) + ")");
    }

    bool windowShown() const { return switches_.mode != RunMode::VerySilent; }

    // Why the program stops before its window: logged, and shown unless boxes are suppressed.
    int cannotStart(const std::string& reason) {
        log_->note("cannot start: " + reason);
        if (!switches_.suppressMessageBoxes) showError(reason);
        return kExitCannotStart;
    }

    const HINSTANCE instance_;
    const DllSearchOutcome dllSearch_;
    // The log and the switches.
    std::optional<TextResult<std::optional<std::string>>> passwordVariable_;
    std::vector<std::string> arguments_;
    unattended::Switches switches_;
    std::optional<LogFile> logFile_;
    std::optional<log::SetupLog> log_;
    std::optional<DelayLoadFailureGuard> delayLoadFailures_;
    // The host.
    std::optional<ComApartment> com_;
    std::optional<HostAdapters> adapters_;
    std::string programPath_;
    std::optional<Services> services_;
    std::optional<win32::Win32Renderer> renderer_;
    std::optional<win32::Win32Dialogs> nativeDialogs_;
    std::optional<log::LoggingDialogs> dialogs_;
    // Before the window and the first step: held to the program's end, so that a second setup
    // stands aside while this one runs.
    std::optional<SetupMutex> setupMutex_;
    unattended::HeadlessHost headless_;
    std::optional<ui::Application> application_;
    // The form.
    std::optional<TfmMain> form_;
};

std::optional<int> SetupProgram::openLogAndReadSwitches() {
    if (dllSearch_.search == DllSearch::Unrestricted) {
        // Nothing that would load a DLL may run, the log's switch cannot be read without the
        // shell: a box is all that can tell why.
        if (!rawCommandLineAsksForNoMessageBoxes())
            showError(withOsError("Setup cannot limit where Windows looks for its DLLs to the System folder",
                                  dllSearch_.error));
        return kExitCannotStart;
    }

    // Before anything that could start a program (COM's window makes Wine start its desktop
    // process): none that this one starts inherits the archive password.
    passwordVariable_.emplace(takeEnvironmentVariable(kPasswordVariable));
    arguments_ = commandLineArguments();
    // Opened before the command line is judged, so that a mistyped switch in a run without
    // boxes is still told somewhere: where its /LOG asks, wherever that stands.
    std::vector<std::string> firstLines;
    logFile_.emplace(openSetupLog(unattended::logFileAskedFor(arguments_), firstLines));
    log_.emplace([this](const std::string& line) { logFile_->writeLine(line); });
    for (const std::string& line : firstLines) log_->note(line);
    const TextResult<unattended::Switches> parsed = unattended::parseSwitches(arguments_);
    if (!parsed) {
        log_->note("cannot start: " + parsed.failure());
        reportBadCommandLine(arguments_, parsed.failure());
        return kExitCannotStart;
    }
    switches_ = *parsed;
    // A system DLL missing when it is first called, wherever that is: the program ends there.
    delayLoadFailures_.emplace([this](const std::string& reason) {
        log_->note("cannot continue: " + reason);
        if (!switches_.suppressMessageBoxes) showError(reason);
        logExit(kExitCannotStart);
        ExitProcess(kExitCannotStart);
    });
    if (dllSearch_.search == DllSearch::ProgramFolderStillSearched)
        log_->note(
            "DLL search: SetDefaultDllDirectories is missing on this Windows; the program's folder is "
            "still searched before the System folder");
    if (dllSearch_.notLoadedAhead)
        log_->note(withOsError(std::string("DLL search: cannot load ") + dllSearch_.notLoadedAhead +
                                   " from the System folder ahead of its users",
                               dllSearch_.loadAheadError));
    return std::nullopt;
}

std::optional<int> SetupProgram::makeHost() {
    // A password that stays in the environment would reach every program started from here.
    if (!*passwordVariable_) return cannotStart(passwordVariable_->failure());
    com_.emplace();
    if (!com_->ok()) return cannotStart(withHresult("COM cannot be initialised", com_->result()));
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
    if (!InitCommonControlsEx(&controls)) return cannotStart("The common controls cannot be initialised");

    HostAdapters& adapters = adapters_.emplace();
    // In its plain form before anything is found from it: Setup.ini here, Setup.zip in FormCreate.
    programPath_ = plainProgramPath(win32::narrow(ownProgramPath()));
    const std::string sourceDir = programPath_.substr(0, programPath_.find_last_of('\\'));
    const TextResult<ArchivePassword> archive = loadArchivePassword(adapters.fileSystem, **passwordVariable_,
                                                                    sourceDir + kSettingsFile);
    if (!archive) return cannotStart(archive.failure());
    if (!archive->absence.empty()) log_->note(archive->absence);
    services_.emplace(Services{adapters.fileSystem, adapters.registry, adapters.systemInfo, adapters.launcher,
                               adapters.shellLinks, adapters.clock, *adapters.database, adapters.ansiCodePage,
                               adapters.fileHolders, programPath_, archive->password, logFile_->path()});

    renderer_.emplace(instance_);
    nativeDialogs_.emplace([this] { return renderer_->mainWindow(); });
    dialogs_.emplace(*nativeDialogs_, *log_, switches_.suppressMessageBoxes);
    setupMutex_.emplace();
    if (const std::optional<int> exitCode = standAsideForAnotherSetup(*setupMutex_, *log_, *dialogs_)) return exitCode;
    application_.emplace(*dialogs_, windowShown() ? static_cast<ui::ApplicationHost&>(*renderer_) : headless_);
    application_->setTitle(product::kApplicationTitle);
    return std::nullopt;
}

std::optional<int> SetupProgram::wireForm() {
    renderer_->beforeEndingAtOnce = [this](int exitCode) { logExit(exitCode); };
    TfmMain& form = form_.emplace(*application_, *services_);
    // With a second processor the archive's entries are decoded on a worker while this thread
    // writes the files: the install run's steps and their order stay as they are.
    form.uzSetup.setDecodeAhead(win32::processorsThisProcessMayUse() > 1);
    form.pcSetup.onPageChange = [this](ui::Page& page) {
        log_->pageEntered(page.name());
        // The install run is about to write there: the directory as settled.
        if (&page == &form_->tsInstallFiles) log_->note("install directory: " + form_->FInstallDir);
    };
    form.onInstallStep = [this](const std::string& step) { log_->installStep(step); };
    form.onInstallStepsMustLast = [this] { logFile_->forceToDisk(); };
    form.onOutcomeShown = [this](const std::string& title, const std::string& details) {
        log_->outcome(title, details);
    };
    if (!windowShown()) return std::nullopt;
    try {
        renderer_->attach(*application_, form);
    } catch (const std::exception& error) {
        // No window can be made (no desktop): say why where a box can still appear.
        log_->note(std::string("cannot show the window: ") + error.what());
        dialogs_->show(DialogKind::Error, application_->title(), error.what());
        return kExitCannotStart;
    }
    return std::nullopt;
}

SetupProgram::Ending SetupProgram::runWizard() {
    TfmMain& form = *form_;
    try {
        application_->runHandler([&form] { form.FormCreate(); });
        checkArchiveBinding(ownArchiveBinding(), form.uzSetup, adapters_->fileSystem, programPath_, *log_, *dialogs_);
        if (windowShown()) renderer_->showMainWindow();
        log_->pageEntered(form.pcSetup.activePage()->name());
        application_->runHandler([&form] { form.FormShow(); });
        logGatheredFolders(*log_, form);
        if (switches_.mode == RunMode::Interactive) {
            renderer_->runMessageLoop();
            return {kExitCompleted, closedWizardMeaning(form)};
        }
        ui::UserActions actions(*application_, form);
        unattended::UnattendedInstall install(form, actions, switches_, *log_, [this] {
            return windowShown() ? renderer_->closed() : headless_.closed();
        });
        return {install.run()};
    } catch (const ProgramEnded& end) {
        return {end.exitCode};
    }
}

}  // namespace

int runSetupProgram(HINSTANCE instance, DllSearchOutcome dllSearch) {
    SetupProgram program(instance, std::move(dllSearch));
    return program.run();
}

}  // namespace velmora
