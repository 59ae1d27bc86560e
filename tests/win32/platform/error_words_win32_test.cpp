// Every Win32 adapter words its errors through the system (FormatMessage, in the one place that
// maps error numbers to text): the system's own words, on one line, and a number the system has
// no text for still named.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/code_page.h"
#include "platform/win32/file_system.h"
#include "platform/win32/os_error_text.h"
#include "platform/win32/registry.h"
#include "platform/win32/shell_launcher.h"
#include "platform/win32/shell_links.h"
#include "support/port_error_words.h"

namespace velmora {
namespace {

TEST(Win32ErrorWords, EveryAdapterWordsItsErrorsThroughTheSystem) {
    const win32::Win32FileSystem fileSystem;
    const win32::Win32Registry registry;
    const win32::Win32AnsiCodePage codePage;
    const win32::ComShellLinks shellLinks;
    const win32::ShellLauncher launcher;
    // The system's words differ between Windows and Wine, and between languages.
    const std::string missing = win32::describeOsError(os_error::kFileNotFound);
    EXPECT_FALSE(missing.empty());
    EXPECT_EQ(missing.find_first_of("\r\n"), std::string::npos) << missing;
    EXPECT_NE(missing.back(), ' ') << missing;
    EXPECT_NE(missing, "System error 2.");
    for (const auto& port : testing::portErrorWords(fileSystem, registry, codePage, shellLinks, launcher)) {
        EXPECT_EQ(port.describe(os_error::kFileNotFound), missing) << port.port;
        EXPECT_EQ(port.describe(4000000000u), "System error 4000000000.") << port.port;
    }
}

}  // namespace
}  // namespace velmora
