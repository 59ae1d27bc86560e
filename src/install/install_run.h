// The install run: from the captured choices and the host's ports to an installed product.
#pragma once

#include <string>

#include "host/system_folders.h"
#include "install/fatal_stop.h"
#include "install/held_files.h"
#include "install/install_progress.h"
#include "install/install_tally.h"
#include "install/link_steps.h"
#include "platform/clock.h"
#include "platform/code_page.h"
#include "platform/file_holders.h"
#include "platform/file_system.h"
#include "platform/program_launcher.h"
#include "platform/registry.h"
#include "platform/shell_links.h"
#include "zip/unzipper.h"

namespace velmora::install {

// What the user chose and the host reported, copied out of the window before the run starts.
struct InstallPlan {
    std::string installDir;  // as settled: the text exactly as typed
    SystemFolders folders;
    LinkOptions links;
    bool demoData = false;  // "Install Demo Data": the database from demodb.mdb, else blankdb.mdb
    // What the run does about the product's files that another program holds open.
    HeldFilesRoad heldFiles = HeldFilesRoad::AskTheUser;
};

// The ports the run works through. The unzipper is the one opened on the setup archive; the run
// hears each extraction through an observer of its own, for the length of that extraction only.
struct InstallPorts {
    FileSystem& fileSystem;
    Registry& registry;
    ShellLinks& shellLinks;
    ProgramLauncher& launcher;
    zip::Unzipper& unzipper;
    // Dates the backup of an existing database and stamps the new one.
    Clock& clock;
    // The system's ANSI code page, in which a manifest that is not UTF-8 is read.
    const AnsiCodePage& ansiCodePage;
    // Tells which files another program holds open, and asks the holders to close.
    FileHolders& fileHolders;
};

// What a completed run leaves for the completion page to say.
struct InstallOutcome {
    // The full path the clinic's existing database was kept under; empty when there was none.
    std::string keptDatabase;
    // What the run did not do; empty when everything was installed.
    InstallTally notDone;
};

// Runs every step in order: temp folder, manifest, the files another program holds open settled
// as the plan says, program files, database, links, registration, the installation record and
// the entry in Windows' list of installed programs, and last the record's mark of a run that left
// parts out. An ordinary failure raises Error (velmora::Error) with the text the user sees; a
// FatalStop throws FatalInstallStop. Any other failure (a file, a link, a registration, the
// database, a value of the record or of the entry) is logged, counted in the outcome's tally,
// and the run goes on.
InstallOutcome runInstallation(const InstallPlan& plan, InstallPorts& ports, InstallProgress& progress);

}  // namespace velmora::install
