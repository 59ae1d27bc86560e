// Entry names: decoding policy (UTF-8 flag, Unicode Path field, unmarked UTF-8, CP437) and the
// names refused as unsafe.
#include <gtest/gtest.h>

#include <zlib.h>

#include "zip/entry_names.h"
#include "zip/zip_format.h"

namespace velmora::zip {
namespace {

// A Unicode Path extra field (0x7075) for `stored` naming it `utf8`; `crcOf` is what its CRC covers.
std::string unicodePathField(const std::string& crcOf, const std::string& utf8, std::uint8_t version = 1) {
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(crcOf.data()), static_cast<uInt>(crcOf.size())));
    std::string body(1, static_cast<char>(version));
    for (int i = 0; i < 4; ++i) body += static_cast<char>((crc >> (8 * i)) & 0xFF);
    body += utf8;
    std::string field = {'\x75', '\x70', static_cast<char>(body.size() & 0xFF), static_cast<char>(body.size() >> 8)};
    return field + body;
}

// Every row gives the stored bytes, the flags and the extra field, and the one name that must come
// out. The rows with a refused Unicode Path field show that decoding falls back to the stored name
// instead of failing the entry.
TEST(EntryNames, DecodingFollowsTheDocumentedPolicy) {
    struct Case {
        const char* what;
        std::string stored;
        std::uint16_t flags;
        std::string extra;
        std::string expected;
    };
    // Byte 0x82 is "é" in CP437 but cannot stand alone in UTF-8, so this name can only decode
    // through CP437. The fields below spell it with a capital "C", which shows whether the result
    // came from the field or from the stored bytes.
    const std::string cp437Cafe = "caf\x82.txt";
    // The malformed field declares 255 bytes and holds one. Its length is passed as 5 because the
    // zero byte inside would otherwise end the string early.
    const Case cases[] = {
        {"flag 11: UTF-8", "\xD0\x9F.txt", entry_flag::kUtf8Names, "", "П.txt"},
        {"flag 11 but not UTF-8: CP437", "caf\x82.txt", entry_flag::kUtf8Names, "", "café.txt"},
        {"CP437 high bytes", "\x8E\x99\x9A.txt", 0, "", "ÄÖÜ.txt"},
        {"CP437 box drawing", "\xC9\xCD\xBB", 0, "", "╔═╗"},
        {"unmarked valid UTF-8", "caf\xC3\xA9.txt", 0, "", "café.txt"},
        {"plain ASCII", "Docs/a.txt", 0, "", "Docs/a.txt"},
        {"Unicode Path field with matching CRC", cp437Cafe, 0, unicodePathField(cp437Cafe, "Café.txt"), "Café.txt"},
        {"Unicode Path field with a stale CRC", cp437Cafe, 0, unicodePathField("other", "Café.txt"), "café.txt"},
        {"Unicode Path field of another version", cp437Cafe, 0, unicodePathField(cp437Cafe, "Café.txt", 2), "café.txt"},
        {"Unicode Path field with bad UTF-8", cp437Cafe, 0, unicodePathField(cp437Cafe, "\xFF"), "café.txt"},
        {"malformed extra field is ignored", cp437Cafe, 0, std::string("\x75\x70\xFF\x00\x01", 5), "café.txt"},
        // Shift-JIS bytes 0x95 0x5C: decoded first, so the 0x5C is "\" only after decoding.
        {"decode before splitting", "\x95\x5C.txt", 0, "", "ò\\.txt"},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeEntryName(c.stored, c.flags, c.extra), c.expected) << c.what;
}

// The first three refused strings have the right number of continuation bytes, so counting them is
// not enough: the decoded value has to be checked too. The last one lacks its third byte.
TEST(EntryNames, Utf8Validation) {
    EXPECT_TRUE(isValidUtf8("plain"));
    EXPECT_TRUE(isValidUtf8("日本語"));
    EXPECT_FALSE(isValidUtf8("\xC0\xAF"));          // overlong "/"
    EXPECT_FALSE(isValidUtf8("\xED\xA0\x80"));      // a UTF-16 surrogate
    EXPECT_FALSE(isValidUtf8("\xF4\x90\x80\x80"));  // past U+10FFFF
    EXPECT_FALSE(isValidUtf8("\xE6\x97"));          // cut short
}

// Both slashes separate folders, whichever system made the archive. Dropping everything before the
// last one also drops "..", so "../../evil.txt" cannot climb out of the target folder.
TEST(EntryNames, FileNamePartAndFolders) {
    EXPECT_EQ(fileNamePart("Docs/Old/a.txt"), "a.txt");
    EXPECT_EQ(fileNamePart("sub\\deeper\\b.txt"), "b.txt");
    EXPECT_EQ(fileNamePart("../../evil.txt"), "evil.txt");
    EXPECT_EQ(fileNamePart("a.txt"), "a.txt");
    // A folder entry has an empty file-name part, which the next test expects to be refused as a
    // name.
    EXPECT_EQ(fileNamePart("Docs/"), "");
    EXPECT_TRUE(endsInSeparator("Docs/"));
    EXPECT_TRUE(endsInSeparator("dir\\"));
    EXPECT_FALSE(endsInSeparator("Docs/a"));
}

TEST(EntryNames, UnsafeNamesAreRefused) {
    for (const char* unsafe :
         {"",         ".",    "..",   "...",  " ",    ". .",      "C:evil.txt",  "name:stream.txt",
          "a<b",      "a>b",  "a\"b", "a|b",  "a?b",  "a*b",      "tab\there",   "bell\x07",
          "CON",      "con",  "PRN",  "AUX",  "NUL",  "aux.txt",  "Con.tar.gz",  "COM1",
          "com9.log", "LPT1", "lpt0", "CON.", "CON ", "nul .txt", "COM\xC2\xB9", "lpt\xC2\xB2.txt"})
        EXPECT_TRUE(unsafeNameReason(unsafe).has_value()) << "'" << unsafe << "'";
    EXPECT_TRUE(unsafeNameReason(std::string("te\0st", 5)).has_value());
    for (const char* safe : {"a.txt", "trailing-dot.txt.", "trailing-space.txt ", ".hidden", "CONSOLE.txt", "COM10",
                             "LPT", "auxiliary", "日本語.txt", "[x].txt", "a b"})
        EXPECT_FALSE(unsafeNameReason(safe).has_value()) << "'" << safe << "': " << *unsafeNameReason(safe);
}

}  // namespace
}  // namespace velmora::zip
