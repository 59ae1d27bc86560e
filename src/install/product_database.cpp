// The product database: a staged copy of its template, an existing database kept as a dated backup.
#include "install/product_database.h"

#include <cstdint>
#include <cstdio>
#include <memory>

#include "common/product.h"
#include "common/text_result.h"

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

// Renames the existing database to the first free backup name of this minute: the backup's
// path, or why it could not be kept.
TextResult<std::string> keepExisting(FileSystem& fileSystem, const LocalTime& time, const std::string& installDir,
                                     const std::string& database) {
    OsError error = 0;
    for (int attempt = 1; attempt <= kBackupAttempts; ++attempt) {
        const std::string backup = installDir + "\\" + DatabaseBackupName(time, attempt);
        if (fileSystem.exists(backup)) continue;
        // The move refuses a name taken meanwhile (183): that name is then passed over too.
        error = fileSystem.moveFile(database, backup);
        if (error == os_error::kSuccess) return backup;
        if (error != os_error::kAlreadyExists) break;
    }
    if (error) return reason(fileSystem, "cannot rename the existing " + database + " to a backup", error);
    return textFailure("cannot keep the existing " + database + ": every backup name of this minute is taken");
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
                                       bool demoData) {
    const std::string templateName = DatabaseTemplateName(demoData);
    const std::string database = installDir + product::kDatabaseFile;
    DatabaseOutcome outcome;

    // The whole copy is written first: nothing is renamed or replaced before it is complete.
    TextResult<std::unique_ptr<StagedFile>> staged =
        stageCopy(fileSystem, installDir + "\\" + templateName, database, templateName);
    if (!staged) {
        outcome.failure = staged.failure();
        return outcome;
    }

    const LocalTime now = clock.now();
    if (fileSystem.isFile(database)) {
        const TextResult<std::string> backup = keepExisting(fileSystem, now, installDir, database);
        if (!backup) {
            outcome.failure = backup.failure();
            return outcome;  // the staged copy goes; the database stays as it was
        }
        outcome.keptAs = *backup;
    }

    if (const OsError error = (*staged)->commit(dosStampOf(now), file_attr::kArchive)) {
        outcome.failure = reason(fileSystem, "cannot move the copy into place as " + database, error).text;
        // The database goes back under its own name, so the run leaves things as they were.
        if (!outcome.keptAs.empty() && fileSystem.moveFile(outcome.keptAs, database) == os_error::kSuccess)
            outcome.keptAs.clear();
        return outcome;
    }
    outcome.copied = true;
    return outcome;
}

}  // namespace velmora::install
