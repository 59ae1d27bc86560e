// distcheck's command line: arguments, the scratch folder, and the report's form.
#include "tools/distcheck/distcheck.h"

#include "common/settings.h"
#include "tools/distcheck/report_output.h"
#include "tools/distcheck/shown_text.h"

namespace velmora::distcheck {

namespace {

constexpr const char* kUsage =
    "usage: distcheck [--json] [--publisher \"CN=...\"] DIST_DIR\n"
    "  Checks the distribution folder DIST_DIR (Setup.exe, Setup.zip, Setup.ini) as the setup program\n"
    "  would install it. --publisher: Setup.exe must be signed by that name (its attributes in any\n"
    "  order). Exit status: 0 clean, 1 warnings only, 2 errors, 3 the check could not run.\n";

// Removes the scratch folder (empty by then: each template's copy is deleted after its check).
class ScratchFolder {
public:
    ScratchFolder(FileSystem& fileSystem, std::string path) : fileSystem_(fileSystem), path_(std::move(path)) {}
    // A folder that cannot go is left in the temporary folder, empty: nothing the check judges.
    ~ScratchFolder() { fileSystem_.removeDirectory(path_).ignore(); }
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
    std::string publisher;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--json") {
            asJson = true;
        } else if (argument == "--publisher") {
            if (i + 1 == arguments.size() || arguments[i + 1].empty()) {
                err << "distcheck: --publisher needs a name such as \"CN=Velmora Software\"\n" << kUsage;
                return kCannotCheck;
            }
            publisher = arguments[++i];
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
    const std::string& folder = positional[0];
    const OsResult<std::uint32_t> folderBits = host.fileSystem.attributes(folder);
    if (!folderBits || !(*folderBits & file_attr::kDirectory)) {
        err << "distcheck: " << terminalText(folder)
            << (folderBits ? " is not a folder" : ": " + host.fileSystem.describeError(folderBits.error())) << "\n";
        return kCannotCheck;
    }
    const TextResult<std::string> scratchPath = host.makeScratchFolder();
    if (!scratchPath) {
        err << "distcheck: cannot make a scratch folder: " << scratchPath.failure() << "\n";
        return kCannotCheck;
    }
    const ScratchFolder scratch(host.fileSystem, *scratchPath);

    const TextResult<Report> report = checkDistribution(
        {host.fileSystem, folder, host.separator, host.environment(kPasswordVariable), host.ansiCodePage,
         scratch.path(), host.verifySignature, publisher, host.newSha256});
    if (!report) {
        err << "distcheck: " << terminalText(report.failure()) << "\n";
        return kCannotCheck;
    }
    if (asJson) writeJson(*report, out);
    else writeText(*report, out);
    return exitStatusOf(*report);
}

}  // namespace velmora::distcheck
