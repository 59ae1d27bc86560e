// The install run's manifest-driven part: the temp folder, the manifest extracted into it and
// read, and each line's folder made and its entries extracted. The install run and the release
// checker (distcheck) both run it, each hearing it through an observer of its own, so that a
// rule changed here changes both.
#pragma once

#include <cstddef>
#include <string>

#include "common/error.h"
#include "install/fatal_stop.h"
#include "install/manifest.h"
#include "install/staged_leftovers.h"
#include "platform/code_page.h"
#include "platform/file_system.h"
#include "platform/link_check.h"
#include "zip/unzipper.h"

namespace velmora::install {

// The install run's working folder under the install directory, and the manifest's copy in it.
std::string tempFolderOf(const std::string& installDir);
std::string manifestCopyOf(const std::string& installDir);
// Where a line's entries go: the Windows folder as the host reported it (empty when it did not)
// for <Windows>, else the install directory with the line's folder appended.
std::string targetFolderOf(const ManifestEntry& line, const std::string& installDir, const std::string& windowsFolder);

// What the step tells as it goes, in this order: the temp folder, the manifest's entries, the
// manifest read, then for each line with a tab its start, its folder, its entries and its end.
// Only folderNotMade must be answered; the rest may be left unheard.
class ManifestStepObserver {
public:
    virtual ~ManifestStepObserver() = default;
    // The temp folder was made (it was not there yet).
    virtual void tempFolderMade() {}
    // The item meter while an entry is written: blocks (0 to 10) done.
    virtual void meterChanged(int /*blocks*/) {}
    // Every entry an extraction handled: the manifest's first, then each line's.
    virtual void entryDone(const zip::EntryOutcome& /*outcome*/) {}
    // The manifest's extraction is over; its copy is read next.
    virtual void manifestExtracted() {}
    // The manifest as read: its text (UTF-8, and whether it came from the code page) and its lines.
    virtual void manifestRead(const ManifestText& /*text*/, const Manifest& /*manifest*/) {}
    // A line with a tab begins. `targetFolder` is where its entries go: the install directory
    // with the line's folder appended, or the Windows folder (empty when the host reported none).
    virtual void lineStarted(const ManifestEntry& /*line*/, const std::string& /*targetFolder*/) {}
    // The line's folder could not be made (the system's `error`): the install run ends here with
    // FatalInstallStop{InstallFolders}. An observer that returns has the step go on with the next
    // line, nothing of this one extracted.
    virtual void folderNotMade(const ManifestEntry& line, const std::string& targetFolder, OsError error) = 0;
    // The line names the Windows folder, which the host did not report: nothing of it is
    // extracted. `filesSelected` is the number of files its masks select, folder entries aside.
    virtual void windowsFolderNotReported(const ManifestEntry& /*line*/, std::size_t /*filesSelected*/) {}
    // The line is over, whatever became of it.
    virtual void lineDone(const ManifestEntry& /*line*/) {}
    // A staged file an interrupted run left in a folder this run writes, found before the folder
    // is written, and whether it was removed.
    virtual void leftoverFound(const LeftoverOutcome& /*leftover*/) {}
    // The temp folder or a line's folder is a link, or lies behind one, below the install
    // directory: nothing is written through it, and the step ends as for a folder it cannot
    // make (the temp folder's stop, or folderNotMade with kReparsePointEncountered).
    virtual void linkRefused(const FoundLink& /*link*/) {}
};

// What the step works on.
struct ManifestStepInputs {
    FileSystem& fileSystem;
    // Opened on the setup archive, with the password set. The step sets its base directory.
    zip::Unzipper& unzipper;
    // The system's ANSI code page, for a manifest that is not UTF-8.
    const AnsiCodePage& ansiCodePage;
    std::string installDir;     // as settled
    std::string windowsFolder;  // as the host reported it; empty when it did not
};

// Raised when the manifest's copy was read but its text is neither UTF-8 nor in the system's
// code page; the text is the one the user sees.
class ManifestNotText : public Error {
public:
    using Error::Error;
};

// Makes the temp folder (raises FatalInstallStop{TempFolder} when it cannot, or when it is a
// link), extracts every entry named MainProgramList.txt into it, reads the copy this extraction
// wrote (raises Error with the file-open error when it wrote none, the read error, or
// ManifestNotText), then handles each line with a tab in the file's order: its folder made one
// level only (a nested folder needs an earlier line that makes its parent; a link is refused as
// a folder that cannot be made) and the entries its masks select extracted into it, every
// existing file overwritten. Each folder is rid of an interrupted run's staged files before it
// is first written. A <Windows> line without a reported Windows folder extracts nothing; the
// archive is read again to count what it selects, and an archive that can no longer be read
// raises Error with the reader's text.
void runManifestStep(const ManifestStepInputs& inputs, ManifestStepObserver& observer);

}  // namespace velmora::install
