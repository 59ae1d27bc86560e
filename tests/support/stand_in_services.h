// The wizard's services for a test that looks at its file system and registry only: recording
// stand-ins for the other ports, over the file system, registry and file holders the test gives.
#pragma once

#include <string>
#include <utility>

#include "database/sqlite_engine.h"
#include "platform/fakes/fake_ports.h"
#include "platform/memory/code_page_1252.h"
#include "wizard/services.h"

namespace velmora::testing {

struct StandInServices {
    fakes::FakeSystemInfo systemInfo;
    fakes::FakeLauncher launcher;
    fakes::FakeShellLinks shellLinks;
    fakes::FakeClock clock;
    db::SqliteEngine databaseEngine;  // the embedded engine: real files, opened only where a test's road opens one
    memory::CodePage1252 codePage;

    // The services over these stand-ins, without an archive password.
    Services over(FileSystem& fileSystem, Registry& registry, FileHolders& fileHolders,
                  std::string programPath = "C:\\Dist\\Setup.exe", std::string logPath = {}) {
        return Services{fileSystem, registry,          systemInfo, launcher,    shellLinks,
                        clock,      databaseEngine,    codePage,   fileHolders, std::move(programPath),
                        "",         std::move(logPath)};
    }
};

}  // namespace velmora::testing
