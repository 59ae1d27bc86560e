// The product database: a staged copy of its template, an existing database kept as a dated backup.
#include "install/product_database.h"

#include <cstdint>
#include <cstdio>
#include <memory>

#include "common/product.h"
#include "common/text_result.h"
#include "platform/link_check.h"

namespace velmora::install {

namespace {

constexpr const char* kBackupStem = "\\vl_data.";
constexpr const char* kBackupExtension = ".mdb";
// Far more backups in one minute than any run makes; past it the name search gives up rather
// than loop over a folder that refuses every name.
constexpr int kBackupAttempts = 1000;

// The moment as a ZIP-style DOS stamp: the copy is a new file, written now.
DosDateTime dosStampOf(const LocalTime& time) {
    const int year = time.year < 1980 ? 0 : time.year - 1980;
    DosDateTime stamp;
    stamp.date = static_cast<std::uint16_t>((year << 9) | (time.month << 5) | time.day);
    stamp.time = static_cast<std::uint16_t>((time.hour << 11) | (time.minute << 5) | (time.second / 2));
    return stamp;
}

TextFailure reason(const FileSystem& fileSystem, const std::string& what, OsError error) {
    return textFailure(what + ": " + fileSystem.describeError(error));
}

// The template's bytes into a staged vl_data.mdb, or why a read or a write failed (the staged
// file then goes, leaving nothing).
TextResult<std::unique_ptr<StagedFile>> stageCopy(FileSystem& fileSystem, const std::string& from,
                                                  const std::string& to, const std::string& templateName) {
    const auto source = fileSystem.openForReading(from);
    if (!source) return reason(fileSystem, "cannot open " + templateName, source.error());
    auto staged = fileSystem.stageFile(to);
    if (!staged) return reason(fileSystem, "cannot write " + to, staged.error());
    char buffer[64 * 1024];
    for (std::uint64_t offset = 0;;) {
        const OsResult<std::size_t> got = (*source)->readAt(offset, buffer, sizeof buffer);
        if (!got) return reason(fileSystem, "cannot read " + templateName, got.error());
        if (*got == 0) return std::move(staged).value();
        if (const OsError error = (*staged)->write(buffer, *got)) return reason(fileSystem, "cannot write " + to, error);
        offset += *got;
    }
}

// The first backup name of this minute that is free: the backup's path, or why there is none.
TextResult<std::string> freeBackupPath(FileSystem& fileSystem, const LocalTime& time, const std::string& installDir,
                                       const std::string& database) {
    for (int attempt = 1; attempt <= kBackupAttempts; ++attempt) {
        const std::string backup = installDir + "\\" + DatabaseBackupName(time, attempt);
        if (!fileSystem.exists(backup)) return backup;
    }
    return textFailure("cannot keep the existing " + database + ": every backup name of this minute is taken");
}

// Where a swap that failed left the existing database, for ReplaceFile's partial outcomes (any
// other failure leaves it untouched, which needs no words).
std::string whereTheDatabaseStays(OsError error, const std::string& database, const std::string& backup) {
    switch (error) {
        case os_error::kUnableToRemoveReplaced:
        case os_error::kUnableToMoveReplacement: return "; the existing database stays " + database;
        case os_error::kUnableToMoveReplacement2: return "; the existing database is now " + backup;
        default: return {};
    }
}

}  // namespace

const char* DatabaseTemplateName(bool demoData) { return demoData ? "demodb.mdb" : "blankdb.mdb"; }

std::vector<NeededFile> DatabaseTemplates() {
    const std::string copied = std::string("the database step copies it to ") + (product::kDatabaseFile + 1);
    return {{DatabaseTemplateName(true), FileFolder::installDir, copied + " when sample data is chosen"},
            {DatabaseTemplateName(false), FileFolder::installDir, copied + " without sample data"}};
}

std::string DatabaseBackupName(const LocalTime& time, int attempt) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d_%02d%02d", time.year, time.month, time.day, time.hour,
                  time.minute);
    std::string name = std::string(kBackupStem + 1) + stamp;
    if (attempt > 1) {
        name += '_';
        name += std::to_string(attempt);
    }
    return name + kBackupExtension;
}

DatabaseOutcome InstallProductDatabase(FileSystem& fileSystem, Clock& clock, const std::string& installDir,
                                       bool demoData, InstallProgress& progress) {
    const std::string templateName = DatabaseTemplateName(demoData);
    const std::string database = installDir + product::kDatabaseFile;
    DatabaseOutcome outcome;
    // A link in the database's place is left as it is: under Wine the swap would move the file
    // it leads to, wherever that is, into the install directory as the backup.
    if (const auto link = linkAt(fileSystem, database)) {
        outcome.failure = describeLink(*link) + ": nothing is replaced through it";
        return outcome;
    }

    // The whole copy is written and on the disk first: nothing is renamed or replaced before
    // it is complete, and the swap never puts a file in place whose data a power cut can lose.
    TextResult<std::unique_ptr<StagedFile>> staged =
        stageCopy(fileSystem, installDir + "\\" + templateName, database, templateName);
    if (!staged) {
        outcome.failure = staged.failure();
        return outcome;
    }
    if (const OsError error = (*staged)->flush()) {
        outcome.failure = reason(fileSystem, "cannot write " + database, error).text;
        return outcome;
    }

    const LocalTime now = clock.now();
    std::string backup;
    if (fileSystem.isFile(database)) {
        const TextResult<std::string> free = freeBackupPath(fileSystem, now, installDir, database);
        if (!free) {
            outcome.failure = free.failure();
            return outcome;  // the staged copy goes; the database stays as it was
        }
        backup = *free;
        // Logged, and the log forced to the disk, before the swap: a run stopped inside it, by a
        // kill or a power cut, leaves the trail to the clinic's data.
        progress.noteStepDurably("database: keeping the existing " + std::string(product::kDatabaseFile + 1) + " as " +
                                 backup);
    }

    const OsError error = (*staged)->commitKeeping(dosStampOf(now), file_attr::kArchive, backup);
    if (error == os_error::kSuccess) {
        outcome.copied = true;
        outcome.keptAs = backup;
        return outcome;
    }
    outcome.failure = reason(fileSystem, "cannot move the copy into place as " + database, error).text;
    // The swap stopped half-way with the database under its backup name: it goes back under its
    // own name, so the run leaves things as they were, or stays where the log already says.
    if (error == os_error::kUnableToMoveReplacement2 && fileSystem.moveFile(backup, database) == os_error::kSuccess) {
        outcome.failure += "; the existing database is back as " + database;
        return outcome;
    }
    outcome.failure += whereTheDatabaseStays(error, database, backup);
    if (error == os_error::kUnableToMoveReplacement2) outcome.keptAs = backup;
    return outcome;
}

}  // namespace velmora::install
