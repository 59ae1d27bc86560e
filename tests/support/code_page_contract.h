// The ANSI code page port on a system whose code page is 1252: one table run on the in-memory
// machine natively and on the Win32 adapter under Wine (Wine takes 1252 from the C.UTF-8 locale
// that cmake/wine-run.sh pins), so the machine converts as Windows does.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/code_page.h"

namespace velmora::testing {

inline void expectCodePage1252(const AnsiCodePage& codePage) {
    EXPECT_EQ(codePage.number(), 1252u);
    struct Case {
        const char* what;
        std::string bytes;
        std::string utf8;
    };
    const Case cases[] = {
        {"nothing", "", ""},
        {"ASCII with a tab and line end", "\\Docs\t*.txt\r\n", "\\Docs\t*.txt\r\n"},
        {"Latin-1 letters",
         "\\Dossier \xE9\t\xDC"
         "ber.txt",
         "\\Dossier \u00E9\t\u00DC"
         "ber.txt"},
        {"where 1252 differs from Latin-1", "\x80\x82\x93\x94\x9F", "\u20AC\u201A\u201C\u201D\u0178"},
        // Windows gives the five bytes 1252 leaves undefined the C1 controls of their number.
        {"the undefined bytes", "\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
        {"the last byte", "\xFF", "\u00FF"},
    };
    for (const Case& c : cases) {
        const OsResult<std::string> converted = codePage.toUtf8(c.bytes);
        ASSERT_TRUE(converted) << c.what << ": " << codePage.describeError(converted.error());
        EXPECT_EQ(*converted, c.utf8) << c.what;
    }
}

}  // namespace velmora::testing
