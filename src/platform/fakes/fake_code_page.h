// The ANSI code page of a Western European Windows, 1252, in memory, as Windows converts it.
#pragma once

#include <vector>

#include "platform/code_page.h"

namespace velmora::fakes {

class FakeAnsiCodePage : public AnsiCodePage {
public:
    unsigned number() const override { return 1252; }
    std::optional<std::string> toUtf8(std::string_view bytes) const override;

    // Bytes taken to have no character. Windows gives every byte of 1252 one (the five it leaves
    // undefined become U+0081, U+008D, ...); set them to stand for a code page that refuses some
    // bytes, as a double-byte code page refuses a lead byte without its trail byte.
    std::vector<unsigned char> bytesWithoutCharacter;
};

}  // namespace velmora::fakes
