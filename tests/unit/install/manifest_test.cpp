// Reading the install manifest: its encoding, line ends, NUL, tabs, trimming, line numbers and the Windows token.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/error.h"
#include "install/manifest.h"
#include "platform/memory/code_page_1252.h"

namespace velmora {
namespace {

using install::readManifest;

// Feeds byte strings to readManifest and decodeManifest and compares the results with tables of
// expected values. Each table is run by one loop, and its checks print the row's description, so a
// failure names its row. The first test covers how text splits into lines and entries, the later
// ones which encoding the bytes are taken to be in. decodeManifest also takes a code page, here a
// fake that can lack characters or fail outright.
struct Entry {
    std::string folder;
    std::string mask;
    // Compared with windowsFolder(), which is asked of the entry; the folder text itself still
    // reads "<Windows>" in those rows.
    bool windows;
    std::size_t line;  // the entry's line number, for messages about it
};

struct Case {
    const char* what;
    // A std::string, so that a row can hold a NUL. Such rows need the s suffix: a plain literal
    // would be cut at its first NUL, and the row would pass without testing anything.
    std::string bytes;
    std::size_t lineCount;
    std::vector<Entry> entries;
};

TEST(Manifest, ReadsLinesAndEntries) {
    using namespace std::string_literals;
    const std::vector<Case> cases = {
        {"empty file", "", 0, {}},
        {"one line without an end", "\\A\tx.dll", 1, {{"\\A", "x.dll", false, 1}}},
        {"CR LF, lone LF and lone CR each end a line",
         "a\tx\r\nb\ty\nc\tz\rd\tw",
         4,
         {{"a", "x", false, 1}, {"b", "y", false, 2}, {"c", "z", false, 3}, {"d", "w", false, 4}}},
        {"a line end at the very end adds no line", "a\tx\r\n", 1, {{"a", "x", false, 1}}},
        {"LF CR is two line ends", "a\tx\n\rb\ty", 3, {{"a", "x", false, 1}, {"b", "y", false, 3}}},
        {"empty lines count but hold no entry", "\r\n\r\na\tx\r\n\r\n", 4, {{"a", "x", false, 3}}},
        {"lone line ends only", "\n\n\r", 3, {}},
        {"a NUL ends the text", "a\tx\r\nb\ty\0c\tz\r\n"s, 2, {{"a", "x", false, 1}, {"b", "y", false, 2}}},
        {"a NUL at the start leaves nothing", "\0a\tx"s, 0, {}},
        {"lines without a tab are skipped", "header\r\n\\A\tx\r\nfooter", 3, {{"\\A", "x", false, 2}}},
        {"split at the first tab; later tabs belong to the mask",
         "\\A\tx.dll\t*.ocx",
         1,
         {{"\\A", "x.dll\t*.ocx", false, 1}}},
        {"folder trimmed of characters 0 to 32; mask untouched",
         " \x01\\Reports \x1f\t *.rpt ; *.txt ",
         1,
         {{"\\Reports", " *.rpt ; *.txt ", false, 1}}},
        {"bytes above 127 are not trimmed", "\xa0\\A\xa0\tx", 1, {{"\xa0\\A\xa0", "x", false, 1}}},
        {"empty folder field and empty mask", "\t\r\n \t", 2, {{"", "", false, 1}, {"", "", false, 2}}},
        {"<Windows> is the Windows folder, also when padded",
         "<Windows>\tVLRemove.exe\r\n  <Windows> \tx",
         2,
         {{"<Windows>", "VLRemove.exe", true, 1}, {"<Windows>", "x", true, 2}}},
        {"the token is compared with case",
         "<windows>\tx\r\n<WINDOWS>\ty",
         2,
         {{"<windows>", "x", false, 1}, {"<WINDOWS>", "y", false, 2}}},
    };
    for (const Case& c : cases) {
        const install::Manifest manifest = readManifest(c.bytes);
        EXPECT_EQ(manifest.lineCount, c.lineCount) << c.what;
        ASSERT_EQ(manifest.entries.size(), c.entries.size()) << c.what;
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            EXPECT_EQ(manifest.entries[i].folder, c.entries[i].folder) << c.what << " #" << i;
            EXPECT_EQ(manifest.entries[i].mask, c.entries[i].mask) << c.what << " #" << i;
            EXPECT_EQ(manifest.entries[i].windowsFolder(), c.entries[i].windows) << c.what << " #" << i;
            EXPECT_EQ(manifest.entries[i].line, c.entries[i].line) << c.what << " #" << i;
        }
    }
}

// Which encoding the manifest's bytes are read in, on a system whose ANSI code page is 1252.
TEST(Manifest, IsReadAsUtf8WhenItIsElseInTheSystemsCodePage) {
    using namespace std::string_literals;
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<std::string> text;  // nothing: the bytes cannot be read
        bool fromAnsiCodePage;
        std::vector<unsigned char> bytesWithoutCharacter = {};
    };
    const std::string utf8Line =
        "\\Dossier \xC3\xA9\t\xC3\x9C"
        "ber.txt\r\n";  // \Dossier é<TAB>Über.txt
    const std::vector<Case> cases = {
        {"ASCII", "\\Docs\t*.txt\r\n", "\\Docs\t*.txt\r\n", false},
        {"UTF-8", utf8Line, utf8Line, false},
        {"UTF-8 with a byte-order mark, which is dropped", "\xEF\xBB\xBF" + utf8Line, utf8Line, false},
        {"a byte-order mark alone", "\xEF\xBB\xBF", "", false},
        {"code page 1252",
         "\\Dossier \xE9\t\xDC"
         "ber.txt\r\n",
         utf8Line, true},
        {"1252 bytes that differ from Latin-1", "\x80 \x93quoted\x94 \x9F", "\u20AC \u201Cquoted\u201D \u0178", true},
        {"one file, one encoding: a UTF-8 line beside a 1252 line reads as 1252", "caf\xC3\xA9\r\n\xE9\t*",
         "caf\u00C3\u00A9\r\n\u00E9\t*", true},
        {"an overlong form is not UTF-8", "\xC0\xAF\t*", "\u00C0\u00AF\t*", true},
        {"a surrogate is not UTF-8", "\xED\xA0\x80\t*", "\u00ED\u00A0\u20AC\t*", true},
        {"a byte-order mark before bytes that are not UTF-8", "\xEF\xBB\xBF\\Dossier \xE9\tx", std::nullopt, false},
        {"bytes neither UTF-8 nor in the code page", "\\Dossier \xE9\tx", std::nullopt, false, {0xE9}},
        {"UTF-8 is read as it stands, even where the code page has no character for its bytes",
         utf8Line,
         utf8Line,
         false,
         {0xC3, 0xA9, 0x9C}},
        {"a NUL ends the text: only the bytes before it decide", "a\tx\r\n\0\xE9\xFF"s, "a\tx\r\n", false, {0xE9}},
        {"a NUL after 1252 bytes", "\xE9\tx\0\xC3\xA9"s, "\u00E9\tx", true},
        {"a NUL first", "\0\xE9"s, "", false},
    };
    for (const Case& c : cases) {
        memory::CodePage1252 codePage;
        codePage.bytesWithoutCharacter = c.bytesWithoutCharacter;
        const auto decoded = install::decodeManifest(c.bytes, codePage);
        ASSERT_EQ(decoded.has_value(), c.text.has_value()) << c.what;
        if (!decoded) continue;
        EXPECT_EQ(decoded->utf8, *c.text) << c.what;
        EXPECT_EQ(decoded->fromAnsiCodePage, c.fromAnsiCodePage) << c.what;
    }
}

// A NUL ends the text, as in a string list loaded from a file; where it cut is told, by the line
// it lies in and its offset in the file.
TEST(Manifest, ANulThatEndsTheTextIsToldByItsLineAndByteOffset) {
    using namespace std::string_literals;
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<std::pair<std::size_t, std::size_t>> cut;  // line, byte offset
    };
    const std::vector<Case> cases = {
        {"no NUL", "a\tx\r\nb\ty\r\n", std::nullopt},
        {"first", "\0a\tx"s, std::pair{1, 0}},
        {"inside a line", "a\tx\r\nb\ty\0z\r\nc\tz"s, std::pair{2, 8}},
        {"starting a line after CR LF", "a\tx\r\n\0c\tz"s, std::pair{2, 5}},
        {"after blank lines and a lone CR and LF", "a\tx\r\rb\n\0"s, std::pair{4, 7}},
        {"after a byte-order mark, counted in the offset", "\xEF\xBB\xBF\\Docs\t\0*.txt"s, std::pair{1, 9}},
        {"after bytes read in the code page", "\xE9\tx\r\n\0"s, std::pair{2, 5}},
    };
    memory::CodePage1252 codePage;
    for (const Case& c : cases) {
        const auto decoded = install::decodeManifest(c.bytes, codePage);
        ASSERT_TRUE(decoded) << c.what;
        ASSERT_EQ(decoded->cut.has_value(), c.cut.has_value()) << c.what;
        if (!c.cut) continue;
        EXPECT_EQ(decoded->cut->line, c.cut->first) << c.what;
        EXPECT_EQ(decoded->cut->offset, c.cut->second) << c.what;
    }
    EXPECT_EQ(install::describeTextCut({3, 57}), "a NUL byte at line 3 (byte offset 57) ends the text");
}

// A conversion the system fails for another reason than a byte without a character is no
// "neither UTF-8 nor the code page": it stops the reading with the code page's own words.
TEST(Manifest, ASystemFailureToConvertIsRaisedInTheCodePagesWords) {
    memory::CodePage1252 codePage;
    codePage.failWith = os_error::kNotEnoughMemory;
    try {
        (void)install::decodeManifest("\\Dossier \xE9\tx", codePage);
        ADD_FAILURE() << "no error raised";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(),
                     "The text could not be converted from code page 1252. "
                     "Not enough memory resources are available to process this command.");
    }
    EXPECT_TRUE(install::decodeManifest("\\Dossier \xC3\xA9\tx", codePage)) << "UTF-8 needs no conversion";
}

}  // namespace
}  // namespace velmora
