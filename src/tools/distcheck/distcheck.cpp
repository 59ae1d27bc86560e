// distcheck's command line: arguments, the scratch folder, and the report's form.
#include "tools/distcheck/distcheck.h"

#include "common/settings.h"
#include "tools/distcheck/report_output.h"

namespace velmora::distcheck {

namespace {

// Turns the command line into one distribution check and its printed report. runDistCheck sorts
// the arguments, confirms the folder, makes a scratch folder and only then calls
// checkDistribution, whose Report goes to `out` as text or JSON and also sets the exit status.
// Usage errors and set-up failures go to `err` instead and give kCannotCheck. ScratchFolder ties
// the temporary folder to the scope of the call.
constexpr const char* kUsage =
    "usage: distcheck [--json] DIST_DIR\n"
    "  Checks the distribution folder DIST_DIR (Setup.exe, Setup.zip, Setup.ini) as the setup program\n"
    "  would install it. Exit status: 0 clean, 1 warnings only, 2 errors, 3 the check could not run.\n";

// Removes the scratch folder (empty by then: each template's copy is deleted after its check).
class ScratchFolder {
public:
    ScratchFolder(FileSystem& fileSystem, std::string path) : fileSystem_(fileSystem), path_(std::move(path)) {}
    ~ScratchFolder() { fileSystem_.removeDirectory(path_); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    FileSystem& fileSystem_;
    std::string path_;
};

}  // namespace

int runDistCheck(const std::vector<std::string>& arguments, Host& host, std::ostream& out, std::ostream& err) {
    bool asJson = false;
    std::vector<std::string> positional;
    // Arguments are judged in order and the first deciding one ends the run: "--help --bad" prints
    // the usage and returns kClean, "--bad --help" fails. A single dash other than -h counts as a
    // folder name.
    for (const std::string& argument : arguments) {
        if (argument == "--json") {
            asJson = true;
        } else if (argument == "--help" || argument == "-h") {
            out << kUsage;
            return kClean;
        } else if (argument.rfind("--", 0) == 0) {
            err << "distcheck: unknown option " << argument << "\n" << kUsage;
            return kCannotCheck;
        } else {
            positional.push_back(argument);
        }
    }
    if (positional.size() != 1) {
        err << "distcheck: expected one distribution folder\n" << kUsage;
        return kCannotCheck;
    }
    if (!host.fileSystem.isDirectory(positional[0])) {
        err << "distcheck: " << positional[0] << " is not a folder\n";
        return kCannotCheck;
    }
    const TextResult<std::string> scratchPath = host.makeScratchFolder();
    if (!scratchPath) {
        err << "distcheck: cannot make a scratch folder: " << scratchPath.failure() << "\n";
        return kCannotCheck;
    }
    // This must be a named object: a temporary would be destroyed at the end of this statement and
    // remove the folder before checkDistribution is given its path.
    const ScratchFolder scratch(host.fileSystem, *scratchPath);

    const Report report = checkDistribution({host.fileSystem, positional[0], host.separator,
                                             host.environment(kPasswordVariable), host.ansiCodePage, scratch.path(),
                                             host.verifySignature});
    if (asJson)
        writeJson(report, out);
    else
        writeText(report, out);
    return exitStatusOf(report);
}

}  // namespace velmora::distcheck
