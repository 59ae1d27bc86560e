// The file system's words for its errors where no system gives them: Windows' English texts.
#include <gtest/gtest.h>

#include "platform/fakes/fake_file_system.h"

namespace velmora {
namespace {

TEST(WindowsErrorText, TheFileSystemsDefaultWordsAreWindowsEnglishTexts) {
    const struct {
        OsError code;
        const char* text;
    } cases[] = {
        {os_error::kFileNotFound, "The system cannot find the file specified."},
        {os_error::kAccessDenied, "Access is denied."},
        {os_error::kDiskFull, "There is not enough space on the disk."},
        {os_error::kAlreadyExists, "Cannot create a file when that file already exists."},
        {4000000000u, "System error 4000000000."},  // a number without a text is still named
    };
    const fakes::FakeFileSystem fileSystem;
    for (const auto& c : cases) EXPECT_EQ(fileSystem.describeError(c.code), c.text) << c.code;
}

}  // namespace
}  // namespace velmora
