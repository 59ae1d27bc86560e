// Port: text in the system's ANSI code page (what Windows editors save as "ANSI") as UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "platform/os_result.h"
#include "platform/windows_error_text.h"

namespace velmora {

class AnsiCodePage {
public:
    virtual ~AnsiCodePage() = default;
    // The code page's number (1252 on Western European systems, 1251, 932, ...).
    virtual unsigned number() const = 0;
    // `bytes` as UTF-8, or why they could not be converted: os_error::kNoUnicodeTranslation when
    // they hold a byte or sequence the code page has no character for (a lead byte without its
    // trail byte, say), any other error when the system failed for another reason.
    virtual OsResult<std::string> toUtf8(std::string_view bytes) const = 0;
    // The system's words for an error `toUtf8` reported (Windows' English texts unless overridden).
    virtual std::string describeError(OsError code) const { return windowsErrorText(code); }
};

}  // namespace velmora
