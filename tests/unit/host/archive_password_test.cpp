// The archive password at start-up: the environment first, else the settings file, whose faults
// are named instead of passing as an empty password.
#include <gtest/gtest.h>

#include "host/archive_password.h"
#include "platform/memory/memory_file_system.h"
#include "support/faulty_file_system.h"
#include "platform/windows_error_text.h"

namespace velmora {
namespace {

constexpr const char* kIni = "C:\\Dist\\Setup.ini";

// Where no password is found, the reason names the file for the log at start.
TEST(ArchivePassword, TheEnvironmentWinsElseTheFileElseNothing) {
    struct Case {
        const char* what;
        std::optional<std::string> environment;
        const char* settingsPath;
        std::string password;
        PasswordSource source;
        std::string absence;
    };
    memory::MemoryFileSystem fs;
    fs.writeFile(kIni, "[Setup]\r\nArchivePassword=from-file\r\n");
    fs.writeFile("C:\\Dist\\NoKey.ini", "[Setup]\r\nOther=x\r\n");
    // Notepad's "Unicode": UTF-16 little-endian after its byte-order mark.
    std::string unicode = "\xFF\xFE";
    for (const char c : std::string("[Setup]\r\nArchivePassword=from-unicode\r\n")) unicode += {c, '\0'};
    fs.writeFile("C:\\Dist\\Unicode.ini", unicode);
    const Case cases[] = {
        {"the environment", "from-env", kIni, "from-env", PasswordSource::environment, ""},
        {"the environment set but empty still wins", "", kIni, "", PasswordSource::environment, ""},
        {"the file", std::nullopt, kIni, "from-file", PasswordSource::settingsFile, ""},
        {"the file saved as UTF-16", std::nullopt, "C:\\Dist\\Unicode.ini", "from-unicode",
         PasswordSource::settingsFile, ""},
        {"a file without the key", std::nullopt, "C:\\Dist\\NoKey.ini", "", PasswordSource::none,
         "no archive password: the settings file \"C:\\Dist\\NoKey.ini\" gives no ArchivePassword in [Setup]"},
        {"a missing file is as a missing key", std::nullopt, "C:\\Dist\\Other.ini", "", PasswordSource::none,
         "no archive password: the settings file \"C:\\Dist\\Other.ini\" is missing"},
    };
    for (const Case& c : cases) {
        const TextResult<ArchivePassword> result = loadArchivePassword(fs, c.environment, c.settingsPath);
        ASSERT_TRUE(result) << c.what << ": " << result.failure();
        EXPECT_EQ(result->password, c.password) << c.what;
        EXPECT_EQ(result->source, c.source) << c.what;
        EXPECT_EQ(result->absence, c.absence) << c.what;
    }
}

TEST(ArchivePassword, ASettingsFileThatCannotBeUsedIsNamedWithTheReason) {
    struct Case {
        const char* what;
        std::function<void(testing::FaultyFileSystem&)> arrange;
        std::string failure;
    };
    // The file system's words for the error (the in-memory machine's: Windows' English texts), the file and the number.
    auto cannotRead = [](OsError error) {
        return "Setup cannot read its settings file \"C:\\Dist\\Setup.ini\": " + windowsErrorText(error) + " (" +
               std::to_string(error.code()) + ")";
    };
    const Case cases[] = {
        {"held open by another program", [](testing::FaultyFileSystem& fs) { fs.lockedPaths.push_back(kIni); },
         cannotRead(os_error::kSharingViolation)},
        {"a folder of that name",
         [](testing::FaultyFileSystem& fs) {
             EXPECT_EQ(fs.deleteFile(kIni), 0u);
             fs.makeFolders(kIni);
         },
         cannotRead(os_error::kAccessDenied)},
        {"over 64 KiB",
         [](testing::FaultyFileSystem& fs) {
             fs.writeFile(kIni, "[Setup]\r\nArchivePassword=x\r\n" + std::string(64 * 1024, ';'));
         },
         "Setup's settings file \"C:\\Dist\\Setup.ini\" is larger than 64 KiB (65564 bytes): it is not read"},
    };
    for (const Case& c : cases) {
        testing::FaultyFileSystem fs;
        fs.writeFile(kIni, "[Setup]\r\nArchivePassword=from-file\r\n");
        c.arrange(fs);
        const TextResult<ArchivePassword> result = loadArchivePassword(fs, std::nullopt, kIni);
        ASSERT_FALSE(result) << c.what;
        EXPECT_EQ(result.failure(), c.failure) << c.what;
        // The environment's value needs no file: the same fault is then no failure.
        const TextResult<ArchivePassword> fromEnvironment = loadArchivePassword(fs, "from-env", kIni);
        ASSERT_TRUE(fromEnvironment) << c.what;
        EXPECT_EQ(fromEnvironment->password, "from-env") << c.what;
    }
}

}  // namespace
}  // namespace velmora
