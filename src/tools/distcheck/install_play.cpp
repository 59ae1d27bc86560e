// The install run played for a distribution check: the manifest step heard into plan and findings.
#include "tools/distcheck/install_play.h"

#include <algorithm>
#include <set>

#include "common/ascii.h"
#include "common/error.h"
#include "common/product.h"
#include "install/component_registration.h"
#include "install/link_steps.h"
#include "install/product_database.h"
#include "tools/distcheck/entry_folder_part.h"
#include "tools/distcheck/template_check.h"
#include "zip/entry_names.h"
#include "zip/entry_rules.h"
#include "zip/mask.h"

namespace velmora::distcheck {

namespace {

// The in-memory machine's folders. Any install directory would do: the install run appends the
// manifest's folder texts to it as they stand.
constexpr const char* kInstallDir = "C:\\Velmora";
constexpr const char* kWindowsDir = "C:\\Windows";

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// "C:\Velmora\Reports" as the release builder thinks of it: "<install dir>\Reports".
std::string shownFolder(const std::string& machinePath) {
    const std::string install = kInstallDir;
    const std::string windows = kWindowsDir;
    if (machinePath.rfind(windows, 0) == 0) return "<Windows>" + machinePath.substr(windows.size());
    if (machinePath.rfind(install, 0) == 0) return "<install dir>" + machinePath.substr(install.size());
    return machinePath;
}

std::string machinePathOf(const install::NeededFile& file) {
    return std::string(file.folder == install::FileFolder::windows ? kWindowsDir : kInstallDir) + "\\" + file.name;
}

// Every file a step after the extraction opens, from the steps' own lists.
std::vector<install::NeededFile> filesTheStepsOpen() {
    std::vector<install::NeededFile> files = install::databaseTemplates();
    for (std::vector<install::NeededFile> list : {install::linkTargets(), install::registeredComponents()})
        files.insert(files.end(), std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()));
    return files;
}

bool isBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= 32; });
}

}  // namespace

InstallPlay::InstallPlay(const CheckInputs& inputs, Report& report, const zip::Archive& archive,
                         PlanFileSystem& machine, zip::Unzipper& unzipper)
    : in_(inputs),
      report_(report),
      archive_(archive),
      machine_(machine),
      unzipper_(unzipper) {
    selected_.assign(archive.entries().size(), false);
    machine_.machine().makeFolders(kInstallDir);
    machine_.machine().makeFolders(kWindowsDir);
    // Each manifest's data as it lands, to tell manifests of different contents apart.
    machine_.keepContentOf(install::manifestCopyOf(kInstallDir));
}

void InstallPlay::run() {
    playManifestStep();
    // Without a readable manifest the run installs nothing: the finding about the manifest says
    // it all, and every entry would be unselected and every file missing.
    if (!manifestRead_) return;
    checkNeededFiles();
    checkTemplates();
    checkUnselectedEntries();
}

// The step stops where the install run stops: an Error ends the run before its later steps.
void InstallPlay::playManifestStep() {
    try {
        install::runManifestStep({machine_, unzipper_, in_.ansiCodePage, kInstallDir, kWindowsDir}, *this);
    } catch (const install::ManifestNotText&) {
        report_.error("manifest-encoding", 0,
                      std::string(product::kManifestName) + " is neither UTF-8 nor text in code page " +
                          std::to_string(in_.ansiCodePage.number()) +
                          ": the install run stops before it installs anything");
    } catch (const Error& error) {
        if (inLine_) {
            // A folder text that the machine made but cannot extract into.
            report_.error(
                "folder-invalid", planned_.line,
                "the install run cannot extract into " + quoted(planned_.target) + " and stops: " + error.what());
            report_.plan.push_back(std::move(planned_));
            inLine_ = false;
        } else if (!manifestContents_.empty()) {
            // The copy is there, but the system's conversion of its text failed.
            report_.error("manifest-encoding", 0,
                          std::string("cannot read ") + product::kManifestName + ": " + error.what());
        }
        // Else no manifest was extracted: manifestExtracted has told why.
    }
}

void InstallPlay::entryDone(const zip::EntryOutcome& outcome) {
    selected_[outcome.index] = true;
    if (inLine_) noteLineEntry(outcome);
    else noteManifestEntry(outcome);
}

// The install run's first extraction: every entry named MainProgramList.txt, from any folder,
// into the temp folder; the last one readable is the manifest.
void InstallPlay::noteManifestEntry(const zip::EntryOutcome& outcome) {
    if (outcome.extracted) {
        // Its data as it lands, before the next of that name replaces it.
        manifestContents_[outcome.storedName] =
            machine_.contentOf(install::manifestCopyOf(kInstallDir)).value_or(std::string());
    } else if (outcome.problem == zip::EntryProblem::wrongPassword) {
        passwordFailures_.push_back(outcome.storedName);
    } else if (outcome.problem != zip::EntryProblem::directory) {
        lastManifestFailure_ = outcome.storedName + ": " + zip::problemName(outcome.problem) + ", " + outcome.reason;
    }
}

void InstallPlay::manifestExtracted() {
    std::set<std::string> distinct;
    for (const auto& [name, data] : manifestContents_) distinct.insert(data);
    if (distinct.size() > 1) {
        std::string names;
        for (const auto& [name, data] : manifestContents_) names += (names.empty() ? "" : ", ") + name;
        report_.error("manifest-conflict", 0,
                      std::string("the archive holds manifests with different contents (") + names +
                          "): the install run reads whichever it extracts last");
    }
    // A manifest that the password keeps closed is told by the password finding.
    if (!manifestContents_.empty() || !passwordFailures_.empty()) return;
    report_.error("no-manifest", 0,
                  lastManifestFailure_.empty()
                      ? std::string("the archive holds no ") + product::kManifestName + ": the install run stops"
                      : "the manifest cannot be read (" + lastManifestFailure_ + "): the install run stops");
}

void InstallPlay::manifestRead(const install::ManifestText& text, const install::Manifest& manifest) {
    manifestRead_ = true;
    if (text.fromAnsiCodePage)
        report_.warning("manifest-not-utf8", 0,
                        std::string(product::kManifestName) +
                            " is not UTF-8: the install run reads it in the customer's "
                            "ANSI code page (checked here in " +
                            std::to_string(in_.ansiCodePage.number()) +
                            "), so its non-ASCII names change on other systems; save it as UTF-8");
    if (text.cut)
        report_.error("manifest-nul", text.cut->line,
                      install::describeTextCut(*text.cut) +
                          ": the install run reads nothing after it, so whatever follows is never installed");
    // The templates are small; the winner's data is what the database step copies.
    for (const install::NeededFile& name : install::databaseTemplates()) machine_.keepContentOf(machinePathOf(name));
    checkLinesWithoutTab(text.utf8, manifest);
}

void InstallPlay::checkLinesWithoutTab(const std::string& text, const install::Manifest& manifest) {
    std::set<std::size_t> withTarget;
    for (const install::ManifestEntry& entry : manifest.entries) withTarget.insert(entry.line);
    const std::vector<std::string_view> lines = install::splitManifestLines(text);
    for (std::size_t number = 1; number <= lines.size(); ++number) {
        const std::string_view line = lines[number - 1];
        if (!isBlank(line) && !withTarget.count(number))
            report_.warning("line-without-tab", number,
                            "the line has no tab between its folder and its masks, so the install run skips it: " +
                                quoted(std::string(line)));
    }
}

void InstallPlay::lineStarted(const install::ManifestEntry& line, const std::string& targetFolder) {
    inLine_ = true;
    planned_ = PlanLine{};
    planned_.line = line.line;
    planned_.folderField = line.folder;
    planned_.mask = line.mask;
    planned_.target = shownFolder(targetFolder);
    checkFolderText(line);
}

void InstallPlay::checkFolderText(const install::ManifestEntry& line) {
    if (line.windowsFolder() || line.folder.empty()) return;
    if (ascii::equalIgnoringCase(line.folder, install::kWindowsFolderToken))
        return;  // told by the folder failure: "<" and ">" cannot be in a folder name
    if (line.folder.front() != '\\' && line.folder.front() != '/')
        report_.warning("folder-outside-install-dir", line.line,
                        "the folder " + quoted(line.folder) +
                            " does not start with \"\\\": the install run appends it to the install directory's "
                            "own name, making a folder beside it (<install dir>" +
                            line.folder + ")");
}

// The install run ends here; the check goes on to tell what else is wrong.
void InstallPlay::folderNotMade(const install::ManifestEntry& line, const std::string& targetFolder, OsError error) {
    planned_.folderMade = false;
    reportFolderFailure(line, targetFolder, error);
    // Its entries are selected all the same: the folder is what is wrong.
    const zip::MaskList mask(line.mask);
    for (const zip::CentralEntry& archived : archive_.entries())
        if (mask.selects(archived.name)) selected_[archived.index] = true;
}

void InstallPlay::reportFolderFailure(const install::ManifestEntry& line, const std::string& target, OsError error) {
    if (error == os_error::kPathNotFound) {
        report_.error("folder-order", line.line,
                      "the folder " + quoted(line.folder) + " lies in " +
                          quoted(shownFolder(target.substr(0, target.find_last_of('\\')))) +
                          ", which no earlier line makes: the install run makes one level only and ends with "
                          "\"Setup Program Experienced Problems Creating Installation Folders\"; put its parent's "
                          "line first");
        return;
    }
    std::string hint;
    if (ascii::equalIgnoringCase(line.folder, install::kWindowsFolderToken))
        hint = std::string(" (the Windows folder is written exactly ") + std::string(install::kWindowsFolderToken) +
               ")";
    report_.error("folder-invalid", line.line,
                  "the install run cannot make the folder " + quoted(shownFolder(target)) + ": " +
                      in_.fileSystem.describeError(error) + hint +
                      "; it ends with \"Setup Program Experienced Problems Creating Installation Folders\"");
}

void InstallPlay::noteLineEntry(const zip::EntryOutcome& outcome) {
    if (outcome.problem == zip::EntryProblem::directory) return;  // folders are never files
    PlannedEntry entry;
    entry.storedName = outcome.storedName;
    entry.fileName = std::string(zip::fileNamePart(outcome.storedName));
    entry.placed = outcome.extracted;
    if (!outcome.extracted) {
        entry.skipReason = std::string(zip::problemName(outcome.problem)) + ": " + outcome.reason;
        if (outcome.problem == zip::EntryProblem::wrongPassword) passwordFailures_.push_back(outcome.storedName);
        else
            report_.error("entry-unreadable", planned_.line,
                          "the reader skips " + quoted(outcome.storedName) + " (" + zip::problemName(outcome.problem) +
                              ": " + outcome.reason + ")");
    }
    if (outcome.extracted) checkFolderPart(outcome);
    if (outcome.foundExisting) entry.sharesFileName = noteReplacement(outcome);
    if (outcome.extracted)
        placedAt_[ascii::toUpper(outcome.targetPath)] = {report_.plan.size(), planned_.entries.size()};
    planned_.entries.push_back(std::move(entry));
}

// A stored name made to reach outside the install directory ("../../x", "C:\Windows\x"): the
// run drops its folder part, so the file lands elsewhere than its maker meant.
void InstallPlay::checkFolderPart(const zip::EntryOutcome& outcome) {
    const std::optional<std::string> foreign = foreignFolderPart(outcome.storedName);
    if (!foreign) return;
    report_.warning("entry-path-dropped", planned_.line,
                    "the stored name " + quoted(outcome.storedName) + " holds " + *foreign +
                        ": the install run drops its folder part and installs it as " +
                        quoted(shownFolder(outcome.targetPath)));
}

// Two entries with one file name in one folder: the later one replaces the earlier. False when
// the file there came from no entry of the archive.
bool InstallPlay::noteReplacement(const zip::EntryOutcome& outcome) {
    const auto earlier = placedAt_.find(ascii::toUpper(outcome.targetPath));
    if (earlier == placedAt_.end()) return false;
    const auto [lineIndex, entryIndex] = earlier->second;
    const bool sameLine = lineIndex == report_.plan.size();
    PlannedEntry& previous = sameLine ? planned_.entries[entryIndex] : report_.plan[lineIndex].entries[entryIndex];
    const std::size_t previousLine = sameLine ? planned_.line : report_.plan[lineIndex].line;
    previous.sharesFileName = true;
    if (outcome.extracted) previous.replacedLater = true;
    const std::string folder = shownFolder(outcome.targetPath.substr(0, outcome.targetPath.find_last_of('\\')));
    report_.warning("same-file-name", planned_.line,
                    quoted(outcome.storedName) + " and " + quoted(previous.storedName) + " (line " +
                        std::to_string(previousLine) + ") are both " +
                        quoted(std::string(zip::fileNamePart(outcome.storedName))) + " in " + folder +
                        (outcome.extracted ? ": " + quoted(outcome.storedName) + ", the later, wins"
                                           : ": the later cannot be read, so the earlier stays"));
    return true;
}

void InstallPlay::lineDone(const install::ManifestEntry& line) {
    checkMaskPieces(line);
    report_.plan.push_back(std::move(planned_));
    inLine_ = false;
}

// Each piece of the mask asked on its own, as the mask rules split the text.
void InstallPlay::checkMaskPieces(const install::ManifestEntry& line) {
    const std::vector<std::string_view> pieces = zip::maskPieces(line.mask);
    if (pieces.empty()) {
        report_.warning("mask-selects-nothing", line.line, "the line has no mask: it selects nothing");
        return;
    }
    for (const std::string_view piece : pieces) {
        const zip::MaskList mask(piece);
        const bool any = std::any_of(archive_.entries().begin(), archive_.entries().end(),
                                     [&](const zip::CentralEntry& e) { return mask.selects(e.name); });
        if (!any)
            report_.warning("mask-selects-nothing", line.line,
                            "the mask " + quoted(std::string(piece)) + " selects nothing");
    }
}

void InstallPlay::checkNeededFiles() {
    for (const install::NeededFile& needed : filesTheStepsOpen()) {
        if (machine_.isFile(machinePathOf(needed))) continue;
        report_.error("missing-file", 0,
                      "no line places " + quoted(needed.name) + " in " +
                          (needed.folder == install::FileFolder::windows ? "<Windows>" : "<install dir>") + ": " +
                          needed.neededBy);
    }
}

void InstallPlay::checkTemplates() {
    for (const install::NeededFile& databaseTemplate : install::databaseTemplates()) {
        const std::string path = machinePathOf(databaseTemplate);
        const std::optional<std::string> data = machine_.contentOf(path);
        if (!data) continue;
        const std::string& name = databaseTemplate.name;
        const std::string scratch = in_.scratchFolder + in_.separator + name;
        const TemplateVerdict verdict = checkTemplate(in_.fileSystem, scratch, *data);
        if (verdict.state == TemplateVerdict::State::fails)
            report_.error("database-template", placedLineOf(path),
                          quoted(name) + " would not serve the therapist step: " + verdict.text);
        else if (verdict.state == TemplateVerdict::State::notChecked)
            report_.warning("database-not-checked", placedLineOf(path), quoted(name) + ": " + verdict.text);
    }
}

std::size_t InstallPlay::placedLineOf(const std::string& machinePath) const {
    const auto placed = placedAt_.find(ascii::toUpper(machinePath));
    return placed == placedAt_.end() ? 0 : report_.plan[placed->second.first].line;
}

void InstallPlay::checkUnselectedEntries() {
    for (const zip::CentralEntry& entry : archive_.entries()) {
        if (selected_[entry.index] || zip::isFolderEntry(entry)) continue;
        report_.warning("entry-not-selected", 0, "no line selects " + quoted(entry.name) + ": it is never installed");
    }
}

}  // namespace velmora::distcheck
