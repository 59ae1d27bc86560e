// The Win32 adapters of every port, owned together for the program's lifetime.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "database/database_engine.h"
#include "platform/win32/clock.h"
#include "platform/win32/code_page.h"
#include "platform/win32/file_holders.h"
#include "platform/win32/file_system.h"
#include "platform/win32/registry.h"
#include "platform/win32/shell_launcher.h"
#include "platform/win32/shell_links.h"
#include "platform/win32/system_info.h"
#include "setup/host_database_engine.h"

namespace velmora {

struct HostAdapters {
    win32::Win32FileSystem fileSystem;
    win32::Win32Registry registry;
    win32::Win32SystemInfo systemInfo;
    win32::ShellLauncher launcher;
    win32::ComShellLinks shellLinks;
    win32::LocalClock clock;
    win32::Win32AnsiCodePage ansiCodePage;
    win32::Win32FileHolders fileHolders;
    // The engine the database file asks for (see host_database_engine.h). Made after COM is up;
    // reads file headers through the file system above, declared first so that it is made first.
    std::unique_ptr<db::DatabaseEngine> database = makeHostDatabaseEngine(fileSystem);
};

// The program's own full file name (any length).
std::wstring ownProgramPath();
// An environment variable's value; nullopt when it is not set.
std::optional<std::string> environmentVariable(const char* name);

}  // namespace velmora
