// The distribution check: the program's signature, the archive and its password as Setup.exe
// reads them, and the install run played on an in-memory machine (install_play.h).
#include "tools/distcheck/distribution_check.h"

#include <memory>

#include "common/error.h"
#include "common/product.h"
#include "common/settings.h"
#include "host/archive_password.h"
#include "tools/distcheck/install_play.h"
#include "tools/distcheck/plan_file_system.h"
#include "zip/archive.h"
#include "zip/entry_rules.h"
#include "zip/unzipper.h"

namespace velmora::distcheck {

namespace {

// The names in the distribution folder, without the leading backslash.
constexpr const char* kArchiveName = product::kArchiveName + 1;
constexpr const char* kProgramName = "Setup.exe";
// Points one character into kSettingsFile, which runSetupProgram appends whole to a folder path;
// the constant must therefore keep exactly one leading separator.
constexpr const char* kSettingsName = kSettingsFile + 1;

// The DOS attribute bits an entry can store for its file (read-only, hidden, system, archive).
constexpr std::uint32_t kDosFileBits = 0x01 | 0x02 | 0x04 | 0x20;

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// Runs one check and collects its findings in report_. A problem that makes the later steps
// meaningless ends run() early with the findings so far, while a missing or unsigned program does
// not, so one run can report it together with archive problems. An object serves a single run,
// because run() moves report_ out.
class DistributionCheck {
public:
    // Only a reference to `inputs` is kept, so the caller's object must outlive the check;
    // checkDistribution meets this by finishing the run within its own call.
    explicit DistributionCheck(const CheckInputs& inputs) : in_(inputs) { report_.distribution = inputs.distribution; }

    Report run() {
        checkProgram();
        const std::string archivePath = pathInDistribution(kArchiveName);
        if (!in_.fileSystem.exists(archivePath)) {
            report_.error("no-archive", 0, std::string("no ") + kArchiveName + " in the distribution folder");
            // report_ is a member, so a plain return would copy it; the explicit move hands the
            // findings over.
            return std::move(report_);
        }
        if (!readPassword()) return std::move(report_);
        PlanFileSystem machine(in_.fileSystem, archivePath);
        zip::Unzipper unzipper(machine);
        unzipper.setPassword(password_.password);
        std::unique_ptr<zip::Archive> archive;
        // An Error from either call becomes the same finding and ends the check, since without an
        // entry list there is nothing to play.
        try {
            unzipper.setFileName(archivePath);
            archive = zip::Archive::open(in_.fileSystem, archivePath);
        } catch (const Error& error) {
            report_.error("archive-unreadable", 0, error.what());
            return std::move(report_);
        }
        InstallPlay play(in_, report_, *archive, machine, unzipper);
        play.run();
        // The failures are those the play met, so this must follow play.run().
        reportPassword(play.passwordFailures());
        checkAttributeBits(*archive);
        return std::move(report_);
    }

private:
    std::string pathInDistribution(const char* name) const {
        std::string folder = in_.distribution;
        // Either slash counts as an ending, whatever in_.separator is: "dist" becomes
        // "dist/Setup.exe" with '/', and "C:\dist\" gets nothing added. An empty folder gives the
        // bare file name.
        if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += in_.separator;
        return folder + name;
    }

    void checkProgram() {
        const std::string program = pathInDistribution(kProgramName);
        if (!in_.fileSystem.isFile(program)) {
            report_.error("no-setup-program", 0, std::string("no ") + kProgramName + " in the distribution folder");
            return;
        }
        // An empty verifier is allowed and leaves the report's signature at its default, with no
        // finding.
        if (!in_.verifySignature) return;
        report_.signature = in_.verifySignature(program);
        const SignatureReport& signature = report_.signature;
        switch (signature.state) {
            case SignatureReport::State::unsigned_:
                report_.warning("unsigned", 0,
                                std::string(kProgramName) + " is not signed: Windows warns of an unknown publisher");
                break;
            case SignatureReport::State::valid:
                // A signature that matches can still lead to a root this machine does not accept;
                // that is a warning, so alone it gives exit status 1, whereas a mismatch is an
                // error and gives 2.
                if (!signature.rootTrusted)
                    report_.warning("signature-untrusted", 0,
                                    std::string(kProgramName) + " is signed by " + signature.signer +
                                        ", whose root certificate this machine does not trust");
                break;
            case SignatureReport::State::mismatch:
                report_.error("signature-mismatch", 0,
                              std::string(kProgramName) + " has a signature that does not match it" +
                                  (signature.signer.empty() ? "" : " (signed by " + signature.signer + ")") + ": " +
                                  signature.detail);
                break;
            case SignatureReport::State::unreadable:
                report_.error("signature-unreadable", 0,
                              std::string("cannot check the signature of ") + kProgramName + ": " + signature.detail);
                break;
            case SignatureReport::State::notChecked: break;
        }
    }

    // The password as Setup.exe reads it as it starts; a settings file it refuses keeps it from
    // starting at all, so nothing more is played.
    bool readPassword() {
        password_ = loadArchivePassword(in_.fileSystem, in_.passwordVariable, pathInDistribution(kSettingsName));
        // Having no password is not a problem at this point: the check goes on, and reportPassword
        // complains only if encrypted entries failed for want of one.
        if (password_.problem.empty()) return true;
        report_.error("settings-unreadable", 0, std::string(kProgramName) + " does not start: " + password_.problem);
        return false;
    }

    void reportPassword(const std::vector<std::string>& failures) {
        if (failures.empty()) return;
        std::string names;
        // At most five names are spelled out, but the count below covers them all: 7 failures give
        // five names, then ", ...", and "7 encrypted entries".
        for (std::size_t i = 0; i < failures.size() && i < 5; ++i) names += (i ? ", " : "") + quoted(failures[i]);
        if (failures.size() > 5) names += ", ...";
        std::string source;
        switch (password_.source) {
            case PasswordSource::environment: source = std::string("the password from ") + kPasswordVariable + " fails"; break;
            case PasswordSource::settingsFile: source = std::string("the password from ") + kSettingsName + " fails"; break;
            case PasswordSource::none:
                source = std::string("there is no password (neither ") + kPasswordVariable + " nor " + kSettingsName +
                         " gives one)";
                break;
        }
        report_.error("password", 0,
                      source + " for " + std::to_string(failures.size()) + " encrypted entr" +
                          (failures.size() == 1 ? "y" : "ies") + ": " + names);
    }

    void checkAttributeBits(const zip::Archive& archive) {
        std::vector<std::string> bare;
        // The mask adds up to 0x27, and any one of its bits is enough to keep an entry off the
        // list: 0x20 passes, while 0x81A40000, a Unix mode in the high half, masks to 0 and is
        // listed. Folder entries are left out, since the mask concerns files.
        for (const zip::CentralEntry& entry : archive.entries())
            if (!zip::isFolderEntry(entry) && (entry.externalAttributes & kDosFileBits) == 0) bare.push_back(entry.name);
        if (bare.empty()) return;
        std::string names;
        for (std::size_t i = 0; i < bare.size() && i < 3; ++i) names += (i ? ", " : "") + quoted(bare[i]);
        if (bare.size() > 3) names += ", ...";
        report_.warning("no-dos-attributes", 0,
                        std::to_string(bare.size()) + " entr" + (bare.size() == 1 ? "y stores" : "ies store") +
                            " no DOS attribute bits (" + names +
                            "): an archive made on Unix; their files get the archive bit alone");
    }

    const CheckInputs& in_;
    Report report_;
    ArchivePassword password_;
};

}  // namespace

Report checkDistribution(const CheckInputs& inputs) { return DistributionCheck(inputs).run(); }

}  // namespace velmora::distcheck
