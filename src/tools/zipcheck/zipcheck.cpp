// The zipcheck tool's work, independent of the platform's entry point.
#include "tools/zipcheck/zipcheck.h"

#include "common/error.h"
#include "zip/unzipper.h"

namespace velmora::tools {

namespace {

// Parses the arguments, fetches the password from the named environment variable if one was given,
// then opens the archive and extracts by mask into the target folder. The observer writes a line
// to the output stream as the unzipper reports an entry, while errors go to the error stream. The
// exit status tells which stage failed.
constexpr const char* kUsage = "usage: zipcheck [--password-env NAME] [--mask MASK] ARCHIVE TARGET_DIR\n";

struct Options {
    std::optional<std::string> passwordVariable;
    std::string mask = "*.*";
    std::vector<std::string> positional;
};

// Options and positional arguments may come in any order. After an error message it returns
// nullopt, and the caller then adds the usage line.
std::optional<Options> parse(const std::vector<std::string>& arguments, std::ostream& err) {
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--password-env" || argument == "--mask") {
            // The next argument is taken as the value whatever it looks like, so "--mask --x" sets
            // the mask to "--x". A repeated option keeps its last value.
            if (i + 1 >= arguments.size()) {
                err << "zipcheck: " << argument << " needs a value\n";
                return std::nullopt;
            }
            (argument == "--mask" ? options.mask : options.passwordVariable.emplace()) = arguments[++i];
        } else if (argument.rfind("--", 0) == 0) {
            // Only a leading "--" marks an option, so "-x" ends up among the positional arguments.
            err << "zipcheck: unknown option " << argument << "\n";
            return std::nullopt;
        } else {
            options.positional.push_back(argument);
        }
    }
    if (options.positional.size() != 2) {
        err << "zipcheck: expected an archive and a target folder\n";
        return std::nullopt;
    }
    return options;
}

// One line for every entry of the archive, selected or not: "extracted NAME" or "skipped NAME: why".
class EveryEntryReport : public zip::ExtractionObserver {
public:
    explicit EveryEntryReport(std::ostream& out) : out_(out) {}
    void entryDone(const zip::EntryOutcome& outcome) override { line(outcome); }
    void entryNotSelected(const zip::EntryOutcome& outcome) override { line(outcome); }

private:
    void line(const zip::EntryOutcome& outcome) {
        if (outcome.extracted) out_ << "extracted " << outcome.storedName << "\n";
        else out_ << "skipped " << outcome.storedName << ": " << outcome.reason << "\n";
    }
    std::ostream& out_;
};

}  // namespace

int runZipCheck(const std::vector<std::string>& arguments, FileSystem& fileSystem, const EnvironmentLookup& environment,
                bool decodeAhead, std::ostream& out, std::ostream& err) {
    const std::optional<Options> options = parse(arguments, err);
    if (!options) {
        err << kUsage;
        return kBadArguments;
    }
    std::string password;
    if (options->passwordVariable) {
        const std::optional<std::string> value = environment(*options->passwordVariable);
        if (!value) {
            err << "zipcheck: the environment variable " << *options->passwordVariable << " is not set\n";
            return kBadArguments;
        }
        password = *value;
    }
    const std::string& archive = options->positional[0];
    const std::string& target = options->positional[1];

    zip::Unzipper unzipper(fileSystem);
    unzipper.setPassword(password);
    unzipper.setDecodeAhead(decodeAhead);
    EveryEntryReport report(out);
    try {
        unzipper.setFileName(archive);
    } catch (const Error& error) {
        err << "zipcheck: " << error.what() << "\n";
        return kArchiveNotOpened;
    }
    try {
        unzipper.setBaseDirectory(target);
        unzipper.extractFiles(options->mask, report);
    } catch (const Error& error) {
        err << "zipcheck: " << error.what() << "\n";
        return kBadArguments;
    }
    return kArchiveOpened;
}

}  // namespace velmora::tools
