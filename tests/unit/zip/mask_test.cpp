// Mask matching: the seven rules as one table of (mask text, stored name, selected).
#include <gtest/gtest.h>

#include "zip/mask.h"

namespace velmora::zip {
namespace {

struct MaskCase {
    const char* mask;
    const char* name;
    bool selected;
};

TEST(Mask, SelectsByTheSevenRules) {
    const MaskCase cases[] = {
        // A list of pieces, each trimmed; any piece may select.
        {"*.dll; *.ocx", "bin/esendexsdk2.dll", true},
        {"*.dll; *.ocx", "crystl32.ocx", true},
        {"*.dll; *.ocx", "readme.txt", false},
        {" \t*.txt\r\n", "a.txt", true},
        // Empty pieces and empty texts select nothing.
        {"", "a.txt", false},
        {" ;  ; ", "a.txt", false},
        {";a.txt;", "a.txt", true},
        // No folder part: file-name parts only, in any folder, without regard to case.
        {"readme.txt", "Docs/README.TXT", true},
        {"readme.txt", "readme.txt", true},
        {"MainProgramList.txt", "setup/data/mainprogramlist.TXT", true},
        {"readme.txt", "readme.txt.bak", false},
        // A folder part must match the entry's whole folder part.
        {"Docs\\*.txt", "Docs/a.txt", true},
        {"Docs\\*.txt", "a.txt", false},
        {"Docs\\*.txt", "Docs/Old/a.txt", false},
        {"docs/*.TXT", "DOCS\\a.txt", true},
        {"*\\a.txt", "Docs/Old/a.txt", true},
        {"Docs\\", "Docs/", true},  // a folder-only piece selects the folder entry itself
        // A drive or network prefix is dropped from a piece.
        {"C:readme.txt", "Docs/readme.txt", true},
        {"\\\\server\\share\\Docs\\a.txt", "\\Docs\\a.txt", true},
        {"C:\\Docs\\a.txt", "Docs/a.txt", false},  // "\Docs\" is not "Docs\"
        // "*" and "*.*" match every non-empty text, with or without a dot.
        {"*", "README", true},
        {"*.*", "README", true},
        {"*.*", "Docs/", false},
        {"*", "Docs/Old/", false},
        // Otherwise "*" is any run, "?" exactly one character, the rest literal.
        {"*.txt", ".txt", true},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false},
        {"**.txt", "a.txt", true},
        {"?.txt", "a.txt", true},
        {"?.txt", "ab.txt", false},
        {"?.txt", ".txt", false},
        {"?.txt", "é.txt", true},  // one character, two bytes in UTF-8
        {"*.dl?", "x.dll", true},
        {"[ab].txt", "a.txt", false},
        {"[ab].txt", "[ab].txt", true},
        // Only ASCII letters fold.
        {"É.txt", "é.txt", false},
    };
    for (const MaskCase& c : cases)
        EXPECT_EQ(maskSelects(c.mask, c.name), c.selected) << "mask '" << c.mask << "' name '" << c.name << "'";
}

TEST(Mask, LastMatchingEntryOrderIsTheArchiveOrder) {
    // The corpus's mixed-folders archives: "a.txt" selects all three a.txt entries, so the last
    // in the archive's order is the one left on disk (checked end to end in the corpus test).
    const MaskList mask("a.txt");
    for (const char* name : {"Docs/Old/a.txt", "Docs/a.txt", "a.txt"}) EXPECT_TRUE(mask.selects(name)) << name;
    EXPECT_FALSE(mask.selects("Docs/README.TXT"));
    const MaskList readme("readme.*");
    EXPECT_TRUE(readme.selects("Docs/README.TXT"));
    EXPECT_TRUE(readme.selects("readme.txt"));
}

TEST(Mask, HostileMasksEnd) {
    // Many stars in both parts against a long name (the matcher itself: common/wildcard.h).
    const std::string stars(200, '*');
    const std::string folder(5000, 'd');
    const std::string name(20000, 'a');
    EXPECT_FALSE(maskSelects(stars + "\\" + stars + "b", folder + "/" + name));
    EXPECT_TRUE(maskSelects(stars + "\\" + stars + "b", folder + "/" + name + "b"));
}

}  // namespace
}  // namespace velmora::zip
