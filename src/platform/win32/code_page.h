// The ANSI code page port over MultiByteToWideChar: the system's own code page (CP_ACP).
#pragma once

#include "platform/code_page.h"

namespace velmora::win32 {

class Win32AnsiCodePage : public AnsiCodePage {
public:
    unsigned number() const override;
    // Raises Error when the system fails for another reason than bytes without a character.
    std::optional<std::string> toUtf8(std::string_view bytes) const override;
};

}  // namespace velmora::win32
