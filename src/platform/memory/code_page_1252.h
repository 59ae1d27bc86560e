// The ANSI code page of a Western European Windows, 1252, in memory, as Windows converts it.
#pragma once

#include <vector>

#include "common/os_error.h"
#include "platform/code_page.h"

namespace velmora::memory {

class CodePage1252 : public AnsiCodePage {
public:
    unsigned number() const override { return 1252; }
    OsResult<std::string> toUtf8(std::string_view bytes) const override;

    // Bytes taken to have no character. Windows gives every byte of 1252 one (the five it leaves
    // undefined become U+0081, U+008D, ...); set them to stand for a code page that refuses some
    // bytes, as a double-byte code page refuses a lead byte without its trail byte.
    std::vector<unsigned char> bytesWithoutCharacter;
    // The error every conversion fails with (0: none), for a system whose conversion fails for
    // another reason than a byte without a character.
    OsError failWith = os_error::kSuccess;
};

}  // namespace velmora::memory
