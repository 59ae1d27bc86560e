// The ports' words for their errors where no system gives them: Windows' English texts, the same
// from every port.
#include <gtest/gtest.h>

#include "platform/memory/code_page_1252.h"
#include "platform/memory/memory_file_system.h"
#include "platform/fakes/fake_ports.h"
#include "platform/fakes/fake_registry.h"
#include "support/port_error_words.h"

namespace velmora {
namespace {

TEST(WindowsErrorText, ThePortsDefaultWordsAreWindowsEnglishTexts) {
    const struct {
        OsError code;
        const char* text;
    } cases[] = {
        {os_error::kFileNotFound, "The system cannot find the file specified."},
        {os_error::kAccessDenied, "Access is denied."},
        {os_error::kDiskFull, "There is not enough space on the disk."},
        {os_error::kAlreadyExists, "Cannot create a file when that file already exists."},
        {os_error::kFileNameTooLong, "The filename or extension is too long."},
        {os_error::kNoUnicodeTranslation,
         "No mapping for the Unicode character exists in the target multi-byte code page."},
        {4000000000u, "System error 4000000000."},  // a number without a text is still named
    };
    const memory::MemoryFileSystem fileSystem;
    const fakes::FakeRegistry registry;
    const memory::CodePage1252 codePage;
    const fakes::FakeShellLinks shellLinks;
    const fakes::FakeLauncher launcher;
    for (const auto& port : testing::portErrorWords(fileSystem, registry, codePage, shellLinks, launcher))
        for (const auto& c : cases) EXPECT_EQ(port.describe(c.code), c.text) << port.port << ", " << c.code;
}

}  // namespace
}  // namespace velmora
