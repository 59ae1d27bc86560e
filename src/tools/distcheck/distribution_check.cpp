// The distribution check: the program's signature, the archive against the program's binding and
// its password as Setup.exe reads them, and the install run played on an in-memory machine
// (install_play.h).
#include "tools/distcheck/distribution_check.h"

#include <memory>
#include <optional>

#include "common/error.h"
#include "common/os_error.h"
#include "common/settings.h"
#include "host/archive_binding.h"
#include "host/archive_password.h"
#include "tools/distcheck/distribution_folder.h"
#include "tools/distcheck/install_play.h"
#include "tools/distcheck/plan_file_system.h"
#include "tools/distcheck/publisher_name.h"
#include "zip/archive.h"
#include "zip/entry_rules.h"
#include "zip/unzipper.h"

namespace velmora::distcheck {

namespace {

// The DOS attribute bits an entry can store for its file (read-only, hidden, system, archive).
constexpr std::uint32_t kDosFileBits = 0x01 | 0x02 | 0x04 | 0x20;

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// A file of the distribution that the system will not say is there or not: nothing about the
// distribution can be told, so the check does not run.
struct CannotCheck {
    std::string reason;
};

class DistributionCheck {
public:
    // Only a reference to `inputs` is kept, so the caller's object must outlive the check;
    // checkDistribution meets this by finishing the run within its own call.
    explicit DistributionCheck(const CheckInputs& inputs) : in_(inputs) { report_.distribution = inputs.distribution; }

    Report run() {
        const TextResult<std::vector<std::string>> strayNames = namesBesideTheDistribution(
            in_.fileSystem, in_.distribution, in_.separator);
        if (!strayNames) throw CannotCheck{strayNames.failure()};
        reportStrayNames(*strayNames, report_);
        checkProgram();
        const std::string archivePath = pathInDistribution(kArchiveName);
        if (!lookUp(archivePath)) {
            report_.error("no-archive", 0, std::string("no ") + kArchiveName + " in the distribution folder");
            return std::move(report_);
        }
        if (!readPassword()) return std::move(report_);
        PlanFileSystem machine(in_.fileSystem, archivePath);
        zip::Unzipper unzipper(machine);
        unzipper.setPassword(password_.password);
        std::unique_ptr<zip::Archive> archive;
        try {
            unzipper.setFileName(archivePath);
            archive = zip::Archive::open(in_.fileSystem, archivePath);
        } catch (const Error& error) {
            report_.error("archive-unreadable", 0, error.what());
            return std::move(report_);
        }
        checkBinding(*archive);
        InstallPlay play(in_, report_, *archive, machine, unzipper);
        play.run();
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

    // The attribute bits of what the folder holds by that name, nothing when it holds nothing; a
    // name the system cannot look up (no access) is no answer.
    std::optional<std::uint32_t> lookUp(const std::string& path) const {
        const OsResult<std::uint32_t> bits = in_.fileSystem.attributes(path);
        if (bits) return *bits;
        if (bits.error() == os_error::kFileNotFound || bits.error() == os_error::kPathNotFound) return std::nullopt;
        throw CannotCheck{"cannot look up " + path + ": " + in_.fileSystem.describeError(bits.error()) + " (" +
                          std::to_string(bits.error().code()) + ")"};
    }

    void checkProgram() {
        const std::string program = pathInDistribution(kProgramName);
        const std::optional<std::uint32_t> programBits = lookUp(program);
        if (!programBits || (*programBits & file_attr::kDirectory)) {
            report_.error("no-setup-program", 0, std::string("no ") + kProgramName + " in the distribution folder");
            if (!in_.expectedPublisher.empty()) reportPublisher();
            return;
        }
        if (!in_.verifySignature) return;
        report_.signature = in_.verifySignature(program);
        const SignatureReport& signature = report_.signature;
        switch (signature.state) {
            case SignatureReport::State::unsigned_:
                report_.warning("unsigned", 0,
                                std::string(kProgramName) + " is not signed: Windows warns of an unknown publisher");
                break;
            case SignatureReport::State::valid:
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
            case SignatureReport::State::forgedCertificate:
                report_.error("certificate-forged", 0,
                              "the certificate " + quoted(signature.forged) + " in the signature of " + kProgramName +
                                  " is not signed by its issuer: it was changed after it was issued (" +
                                  signature.detail + ")");
                break;
            case SignatureReport::State::unreadable:
                report_.error("signature-unreadable", 0,
                              std::string("cannot check the signature of ") + kProgramName + ": " + signature.detail);
                break;
            case SignatureReport::State::notChecked: break;
        }
        if (!in_.expectedPublisher.empty()) reportPublisher();
    }

    // Setup.zip against the binding in Setup.exe, judged by the program's own rule. A program the
    // signature check could not read is told already.
    void checkBinding(zip::Archive& archive) {
        if (report_.signature.state == SignatureReport::State::unreadable) return;
        const std::string program = pathInDistribution(kProgramName);
        const auto opened = in_.fileSystem.openForReading(program);
        if (!opened)
            throw CannotCheck{"cannot read " + program + ": " + in_.fileSystem.describeError(opened.error()) + " (" +
                              std::to_string(opened.error().code()) + ")"};
        const TextResult<ArchiveBinding> binding = readProgramBinding(**opened, in_.fileSystem);
        const std::string refuses = std::string("; ") + kProgramName + " refuses it and installs nothing (exit code 8)";
        if (!binding) {
            // A block it cannot read makes the program refuse every archive.
            report_.error("archive-mismatch", 0,
                          std::string("the archive binding in ") + kProgramName + " cannot be read (" +
                              binding.failure() + ")" + refuses);
            return;
        }
        const std::string anyArchive = ": it installs any " + std::string(kArchiveName) +
                                       " beside it, a changed or swapped one too (build with build_dist.sh)";
        if (binding->state == ArchiveBinding::State::noBlock) {
            report_.warning("archive-not-bound", 0,
                            std::string(kProgramName) + " has no place for an archive binding" + anyArchive);
            return;
        }
        if (binding->state == ArchiveBinding::State::unbound) {
            report_.warning("archive-not-bound", 0, std::string(kProgramName) + " is bound to no archive" + anyArchive);
            return;
        }
        const std::unique_ptr<Sha256> sha256 = in_.newSha256();
        const ArchiveJudgement judgement = judgeArchive(*binding, archive.file(), in_.fileSystem, *sha256);
        if (judgement.verdict == ArchiveJudgement::Verdict::matches) return;
        report_.error("archive-mismatch", 0, archiveRefusal(kArchiveName, kProgramName, judgement) + refuses);
    }

    // Only a signature that verifies names a publisher; a forged or changed one is told already.
    void reportPublisher() {
        const SignatureReport& signature = report_.signature;
        const std::string expected = " the publisher " + quoted(in_.expectedPublisher);
        if (signature.state == SignatureReport::State::valid) {
            if (!sameDistinguishedName(signature.signer, in_.expectedPublisher))
                report_.error(
                    "wrong-publisher", 0,
                    std::string(kProgramName) + " is signed by " + quoted(signature.signer) + ", not by" + expected);
        } else if (signature.state == SignatureReport::State::unsigned_ ||
                   signature.state == SignatureReport::State::notChecked) {
            report_.error("wrong-publisher", 0, std::string(kProgramName) + " is not signed by" + expected);
        }
    }

    // The password as a customer's Setup.exe reads it as it starts: from Setup.ini, as no
    // customer has this machine's VELMORA_ARCHIVE_PASSWORD. A settings file it refuses keeps it
    // from starting at all, so nothing more is played.
    bool readPassword() {
        const std::string settings = pathInDistribution(kSettingsName);
        TextResult<ArchivePassword> read = loadArchivePassword(in_.fileSystem, std::nullopt, settings);
        if (!read) {
            report_.error("settings-unreadable", 0, std::string(kProgramName) + " does not start: " + read.failure());
            return false;
        }
        password_ = std::move(*read);
        PasswordReport& source = report_.password;
        source.source = password_.source == PasswordSource::settingsFile ? PasswordReport::Source::settingsFile
                                                                         : PasswordReport::Source::none;
        if (!in_.passwordVariable) return true;
        // What Setup.exe would use on this machine, by its own rule.
        const TextResult<ArchivePassword> here = loadArchivePassword(in_.fileSystem, in_.passwordVariable, settings);
        source.environment = here && here->password == password_.password ? PasswordReport::Environment::same
                                                                          : PasswordReport::Environment::different;
        if (source.environment == PasswordReport::Environment::different)
            report_.error("password-differs", 0,
                          std::string(kPasswordVariable) + " is set and differs from " +
                              (password_.source == PasswordSource::settingsFile
                                   ? std::string(kSettingsName) + "'s ArchivePassword"
                                   : std::string("the password a customer gets (") + kSettingsName + " gives none)") +
                              ": Setup.exe on this machine would take it, a customer's reads " + kSettingsName +
                              " (the check plays " + kSettingsName + "'s)");
        return true;
    }

    void reportPassword(const std::vector<std::string>& failures) {
        if (failures.empty()) return;
        std::string names;
        for (std::size_t i = 0; i < failures.size() && i < 5; ++i) names += (i ? ", " : "") + quoted(failures[i]);
        if (failures.size() > 5) names += ", ...";
        std::string source;
        if (password_.source == PasswordSource::settingsFile)
            source = std::string("the password from ") + kSettingsName + " fails";
        else source = std::string("there is no password (") + kSettingsName + " gives none)";
        report_.error("password", 0,
                      source + " for " + std::to_string(failures.size()) + " encrypted entr" +
                          (failures.size() == 1 ? "y" : "ies") + ": " + names);
    }

    void checkAttributeBits(const zip::Archive& archive) {
        std::vector<std::string> bare;
        for (const zip::CentralEntry& entry : archive.entries())
            if (!zip::isFolderEntry(entry) && (entry.externalAttributes & kDosFileBits) == 0)
                bare.push_back(entry.name);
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

TextResult<Report> checkDistribution(const CheckInputs& inputs) {
    try {
        return DistributionCheck(inputs).run();
    } catch (const CannotCheck& cannot) {
        return textFailure(cannot.reason);
    }
}

}  // namespace velmora::distcheck
