// The install run played for a distribution check: the product's own manifest step on an
// in-memory Windows machine, heard into the plan and the findings about the manifest, its lines
// and entries, and the files the later steps open.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "install/manifest_step.h"
#include "tools/distcheck/distribution_check.h"
#include "tools/distcheck/plan_file_system.h"
#include "zip/archive.h"
#include "zip/unzipper.h"

namespace velmora::distcheck {

class InstallPlay : private install::ManifestStepObserver {
public:
    // `unzipper` is opened on the distribution's archive over `machine`, with the password set;
    // `archive` is the same archive, for what the reader holds of every entry.
    InstallPlay(const CheckInputs& inputs, Report& report, const zip::Archive& archive, PlanFileSystem& machine,
                zip::Unzipper& unzipper);

    // Plays the manifest step and then checks what the later steps need of its result.
    void run();

    // The encrypted entries that the password failed, in the order they were met.
    const std::vector<std::string>& passwordFailures() const { return passwordFailures_; }

private:
    // install::ManifestStepObserver
    void entryDone(const zip::EntryOutcome& outcome) override;
    void manifestExtracted() override;
    void manifestRead(const install::ManifestText& text, const install::Manifest& manifest) override;
    void lineStarted(const install::ManifestEntry& line, const std::string& targetFolder) override;
    void folderNotMade(const install::ManifestEntry& line, const std::string& targetFolder, OsError error) override;
    void lineDone(const install::ManifestEntry& line) override;

    void playManifestStep();
    void noteManifestEntry(const zip::EntryOutcome& outcome);
    void noteLineEntry(const zip::EntryOutcome& outcome);
    void checkFolderPart(const zip::EntryOutcome& outcome);
    bool noteReplacement(const zip::EntryOutcome& outcome);
    void checkLinesWithoutTab(const std::string& text, const install::Manifest& manifest);
    void checkFolderText(const install::ManifestEntry& line);
    void reportFolderFailure(const install::ManifestEntry& line, const std::string& target, OsError error);
    void checkMaskPieces(const install::ManifestEntry& line);
    void checkNeededFiles();
    void checkTemplates();
    void checkUnselectedEntries();
    std::size_t placedLineOf(const std::string& machinePath) const;

    const CheckInputs& in_;
    Report& report_;
    const zip::Archive& archive_;
    PlanFileSystem& machine_;
    zip::Unzipper& unzipper_;
    std::vector<bool> selected_;                           // by entry index: some extraction selected it
    std::map<std::string, std::string> manifestContents_;  // each extracted manifest's data, by stored name
    std::string lastManifestFailure_;                      // why the last manifest that could not be read was skipped
    bool manifestRead_ = false;
    // The line being played (after lineStarted, until lineDone), pushed to the plan when it is over.
    bool inLine_ = false;
    PlanLine planned_;
    std::vector<std::string> passwordFailures_;
    // Where each placed file's entry is in the plan: (plan line, entry), by the file's path.
    std::map<std::string, std::pair<std::size_t, std::size_t>> placedAt_;
};

}  // namespace velmora::distcheck
