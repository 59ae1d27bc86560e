// The ANSI code page port over MultiByteToWideChar: the system's own code page (CP_ACP).
#pragma once

#include "platform/code_page.h"

namespace velmora::win32 {

class Win32AnsiCodePage : public AnsiCodePage {
public:
    unsigned number() const override;
    OsResult<std::string> toUtf8(std::string_view bytes) const override;
    std::string describeError(OsError code) const override;
};

}  // namespace velmora::win32
