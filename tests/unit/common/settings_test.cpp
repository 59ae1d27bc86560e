// The ArchivePassword setting: environment first, then Setup.ini as Windows reads INI files.
#include <gtest/gtest.h>

#include "common/settings.h"

namespace velmora {
namespace {

// Section and key names match in either letter case, blanks around keys and values are dropped,
// and a leading byte order mark does not hide the first section. The first equals sign ends the
// key, so "a=b" stays whole as a value.
TEST(Settings, IniValuesAsWindowsReadsThem) {
    struct Case {
        const char* ini;
        // nullopt and "" are different results: a key that is commented out or outside the section
        // gives nullopt, while a bare "ArchivePassword=" gives an empty string.
        std::optional<std::string> value;
    };
    const Case cases[] = {
        {"[Setup]\r\nArchivePassword=hplm1993wqsdk\r\n", "hplm1993wqsdk"},
        {"[setup]\narchivepassword = spaced out \n", "spaced out"},
        {"\xEF\xBB\xBF[Setup]\nArchivePassword=\"quoted; value\"\n", "quoted; value"},
        {"[Other]\nArchivePassword=no\n[Setup]\nArchivePassword=yes\n", "yes"},
        {"[Setup]\n;ArchivePassword=commented\n", std::nullopt},
        {"ArchivePassword=outside\n", std::nullopt},
        {"[Setup]\nArchivePassword=\n", ""},
        {"[Setup]\nArchivePassword=a=b\n", "a=b"},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(iniValue(c.ini, "Setup", "ArchivePassword"), c.value) << c.ini;
}

// A text saved by an editor in UTF-16 with its byte-order mark ("Unicode" in Notepad).
std::string utf16File(const std::u16string& text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

// The encodings Windows' profile functions tell apart by the file's first bytes; every one gives
// the same password, in UTF-8.
TEST(Settings, ASettingsFileIsReadInTheEncodingItsMarkNames) {
    const std::u16string ini = u"[Setup]\r\nArchivePassword=P\u00e4ss \U0001F511\r\n";
    const std::string password = "P\xC3\xA4ss \xF0\x9F\x94\x91";
    struct Case {
        const char* what;
        std::string file;
        std::optional<std::string> value;
    };
    const Case cases[] = {
        {"UTF-16 little-endian with its mark", utf16File(ini, false), password},
        {"UTF-16 big-endian with its mark", utf16File(ini, true), password},
        {"UTF-8 with its mark", "\xEF\xBB\xBF[Setup]\r\nArchivePassword=" + password + "\r\n", password},
        {"UTF-8 without a mark", "[Setup]\r\nArchivePassword=" + password + "\r\n", password},
        {"UTF-16 without a mark is not told apart, as on Windows", utf16File(ini, false).substr(2), std::nullopt},
        {"a surrogate without its pair",
         utf16File(u"[Setup]\nArchivePassword=a\xD800"
                   u"b\n",
                   false),
         "a\xEF\xBF\xBD"
         "b"},
        {"an odd last byte", utf16File(u"[Setup]\nArchivePassword=ab", false) + "c", "ab"},
    };
    for (const Case& c : cases) EXPECT_EQ(iniValue(c.file, "Setup", "ArchivePassword"), c.value) << c.what;
}

}  // namespace
}  // namespace velmora
