// Reading the install manifest: line ends, NUL, tabs, trimming and the Windows token.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "install/manifest.h"

namespace velmora {
namespace {

using install::readManifest;

struct Entry {
    std::string folder;
    std::string mask;
    bool windows;
};

struct Case {
    const char* what;
    std::string bytes;
    std::size_t lineCount;
    std::vector<Entry> entries;
};

TEST(Manifest, ReadsLinesAndEntries) {
    using namespace std::string_literals;
    const std::vector<Case> cases = {
        {"empty file", "", 0, {}},
        {"one line without an end", "\\A\tx.dll", 1, {{"\\A", "x.dll", false}}},
        {"CR LF, lone LF and lone CR each end a line", "a\tx\r\nb\ty\nc\tz\rd\tw", 4,
         {{"a", "x", false}, {"b", "y", false}, {"c", "z", false}, {"d", "w", false}}},
        {"a line end at the very end adds no line", "a\tx\r\n", 1, {{"a", "x", false}}},
        {"LF CR is two line ends", "a\tx\n\rb\ty", 3, {{"a", "x", false}, {"b", "y", false}}},
        {"empty lines count but hold no entry", "\r\n\r\na\tx\r\n\r\n", 4, {{"a", "x", false}}},
        {"lone line ends only", "\n\n\r", 3, {}},
        {"a NUL ends the text", "a\tx\r\nb\ty\0c\tz\r\n"s, 2, {{"a", "x", false}, {"b", "y", false}}},
        {"a NUL at the start leaves nothing", "\0a\tx"s, 0, {}},
        {"lines without a tab are skipped", "header\r\n\\A\tx\r\nfooter", 3, {{"\\A", "x", false}}},
        {"split at the first tab; later tabs belong to the mask", "\\A\tx.dll\t*.ocx", 1,
         {{"\\A", "x.dll\t*.ocx", false}}},
        {"folder trimmed of characters 0 to 32; mask untouched", " \x01\\Reports \x1f\t *.rpt ; *.txt ", 1,
         {{"\\Reports", " *.rpt ; *.txt ", false}}},
        {"bytes above 127 are not trimmed", "\xa0\\A\xa0\tx", 1, {{"\xa0\\A\xa0", "x", false}}},
        {"empty folder field and empty mask", "\t\r\n \t", 2, {{"", "", false}, {"", "", false}}},
        {"<Windows> is the Windows folder, also when padded", "<Windows>\tVLRemove.exe\r\n  <Windows> \tx", 2,
         {{"<Windows>", "VLRemove.exe", true}, {"<Windows>", "x", true}}},
        {"the token is compared with case", "<windows>\tx\r\n<WINDOWS>\ty", 2,
         {{"<windows>", "x", false}, {"<WINDOWS>", "y", false}}},
    };
    for (const Case& c : cases) {
        const install::Manifest manifest = readManifest(c.bytes);
        EXPECT_EQ(manifest.lineCount, c.lineCount) << c.what;
        ASSERT_EQ(manifest.entries.size(), c.entries.size()) << c.what;
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            EXPECT_EQ(manifest.entries[i].folder, c.entries[i].folder) << c.what << " #" << i;
            EXPECT_EQ(manifest.entries[i].mask, c.entries[i].mask) << c.what << " #" << i;
            EXPECT_EQ(manifest.entries[i].windowsFolder(), c.entries[i].windows) << c.what << " #" << i;
        }
    }
}

}  // namespace
}  // namespace velmora
