// The host services the wizard works through: one port per kind of host access.
#pragma once

#include <string>

#include "database/database_engine.h"
#include "platform/clock.h"
#include "platform/code_page.h"
#include "platform/file_holders.h"
#include "platform/file_system.h"
#include "platform/program_launcher.h"
#include "platform/registry.h"
#include "platform/shell_links.h"
#include "platform/system_info.h"

namespace velmora {

struct Services {
    FileSystem& fileSystem;
    Registry& registry;
    SystemInfo& systemInfo;
    ProgramLauncher& launcher;
    ShellLinks& shellLinks;
    Clock& clock;
    // The engine behind the database connection (see database/database_engine.h).
    db::DatabaseEngine& databaseEngine;
    // The system's ANSI code page, in which a manifest that is not UTF-8 is read.
    const AnsiCodePage& ansiCodePage;
    // Which files other programs hold open, and asking them to close.
    FileHolders& fileHolders;
    // The setup program's own full file name, e.g. "C:\Dist\Setup.exe".
    std::string programPath;
    // The ArchivePassword setting (see common/settings.h). Never shown, logged or stored elsewhere.
    std::string archivePassword;
    // The full path of the setup log this run writes; empty when no log could be opened.
    std::string logPath;
};

}  // namespace velmora
