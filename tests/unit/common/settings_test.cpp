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

}  // namespace
}  // namespace velmora
