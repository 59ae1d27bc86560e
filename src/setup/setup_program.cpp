// The setup program: host set-up, the wizard window, and either the message loop (the wizard a
// user walks) or an unattended install driven by the command-line switches.
#include "setup/setup_program.h"

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <vector>

#include "common/error.h"
#include "common/exit_codes.h"
#include "common/os_error.h"
#include "common/product.h"
#include "common/settings.h"
#include "host/archive_password.h"
#include "host/program_path.h"
#include "platform/win32/clock.h"
#include "platform/win32/os_error_text.h"
#include "platform/win32/processors.h"
#include "platform/win32/scoped_handle.h"
#include "platform/win32/text.h"
#include "setup/archive_check.h"
#include "setup/delay_load_failure.h"
#include "setup/host_adapters.h"
#include "setup/log_file.h"
#include "setup/own_archive_binding.h"
#include "setup/taken_variable.h"
#include "setup/one_setup_at_a_time.h"
#include "ui/application.h"
#include "ui/user_actions.h"
#include "ui/win32/dialogs.h"
#include "ui/win32/renderer.h"
#include "unattended/closed_wizard.h"
#include "unattended/headless_host.h"
#include "unattended/logging_dialogs.h"
#include "unattended/switches.h"
#include "unattended/unattended_install.h"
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

void reportBadCommandLine(const std::vector<std::string>& arguments, const std::string& error) {
    if (unattended::asksForNoMessageBoxes(arguments)) return;
    const std::string text = error +
                             "\r\n\r\nSwitches: /SILENT, /VERYSILENT, /SUPPRESSMSGBOXES, /DIR=\"folder\", "
                             "/TASKS=\"desktopicon,startmenu,demodata\", /CURRENTUSER, /ALLUSERS, "
                             "/THERAPIST=\"name\", /RUN, /LOG=\"file\", /CLOSEAPPLICATIONS";
    MessageBoxW(nullptr, win32::widen(text).c_str(), win32::widen(product::kApplicationTitle).c_str(),
                MB_OK | MB_ICONERROR);
}

void showError(const std::string& text) {
    MessageBoxW(nullptr, win32::widen(text).c_str(), win32::widen(product::kApplicationTitle).c_str(),
                MB_OK | MB_ICONERROR);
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
        firstLines.push_back(withOsError("log: cannot open \"" + *named + "\" named by /LOG", log.error()));
    }
    win32::LocalClock clock;
    LogFile log = LogFile::newInTempFolder(clock.now());
    if (log.isOpen()) firstLines.insert(firstLines.begin(), "log: " + log.path());
    return log;
}

// `meaning`: how the run ended where the code alone does not say (a wizard its user closed).
void logExit(unattended::SetupLog& log, int exitCode, const std::string& meaning = {}) {
    log.note("exit " + std::to_string(exitCode) + " (" +
             (meaning.empty() ? unattended::exitCodeMeaning(exitCode) : meaning) + ")");
}

// Whether the raw command line asks for no boxes, read without the shell's splitting: the shell
// is one of the DLLs that must not load while the DLL search is not limited.
bool rawCommandLineAsksForNoMessageBoxes() {
    return unattended::asksForNoMessageBoxes(unattended::splitAtBlanks(win32::narrow(GetCommandLineW())));
}

// The folders the host reported, one line each, so that a log names the places the run writes to
// ("(not reported)" for a folder the host left out).
void logGatheredFolders(unattended::SetupLog& log, const SetupState& state) {
    const struct {
        const char* name;
        const std::string& path;
    } folders[] = {{"ProgramFiles", state.FProgramFilesDir},     {"Windows", state.FWindowsDir},
                   {"System", state.FSystemDir},                 {"CommonDesktopDir", state.FCommonDesktopDir},
                   {"CommonPrograms", state.FCommonProgramsDir}, {"DesktopDir", state.FDesktopDir},
                   {"Programs", state.FProgramsDir}};
    for (const auto& folder : folders)
        log.note(std::string("folder ") + folder.name + ": " + (folder.path.empty() ? "(not reported)" : folder.path));
}

}  // namespace

int runSetupProgram(HINSTANCE instance, DllSearchOutcome dllSearch) {
    if (dllSearch.search == DllSearch::Unrestricted) {
        // Nothing that would load a DLL may run, the log's switch cannot be read without the
        // shell: a box is all that can tell why.
        if (!rawCommandLineAsksForNoMessageBoxes())
            showError(withOsError("Setup cannot limit where Windows looks for its DLLs to the System folder",
                                  dllSearch.error));
        return kExitCannotStart;
    }

    // Before anything that could start a program (COM's window makes Wine start its desktop
    // process): none that this one starts inherits the archive password.
    const TextResult<std::optional<std::string>> passwordVariable = takeEnvironmentVariable(kPasswordVariable);
    const std::vector<std::string> arguments = commandLineArguments();
    const unattended::ParsedSwitches parsed = unattended::parseSwitches(arguments);
    const unattended::Switches& switches = parsed.switches;
    // Opened before the command line is judged, so that a mistyped switch in a run without
    // boxes is still told somewhere (a /LOG read before the mistake is honoured).
    std::vector<std::string> firstLines;
    LogFile logFile = openSetupLog(switches.logFile, firstLines);
    unattended::SetupLog log([&logFile](const std::string& line) { logFile.writeLine(line); });
    for (const std::string& line : firstLines) log.note(line);
    if (!parsed.error.empty()) {
        log.note("cannot start: " + parsed.error);
        reportBadCommandLine(arguments, parsed.error);
        logExit(log, kExitCannotStart);
        return kExitCannotStart;
    }
    // Why the program stops before its window: logged, and shown unless boxes are suppressed.
    const auto cannotStart = [&](const std::string& reason) {
        log.note("cannot start: " + reason);
        if (!switches.suppressMessageBoxes) showError(reason);
        logExit(log, kExitCannotStart);
        return kExitCannotStart;
    };
    // A system DLL missing when it is first called, wherever that is: the program ends there.
    const DelayLoadFailureGuard delayLoadFailures([&](const std::string& reason) {
        log.note("cannot continue: " + reason);
        if (!switches.suppressMessageBoxes) showError(reason);
        logExit(log, kExitCannotStart);
        ExitProcess(kExitCannotStart);
    });
    if (dllSearch.search == DllSearch::ProgramFolderStillSearched)
        log.note("DLL search: SetDefaultDllDirectories is missing on this Windows; the program's folder is "
                 "still searched before the System folder");
    if (dllSearch.notLoadedAhead)
        log.note(withOsError(std::string("DLL search: cannot load ") + dllSearch.notLoadedAhead +
                                 " from the System folder ahead of its users",
                             dllSearch.loadAheadError));

    // A password that stays in the environment would reach every program started from here.
    if (!passwordVariable) return cannotStart(passwordVariable.failure());
    ComApartment com;
    if (!com.ok()) return cannotStart(withHresult("COM cannot be initialised", com.result()));
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
    if (!InitCommonControlsEx(&controls)) return cannotStart("The common controls cannot be initialised");

    HostAdapters adapters;
    // In its plain form before anything is found from it: Setup.ini here, Setup.zip in FormCreate.
    const std::string programPath = plainProgramPath(win32::narrow(ownProgramPath()));
    const std::string sourceDir = programPath.substr(0, programPath.find_last_of('\\'));
    const ArchivePassword archive = loadArchivePassword(
        adapters.fileSystem, *passwordVariable, sourceDir + kSettingsFile);
    if (!archive.problem.empty()) return cannotStart(archive.problem);
    if (!archive.absence.empty()) log.note(archive.absence);
    Services services{adapters.fileSystem,  adapters.registry,    adapters.systemInfo, adapters.launcher,
                      adapters.shellLinks,  adapters.clock,       *adapters.database,  adapters.ansiCodePage,
                      adapters.fileHolders, programPath,          archive.password,    logFile.path()};

    win32::Win32Renderer renderer(instance);
    win32::Win32Dialogs nativeDialogs([&renderer] { return renderer.mainWindow(); });
    unattended::LoggingDialogs dialogs(nativeDialogs, log, switches.suppressMessageBoxes);
    // Before the window and the first step: held to the program's end, so that a second setup
    // stands aside while this one runs.
    const SetupMutex setupMutex;
    if (const std::optional<int> exitCode = standAsideForAnotherSetup(setupMutex, log, dialogs)) {
        logExit(log, *exitCode);
        return *exitCode;
    }
    unattended::HeadlessHost headless;
    const bool windowShown = switches.mode != RunMode::VerySilent;
    ui::Application application(dialogs, windowShown ? static_cast<ui::ApplicationHost&>(renderer) : headless);
    application.setTitle(product::kApplicationTitle);
    renderer.beforeEndingAtOnce = [&log](int exitCode) { logExit(log, exitCode); };

    TfmMain form(application, services);
    // With a second processor the archive's entries are decoded on a worker while this thread
    // writes the files: the install run's steps and their order stay as they are.
    form.uzSetup.setDecodeAhead(win32::processorsThisProcessMayUse() > 1);
    form.pcSetup.onPageChange = [&log, &form](ui::Page& page) {
        log.pageEntered(page.name());
        // The install run is about to write there: the directory as settled.
        if (&page == &form.tsInstallFiles) log.note("install directory: " + form.FInstallDir);
    };
    form.onInstallStep = [&log](const std::string& step) { log.installStep(step); };
    form.onInstallStepsMustLast = [&logFile] { logFile.forceToDisk(); };
    form.onOutcomeShown = [&log](const std::string& title, const std::string& details) {
        log.outcome(title, details);
    };
    // The windows go before the form and the application they point to (the renderer itself
    // outlives both): a message sent while they are torn down then reaches nothing destroyed.
    struct WindowsGoFirst {
        win32::Win32Renderer& renderer;
        ~WindowsGoFirst() { renderer.detach(); }
    } windowsGoFirst{renderer};
    if (windowShown) {
        try {
            renderer.attach(application, form);
        } catch (const std::exception& error) {
            // No window can be made (no desktop): say why where a box can still appear.
            log.note(std::string("cannot show the window: ") + error.what());
            if (!switches.suppressMessageBoxes)
                MessageBoxW(nullptr, win32::widen(error.what()).c_str(), win32::widen(application.title()).c_str(),
                            MB_OK | MB_ICONERROR);
            return kExitCannotStart;
        }
    }

    int exitCode = kExitCompleted;
    std::string ending;
    try {
        application.runHandler([&form] { form.FormCreate(); });
        checkArchiveBinding(ownArchiveBinding(), form.uzSetup, adapters.fileSystem, programPath, log,
                            unattended::asksForNoMessageBoxes(arguments));
        if (windowShown) renderer.showMainWindow();
        log.pageEntered(form.pcSetup.activePage()->name());
        application.runHandler([&form] { form.FormShow(); });
        logGatheredFolders(log, form);
        if (switches.mode == RunMode::Interactive) {
            renderer.runMessageLoop();
            ending = unattended::closedWizardMeaning(form);
        } else {
            ui::UserActions actions(application, form);
            unattended::UnattendedInstall install(form, actions, switches, log, [&] {
                return windowShown ? renderer.closed() : headless.closed();
            });
            exitCode = install.run();
        }
    } catch (const ProgramEnded& end) {
        exitCode = end.exitCode;
    }
    logExit(log, exitCode, ending);
    return exitCode;
}

}  // namespace velmora
