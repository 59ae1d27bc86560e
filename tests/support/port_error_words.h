// The ports that word their own errors, each by name, for the tests that check the words of all
// of them: a port added here is checked on the in-memory machine, the fakes and the Win32
// adapters alike.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "platform/file_system.h"
#include "platform/program_launcher.h"
#include "platform/registry.h"
#include "platform/shell_links.h"

namespace velmora::testing {

struct PortErrorWords {
    const char* port;
    std::function<std::string(OsError)> describe;
};

inline std::vector<PortErrorWords> portErrorWords(const FileSystem& fileSystem, const Registry& registry,
                                                  const AnsiCodePage& codePage, const ShellLinks& shellLinks,
                                                  const ProgramLauncher& launcher) {
    return {
        {"file system", [&fileSystem](OsError code) { return fileSystem.describeError(code); }},
        {"registry", [&registry](OsError code) { return registry.describeError(code); }},
        {"code page", [&codePage](OsError code) { return codePage.describeError(code); }},
        {"shell links", [&shellLinks](OsError code) { return shellLinks.describeError(code); }},
        {"launcher", [&launcher](OsError code) { return launcher.describeError(code); }},
    };
}

}  // namespace velmora::testing
