// Windows' limits on a path's length and the \\?\ forms that lift them.
#include <gtest/gtest.h>

#include <string>

#include "platform/long_paths.h"

namespace velmora::long_paths {
namespace {

// A full path of exactly `length` characters: "C:\" and then names of 'a' (under 255 each).
std::string pathOfLength(std::size_t length, const std::string& start = "C:\\") {
    std::string path = start;
    while (path.size() < length) {
        if (path.back() != '\\' && (path.size() - path.find_last_of('\\')) > 100) path += '\\';
        else path += 'a';
    }
    if (path.back() == '\\') path.back() = 'b';
    return path;
}

TEST(LongPaths, APathGoesPlainWhileItFitsItsUseAndInTheExtendedFormBeyond) {
    struct Case {
        const char* what;
        std::string path;
        PathUse use;
        std::string handed;
    };
    const std::string file259 = pathOfLength(259);
    const std::string file260 = pathOfLength(260);
    const std::string folder247 = pathOfLength(247);
    const std::string folder248 = pathOfLength(248);
    const std::string share260 = pathOfLength(260, "\\\\clinic-srv\\install\\");
    const Case cases[] = {
        {"a file of 259 characters", file259, PathUse::file, file259},
        {"a file of 260 characters", file260, PathUse::file, "\\\\?\\" + file260},
        {"a new folder of 247 characters", folder247, PathUse::newFolder, folder247},
        {"a new folder of 248 characters", folder248, PathUse::newFolder, "\\\\?\\" + folder248},
        {"an existing folder of 248 characters", folder248, PathUse::file, folder248},
        {"a network path beyond the limit", share260, PathUse::file, "\\\\?\\UNC\\" + share260.substr(2)},
        {"a path already extended", "\\\\?\\" + file259, PathUse::file, "\\\\?\\" + file259},
        {"a device path", "\\\\.\\COM1", PathUse::file, "\\\\.\\COM1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(systemForm(c.path, c.use), c.handed) << c.what;
        EXPECT_EQ(plainForm(systemForm(c.path, c.use)), plainForm(c.path)) << c.what << ": back to the plain form";
    }
}

TEST(LongPaths, ThePlainFormOfEachExtendedForm) {
    const struct {
        const char* path;
        const char* plain;
    } cases[] = {
        {"\\\\?\\C:\\Dist\\Setup.exe", "C:\\Dist\\Setup.exe"},
        {"\\\\?\\UNC\\clinic-srv\\install\\Setup.exe", "\\\\clinic-srv\\install\\Setup.exe"},
        {"\\\\?\\unc\\clinic-srv\\install", "\\\\clinic-srv\\install"},
        {"\\\\?\\Volume{0b1c}\\Setup.exe", "\\\\?\\Volume{0b1c}\\Setup.exe"},  // no plain form
        {"\\\\.\\PhysicalDrive0", "\\\\.\\PhysicalDrive0"},
        {"\\\\clinic-srv\\install", "\\\\clinic-srv\\install"},
        {"C:\\Dist", "C:\\Dist"},
    };
    for (const auto& c : cases) EXPECT_EQ(plainForm(c.path), c.plain) << c.path;
}

// Windows counts UTF-16 units: a character beyond the Basic Multilingual Plane takes two.
TEST(LongPaths, LengthsAreCountedAsWindowsCountsThem) {
    EXPECT_EQ(utf16Length("C:\\Caf\xC3\xA9"), 7u);
    EXPECT_EQ(utf16Length("\xF0\x9D\x84\x9E"), 2u);  // U+1D11E
    const std::string e4 = "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";
    EXPECT_TRUE(fitsPlainForm(pathOfLength(255) + e4, PathUse::file)) << "259 units in 263 bytes";
    EXPECT_FALSE(fitsPlainForm(pathOfLength(255) + e4 + "\xC3\xA9", PathUse::file)) << "260 units";
    EXPECT_FALSE(fitsPlainForm(pathOfLength(258) + "\xF0\x9D\x84\x9E", PathUse::file))
        << "259 characters but 260 units";
}

TEST(LongPaths, TheCurrentDirectoryAndTheShellKeepThePlainLimits) {
    EXPECT_TRUE(fitsCurrentDirectory(pathOfLength(258)));
    EXPECT_TRUE(fitsCurrentDirectory(pathOfLength(258) + "\\")) << "its trailing backslash is the one Windows adds";
    EXPECT_FALSE(fitsCurrentDirectory(pathOfLength(259)));
    EXPECT_FALSE(fitsCurrentDirectory("\\\\?\\" + pathOfLength(259))) << "the extended form does not lift it";
    EXPECT_TRUE(fitsCurrentDirectory("C:\\"));
    EXPECT_TRUE(fitsShell(pathOfLength(259)));
    EXPECT_FALSE(fitsShell(pathOfLength(260)));
}

}  // namespace
}  // namespace velmora::long_paths
