// The distribution check: the install run's manifest, extraction and later steps, played on an
// in-memory machine with the product's own reader, manifest reader and mask matching.
#include "tools/distcheck/distribution_check.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "common/ascii.h"
#include "common/error.h"
#include "common/product.h"
#include "common/settings.h"
#include "install/manifest.h"
#include "install/overwrite.h"
#include "tools/distcheck/plan_file_system.h"
#include "tools/distcheck/template_check.h"
#include "tools/distcheck/whole_file.h"
#include "zip/archive.h"
#include "zip/entry_names.h"
#include "zip/entry_rules.h"
#include "zip/mask.h"
#include "zip/unzipper.h"

namespace velmora::distcheck {

namespace {

// The archive as a name in the distribution folder, without the leading backslash.
constexpr const char* kArchiveName = product::kArchiveName + 1;
constexpr const char* kProgramName = "Setup.exe";
constexpr const char* kSettingsName = "Setup.ini";

// The in-memory machine's folders. Any install directory would do: the install run appends the
// manifest's folder texts to it as they stand.
constexpr const char* kInstallDir = "C:\\Velmora";
constexpr const char* kWindowsDir = "C:\\Windows";
constexpr const char* kTempFolder = "C:\\Velmora\\temp";

// The files the steps after the extraction open by name, and who needs each.
struct ExpectedFile {
    const char* name;
    bool inWindowsFolder;
    const char* neededBy;
};
constexpr std::array<ExpectedFile, 10> kExpectedFiles{{
    {"demodb.mdb", false, "the database step copies it to vl_data.mdb when sample data is chosen"},
    {"blankdb.mdb", false, "the database step copies it to vl_data.mdb without sample data"},
    {"Velmora.exe", false, "the desktop and program-group links point at it"},
    {"VLTools.exe", false, "the desktop and program-group links point at it"},
    {"VLNotivo.exe", false, "the start-up and program-group links point at it"},
    {"Velmora Users Guide.pdf", false, "a program-group link points at it"},
    {"Velmora Tools Users Guide.pdf", false, "a program-group link points at it"},
    {"crystl32.ocx", false, "the component registration registers it"},
    {"esendexsdk2.dll", false, "the component registration registers it"},
    {"VLRemove.exe", true, "the uninstall link points at it"},
}};
constexpr std::array<const char*, 2> kTemplates{"demodb.mdb", "blankdb.mdb"};

// The DOS attribute bits an entry can store for its file (read-only, hidden, system, archive).
constexpr std::uint32_t kDosFileBits = 0x01 | 0x02 | 0x04 | 0x20;

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// "C:\Velmora\Reports" as the release builder thinks of it: "<install dir>\Reports".
std::string shownFolder(const std::string& machinePath) {
    const std::string install = kInstallDir;
    if (machinePath.rfind(kWindowsDir, 0) == 0) return "<Windows>" + machinePath.substr(std::string(kWindowsDir).size());
    if (machinePath.rfind(install, 0) == 0) return "<install dir>" + machinePath.substr(install.size());
    return machinePath;
}

// The mask text's pieces as the mask rules split it, each to be asked on its own.
std::vector<std::string> maskPieces(const std::string& maskText) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= maskText.size()) {
        std::size_t end = maskText.find(';', start);
        if (end == std::string::npos) end = maskText.size();
        std::string piece = maskText.substr(start, end - start);
        const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
        while (!piece.empty() && blank(piece.back())) piece.pop_back();
        piece.erase(piece.begin(), std::find_if_not(piece.begin(), piece.end(), blank));
        if (!piece.empty()) pieces.push_back(piece);
        start = end + 1;
    }
    return pieces;
}

class DistributionCheck {
public:
    explicit DistributionCheck(const CheckInputs& inputs) : in_(inputs) { report_.distribution = inputs.distribution; }

    Report run() {
        checkProgram();
        const std::string archivePath = pathInDistribution(kArchiveName);
        if (!in_.fileSystem.exists(archivePath)) {
            report_.error("no-archive", 0, std::string("no ") + kArchiveName + " in the distribution folder");
            return std::move(report_);
        }
        readPassword();
        PlanFileSystem machine(in_.fileSystem, archivePath);
        machine.machine().makeFolders(kTempFolder);
        machine.machine().makeFolders(kWindowsDir);
        zip::Unzipper unzipper(machine);
        unzipper.setPassword(password_);
        try {
            unzipper.setFileName(archivePath);
            archive_ = zip::Archive::open(in_.fileSystem, archivePath);
        } catch (const Error& error) {
            report_.error("archive-unreadable", 0, error.what());
            return std::move(report_);
        }
        selected_.assign(archive_->entries().size(), false);
        wire(unzipper, machine);

        const std::optional<std::string> manifestBytes = extractManifest(unzipper, machine);
        if (manifestBytes) {
            if (const std::optional<install::ManifestText> text = decodeManifest(*manifestBytes)) {
                const install::Manifest manifest = install::readManifest(text->utf8);
                // The templates are small; the winner's data is what the database step copies.
                for (const char* name : kTemplates) machine.keepContentOf(std::string(kInstallDir) + "\\" + name);
                checkLinesWithoutTab(text->utf8, manifest);
                for (const install::ManifestEntry& entry : manifest.entries) installLine(entry, unzipper, machine);
                checkExpectedFiles(machine);
                checkTemplates(machine);
                // Without a manifest every entry would be unselected: that says nothing new.
                checkUnselectedEntries();
            }
        }
        reportPassword();
        checkAttributeBits();
        return std::move(report_);
    }

private:
    std::string pathInDistribution(const char* name) const {
        std::string folder = in_.distribution;
        if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += in_.separator;
        return folder + name;
    }

    void checkProgram() {
        const std::string program = pathInDistribution(kProgramName);
        if (!in_.fileSystem.isFile(program)) {
            report_.error("no-setup-program", 0, std::string("no ") + kProgramName + " in the distribution folder");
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
            case SignatureReport::State::unreadable:
                report_.error("signature-unreadable", 0,
                              std::string("cannot check the signature of ") + kProgramName + ": " + signature.detail);
                break;
            case SignatureReport::State::notChecked: break;
        }
    }

    void readPassword() {
        std::string iniText;
        const std::string ini = pathInDistribution(kSettingsName);
        if (in_.fileSystem.isFile(ini)) {
            std::string failure;
            if (std::optional<std::string> bytes = readWholeFile(in_.fileSystem, ini, failure))
                iniText = std::move(*bytes);
            else
                report_.error("settings-unreadable", 0, std::string("cannot read ") + kSettingsName + ": " + failure);
        }
        password_ = resolveArchivePassword(in_.passwordVariable, iniText);
        passwordSource_ = in_.passwordVariable ? std::string(kPasswordVariable)
                          : iniValue(iniText, "Setup", "ArchivePassword")
                              ? std::string(kSettingsName)
                              : std::string();
    }

    // The overwrite question comes while an entry is handled, before its outcome: an entry
    // that was asked it found a file of its name already in its folder.
    void wire(zip::Unzipper& unzipper, PlanFileSystem& machine) {
        unzipper.onConfirmOverwrite = [this, &machine](std::string& path, bool& confirm) {
            uzSetupConfirmOverwrite(machine, path, confirm);
            askedOverwrite_ = true;
        };
        unzipper.onEntryDone = [this, &machine](const zip::EntryOutcome& outcome) {
            outcomes_.push_back({outcome, askedOverwrite_});
            askedOverwrite_ = false;
            // Each manifest's data as it lands, before the next of that name replaces it.
            if (outcome.extracted && !manifestPath_.empty())
                manifestContents_[outcome.storedName] = machine.contentOf(manifestPath_).value_or(std::string());
        };
    }

    // The install run's first step: every entry named MainProgramList.txt, from any folder,
    // into the temp folder; the last one readable is the manifest.
    std::optional<std::string> extractManifest(zip::Unzipper& unzipper, PlanFileSystem& machine) {
        const std::string manifestPath = std::string(kTempFolder) + "\\" + product::kManifestName;
        machine.keepContentOf(manifestPath);
        unzipper.setBaseDirectory(kTempFolder);
        outcomes_.clear();
        manifestPath_ = manifestPath;
        unzipper.extractFiles(product::kManifestName);
        manifestPath_.clear();
        const std::map<std::string, std::string>& contents = manifestContents_;
        std::string lastFailure;
        for (const auto& [outcome, replacing] : outcomes_) {
            selected_[outcome.index] = true;
            if (outcome.extracted) {
                continue;
            } else if (outcome.problem == zip::EntryProblem::wrongPassword) {
                passwordFailures_.push_back(outcome.storedName);
            } else if (outcome.problem != zip::EntryProblem::directory) {
                lastFailure = outcome.storedName + ": " + zip::problemName(outcome.problem) + ", " + outcome.reason;
            }
        }
        std::set<std::string> distinct;
        for (const auto& [name, data] : contents) distinct.insert(data);
        if (distinct.size() > 1) {
            std::string names;
            for (const auto& [name, data] : contents) names += (names.empty() ? "" : ", ") + name;
            report_.error("manifest-conflict", 0,
                          std::string("the archive holds manifests with different contents (") + names +
                              "): the install run reads whichever it extracts last");
        }
        if (contents.empty()) {
            // A manifest that the password keeps closed is told by the password finding.
            if (!passwordFailures_.empty()) return std::nullopt;
            report_.error("no-manifest", 0,
                          lastFailure.empty()
                              ? std::string("the archive holds no ") + product::kManifestName + ": the install run stops"
                              : std::string("the manifest cannot be read (") + lastFailure + "): the install run stops");
            return std::nullopt;
        }
        return machine.contentOf(manifestPath);
    }

    std::optional<install::ManifestText> decodeManifest(const std::string& bytes) {
        std::optional<install::ManifestText> text;
        try {
            text = install::decodeManifest(bytes, in_.ansiCodePage);
        } catch (const Error& error) {  // the system's conversion failed for another reason
            report_.error("manifest-encoding", 0, std::string("cannot read ") + product::kManifestName + ": " + error.what());
            return std::nullopt;
        }
        const std::string codePage = in_.ansiCodePage ? std::to_string(in_.ansiCodePage->number()) : std::string("?");
        if (!text) {
            report_.error("manifest-encoding", 0,
                          std::string(product::kManifestName) + " is neither UTF-8 nor text in code page " + codePage +
                              ": the install run stops before it installs anything");
        } else if (text->fromAnsiCodePage) {
            report_.warning("manifest-not-utf8", 0,
                            std::string(product::kManifestName) + " is not UTF-8: the install run reads it in the customer's "
                                "ANSI code page (checked here in " + codePage +
                                "), so its non-ASCII names change on other systems; save it as UTF-8");
        }
        return text;
    }

    void checkLinesWithoutTab(const std::string& text, const install::Manifest& manifest) {
        std::set<std::size_t> withTarget;
        for (const install::ManifestEntry& entry : manifest.entries) withTarget.insert(entry.line);
        const std::vector<std::string_view> lines = install::splitManifestLines(text);
        for (std::size_t number = 1; number <= lines.size(); ++number) {
            const std::string_view line = lines[number - 1];
            const bool blank = std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) <= 32; });
            if (!blank && !withTarget.count(number))
                report_.warning("line-without-tab", number,
                                "the line has no tab between its folder and its masks, so the install run skips it: " +
                                    quoted(std::string(line)));
        }
    }

    // The install run's step for one line: the target folder, made one level only, and the
    // extraction of what its masks select.
    void installLine(const install::ManifestEntry& entry, zip::Unzipper& unzipper, PlanFileSystem& machine) {
        PlanLine planned;
        planned.line = entry.line;
        planned.folderField = entry.folder;
        planned.mask = entry.mask;
        const std::string target = entry.windowsFolder() ? std::string(kWindowsDir) : kInstallDir + entry.folder;
        planned.target = entry.windowsFolder() ? "<Windows>" : shownFolder(target);
        checkFolderText(entry);
        if (!entry.windowsFolder() && !machine.isDirectory(target)) {
            if (const OsError error = machine.createDirectory(target)) {
                planned.folderMade = false;
                reportFolderFailure(entry, target, error);
                // Its entries are selected all the same: the folder is what is wrong.
                const zip::MaskList mask(entry.mask);
                for (const zip::CentralEntry& archived : archive_->entries())
                    if (mask.selects(archived.name)) selected_[archived.index] = true;
            }
        }
        if (planned.folderMade) {
            try {
                unzipper.setBaseDirectory(target);
            } catch (const Error& error) {  // a folder text that the machine cannot resolve
                report_.error("folder-invalid", entry.line,
                              "the install run cannot extract into " + quoted(shownFolder(target)) + ": " + error.what());
                report_.plan.push_back(std::move(planned));
                return;
            }
            outcomes_.clear();
            unzipper.extractFiles(entry.mask);
            recordOutcomes(entry, planned);
        }
        checkMaskPieces(entry);
        report_.plan.push_back(std::move(planned));
    }

    void checkFolderText(const install::ManifestEntry& entry) {
        if (entry.windowsFolder() || entry.folder.empty()) return;
        if (ascii::equalIgnoringCase(entry.folder, install::kWindowsFolderToken))
            return;  // told by the folder failure: "<" and ">" cannot be in a folder name
        if (entry.folder.front() != '\\' && entry.folder.front() != '/')
            report_.warning("folder-outside-install-dir", entry.line,
                            "the folder " + quoted(entry.folder) +
                                " does not start with \"\\\": the install run appends it to the install directory's "
                                "own name, making a folder beside it (<install dir>" + entry.folder + ")");
    }

    void reportFolderFailure(const install::ManifestEntry& entry, const std::string& target, OsError error) {
        if (error == os_error::kPathNotFound) {
            report_.error("folder-order", entry.line,
                          "the folder " + quoted(entry.folder) + " lies in " +
                              quoted(shownFolder(target.substr(0, target.find_last_of('\\')))) +
                              ", which no earlier line makes: the install run makes one level only and ends with "
                              "\"Setup Program Experienced Problems Creating Installation Folders\"; put its parent's "
                              "line first");
            return;
        }
        std::string hint;
        if (ascii::equalIgnoringCase(entry.folder, install::kWindowsFolderToken))
            hint = std::string(" (the Windows folder is written exactly ") + std::string(install::kWindowsFolderToken) + ")";
        report_.error("folder-invalid", entry.line,
                      "the install run cannot make the folder " + quoted(shownFolder(target)) + ": " +
                          in_.fileSystem.describeError(error) + hint +
                          "; it ends with \"Setup Program Experienced Problems Creating Installation Folders\"");
    }

    void recordOutcomes(const install::ManifestEntry& entry, PlanLine& planned) {
        for (const auto& [outcome, replacing] : outcomes_) {
            selected_[outcome.index] = true;
            if (outcome.problem == zip::EntryProblem::directory) continue;  // folders are never files
            PlannedEntry plannedEntry;
            plannedEntry.storedName = outcome.storedName;
            plannedEntry.fileName = std::string(zip::fileNamePart(outcome.storedName));
            plannedEntry.placed = outcome.extracted;
            if (!outcome.extracted) {
                plannedEntry.skipReason = std::string(zip::problemName(outcome.problem)) + ": " + outcome.reason;
                if (outcome.problem == zip::EntryProblem::wrongPassword)
                    passwordFailures_.push_back(outcome.storedName);
                else
                    report_.error("entry-unreadable", entry.line,
                                  "the reader skips " + quoted(outcome.storedName) + " (" +
                                      zip::problemName(outcome.problem) + ": " + outcome.reason + ")");
            }
            const std::string key = ascii::toUpper(outcome.targetPath);
            if (replacing) plannedEntry.sharesFileName = noteReplacement(entry, planned, key, outcome);
            if (outcome.extracted) placedAt_[key] = {report_.plan.size(), planned.entries.size()};
            planned.entries.push_back(std::move(plannedEntry));
        }
    }

    // Two entries with one file name in one folder: the later one replaces the earlier. False
    // when the file there came from no entry of the archive.
    bool noteReplacement(const install::ManifestEntry& entry, PlanLine& planned, const std::string& key,
                         const zip::EntryOutcome& outcome) {
        const auto earlier = placedAt_.find(key);
        if (earlier == placedAt_.end()) return false;
        const auto [lineIndex, entryIndex] = earlier->second;
        const bool sameLine = lineIndex == report_.plan.size();
        PlannedEntry& previous = sameLine ? planned.entries[entryIndex] : report_.plan[lineIndex].entries[entryIndex];
        const std::size_t previousLine = sameLine ? entry.line : report_.plan[lineIndex].line;
        previous.sharesFileName = true;
        if (outcome.extracted) previous.replacedLater = true;
        const std::string folder = shownFolder(outcome.targetPath.substr(0, outcome.targetPath.find_last_of('\\')));
        report_.warning("same-file-name", entry.line,
                        quoted(outcome.storedName) + " and " + quoted(previous.storedName) + " (line " +
                            std::to_string(previousLine) + ") are both " +
                            quoted(std::string(zip::fileNamePart(outcome.storedName))) + " in " + folder +
                            (outcome.extracted ? ": " + quoted(outcome.storedName) + ", the later, wins"
                                               : ": the later cannot be read, so the earlier stays"));
        return true;
    }

    void checkMaskPieces(const install::ManifestEntry& entry) {
        const std::vector<std::string> pieces = maskPieces(entry.mask);
        if (pieces.empty()) {
            report_.warning("mask-selects-nothing", entry.line, "the line has no mask: it selects nothing");
            return;
        }
        for (const std::string& piece : pieces) {
            const zip::MaskList mask(piece);
            const bool any = std::any_of(archive_->entries().begin(), archive_->entries().end(),
                                         [&](const zip::CentralEntry& e) { return mask.selects(e.name); });
            if (!any) report_.warning("mask-selects-nothing", entry.line, "the mask " + quoted(piece) + " selects nothing");
        }
    }

    void checkExpectedFiles(PlanFileSystem& machine) {
        for (const ExpectedFile& expected : kExpectedFiles) {
            const std::string path = std::string(expected.inWindowsFolder ? kWindowsDir : kInstallDir) + "\\" + expected.name;
            if (machine.isFile(path)) continue;
            report_.error("missing-file", 0,
                          std::string("no line places ") + quoted(expected.name) + " in " +
                              (expected.inWindowsFolder ? "<Windows>" : "<install dir>") + ": " + expected.neededBy);
        }
    }

    void checkTemplates(PlanFileSystem& machine) {
        for (const char* name : kTemplates) {
            const std::string path = std::string(kInstallDir) + "\\" + name;
            const std::optional<std::string> data = machine.isFile(path) ? machine.contentOf(path) : std::nullopt;
            if (!data) continue;
            const std::string scratch = in_.scratchFolder + in_.separator + name;
            const TemplateVerdict verdict = checkTemplate(in_.fileSystem, scratch, *data);
            if (verdict.state == TemplateVerdict::State::fails)
                report_.error("database-template", placedLineOf(path),
                              quoted(name) + " would not serve the therapist step: " + verdict.text);
            else if (verdict.state == TemplateVerdict::State::notChecked)
                report_.warning("database-not-checked", placedLineOf(path), quoted(name) + ": " + verdict.text);
        }
    }

    std::size_t placedLineOf(const std::string& machinePath) const {
        const auto placed = placedAt_.find(ascii::toUpper(machinePath));
        return placed == placedAt_.end() ? 0 : report_.plan[placed->second.first].line;
    }

    void reportPassword() {
        if (passwordFailures_.empty()) return;
        std::string names;
        for (std::size_t i = 0; i < passwordFailures_.size() && i < 5; ++i)
            names += (i ? ", " : "") + quoted(passwordFailures_[i]);
        if (passwordFailures_.size() > 5) names += ", ...";
        const std::string source = passwordSource_.empty()
                                       ? std::string("there is no password (neither ") + kPasswordVariable + " nor " +
                                             kSettingsName + " gives one)"
                                       : "the password from " + passwordSource_ + " fails";
        report_.error("password", 0,
                      source + " for " + std::to_string(passwordFailures_.size()) + " encrypted entr" +
                          (passwordFailures_.size() == 1 ? "y" : "ies") + ": " + names);
    }

    void checkUnselectedEntries() {
        for (const zip::CentralEntry& entry : archive_->entries()) {
            if (selected_[entry.index] || zip::isFolderEntry(entry)) continue;
            report_.warning("entry-not-selected", 0, "no line selects " + quoted(entry.name) + ": it is never installed");
        }
    }

    void checkAttributeBits() {
        std::vector<std::string> bare;
        for (const zip::CentralEntry& entry : archive_->entries())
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
    std::string password_;
    std::string passwordSource_;
    std::unique_ptr<zip::Archive> archive_;
    std::vector<bool> selected_;
    std::vector<std::pair<zip::EntryOutcome, bool>> outcomes_;  // with: it found its name taken
    bool askedOverwrite_ = false;
    std::string manifestPath_;  // set while the manifest is extracted
    std::map<std::string, std::string> manifestContents_;  // each extracted manifest's data, by stored name
    std::vector<std::string> passwordFailures_;
    // Where each placed file's entry is in the plan: (plan line, entry), by the file's path.
    std::map<std::string, std::pair<std::size_t, std::size_t>> placedAt_;
};

}  // namespace

Report checkDistribution(const CheckInputs& inputs) { return DistributionCheck(inputs).run(); }

}  // namespace velmora::distcheck
