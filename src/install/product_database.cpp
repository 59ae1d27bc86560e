// The product database: a staged copy of its template, an existing database kept as a dated backup.
#include "install/product_database.h"

#include <cstdint>
#include <cstdio>
#include <memory>

#include "common/product.h"
#include "common/text_result.h"
#include "platform/link_check.h"
#include "install/staged_copy.h"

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

// The first backup name of this minute that is free: the backup's path, or why there is none.
TextResult<std::string> freeBackupPath(FileSystem& fileSystem, const LocalTime& time, const std::string& installDir,
                                       const std::string& database) {
    for (int attempt = 1; attempt <= kBackupAttempts; ++attempt) {
        const std::string backup = installDir + "\\" + databaseBackupName(time, attempt);
        if (databaseNamesFree(fileSystem, backup)) return backup;
    }
    return textFailure("cannot keep the existing " + database + ": every backup name of this minute is taken");
}

std::string fileNameOf(const std::string& path) { return path.substr(path.find_last_of('\\') + 1); }

// What the swap is about to do, for the log before it begins.
std::string intentOf(const DatabaseSwap& swap) {
    std::string line = "database: about to keep the existing " + fileNameOf(swap.database) + " as " + swap.backup;
    for (const CompanionKind& kind : swap.companions)
        line += ", with " + fileNameOf(companionPath(swap.database, kind)) + " as " +
                fileNameOf(companionPath(swap.backup, kind));
    return line + ", and put the new copy in its place";
}

// A journal that lies where the new database would go, without its own database beside it.
const CompanionKind* orphanJournal(const std::vector<CompanionKind>& companions) {
    for (const CompanionKind& kind : companions)
        if (kind.holds == CompanionHolds::rows) return &kind;
    return nullptr;
}

}  // namespace

const char* databaseTemplateName(bool demoData) { return demoData ? "demodb.mdb" : "blankdb.mdb"; }

std::vector<NeededFile> databaseTemplates() {
    const std::string copied = std::string("the database step copies it to ") + (product::kDatabaseFile + 1);
    return {{databaseTemplateName(true), FileFolder::installDir, copied + " when sample data is chosen"},
            {databaseTemplateName(false), FileFolder::installDir, copied + " without sample data"}};
}

std::string databaseBackupName(const LocalTime& time, int attempt) {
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

DatabaseOutcome installProductDatabase(FileSystem& fileSystem, Clock& clock, const std::string& installDir,
                                       bool demoData, InstallProgress& progress) {
    const std::string templateName = databaseTemplateName(demoData);
    DatabaseSwap swap{installDir + product::kDatabaseFile, {}, {}};
    const std::string& database = swap.database;
    const bool existing = fileSystem.isFile(database);
    // A failure before the swap leaves an existing database where it was, and says so.
    const auto failed = [&](std::string failure) {
        DatabaseOutcome outcome;
        outcome.failure = std::move(failure) + (existing ? "; the existing database stays " + database : "");
        return outcome;
    };
    // A link in the database's place is left as it is: under Wine the swap would move the file
    // it leads to, wherever that is, into the install directory as the backup.
    if (const auto link = linkAt(fileSystem, database)) {
        return failed(describeLink(*link) + ": nothing is replaced through it");
    }

    // The whole copy is written and on the disk first: nothing is renamed or replaced before
    // it is complete, and the swap never puts a file in place whose data a power cut can lose.
    TextResult<std::unique_ptr<StagedFile>> staged = stageCopy(fileSystem, installDir + "\\" + templateName,
                                                               templateName, database);
    if (!staged) return failed(staged.failure());

    const LocalTime now = clock.now();
    swap.companions = companionsPresent(fileSystem, database);
    if (!existing) {
        // SQLite would apply an old journal to the new database that takes its name.
        if (const CompanionKind* journal = orphanJournal(swap.companions))
            return failed("cannot move the copy into place as " + database + ": " +
                          fileNameOf(companionPath(database, *journal)) +
                          " lies beside it without its database, and would be applied to the new one");
        DatabaseOutcome outcome;
        // Without a backup the name must be free: a database that has appeared meanwhile stays.
        const OsError error = (*staged)->commitKeeping(dosStampOf(now), file_attr::kArchive, {});
        outcome.copied = error == os_error::kSuccess;
        if (!outcome.copied)
            outcome.failure = failureOf(fileSystem, "cannot move the copy into place as " + database, error).text;
        return outcome;
    }
    const TextResult<std::string> free = freeBackupPath(fileSystem, now, installDir, database);
    if (!free) return failed(free.failure());  // the staged copy goes; the database stays as it was
    swap.backup = *free;
    // Logged, and the log forced to the disk, before the swap: a run stopped inside it, by a kill
    // or a power cut, leaves the trail to the clinic's data.
    progress.noteStepDurably(intentOf(swap));
    return swapInNewDatabase(fileSystem, **staged, dosStampOf(now), swap);
}

}  // namespace velmora::install
