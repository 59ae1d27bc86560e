// The archive password at start-up: the environment first, else the settings file, whose faults
// are named instead of passing as an empty password.
#include <gtest/gtest.h>

#include "host/archive_password.h"
#include "platform/fakes/fake_file_system.h"
#include "platform/windows_error_text.h"

namespace velmora {
namespace {

constexpr const char* kIni = "C:\\Dist\\Setup.ini";

TEST(ArchivePassword, TheEnvironmentWinsElseTheFileElseNothing) {
    fakes::FakeFileSystem fs;
    fs.writeFile(kIni, "[Setup]\r\nArchivePassword=from-file\r\n");
    EXPECT_EQ(loadArchivePassword(fs, "from-env", kIni).password, "from-env");
    const ArchivePassword fromFile = loadArchivePassword(fs, std::nullopt, kIni);
    EXPECT_EQ(fromFile.password, "from-file");
    EXPECT_EQ(fromFile.problem, "");
    const ArchivePassword missing = loadArchivePassword(fs, std::nullopt, "C:\\Dist\\Other.ini");
    EXPECT_EQ(missing.password, "");
    EXPECT_EQ(missing.problem, "") << "a missing file is as a missing key";
}

TEST(ArchivePassword, ASettingsFileThatCannotBeUsedIsNamedWithTheReason) {
    struct Case {
        const char* what;
        std::function<void(fakes::FakeFileSystem&)> arrange;
        std::string problem;
    };
    // The file system's words for the error (the fake's: Windows' English texts), the file and the number.
    auto cannotRead = [](OsError error) {
        return "Setup cannot read its settings file \"C:\\Dist\\Setup.ini\": " + windowsErrorText(error) + " (" +
               std::to_string(error) + ")";
    };
    const Case cases[] = {
        {"held open by another program", [](fakes::FakeFileSystem& fs) { fs.lockedPaths.push_back(kIni); },
         cannotRead(os_error::kSharingViolation)},
        {"a folder of that name",
         [](fakes::FakeFileSystem& fs) {
             fs.deleteFile(kIni);
             fs.makeFolders(kIni);
         },
         cannotRead(os_error::kAccessDenied)},
        {"over 64 KiB",
         [](fakes::FakeFileSystem& fs) {
             fs.writeFile(kIni, "[Setup]\r\nArchivePassword=x\r\n" + std::string(64 * 1024, ';'));
         },
         "Setup's settings file \"C:\\Dist\\Setup.ini\" is larger than 64 KiB (65564 bytes): it is not read"},
    };
    for (const Case& c : cases) {
        fakes::FakeFileSystem fs;
        fs.writeFile(kIni, "[Setup]\r\nArchivePassword=from-file\r\n");
        c.arrange(fs);
        const ArchivePassword result = loadArchivePassword(fs, std::nullopt, kIni);
        EXPECT_EQ(result.problem, c.problem) << c.what;
        EXPECT_EQ(result.password, "") << c.what;
        // The environment's value needs no file: the same fault is then no problem.
        EXPECT_EQ(loadArchivePassword(fs, "from-env", kIni).problem, "") << c.what;
    }
}

}  // namespace
}  // namespace velmora
