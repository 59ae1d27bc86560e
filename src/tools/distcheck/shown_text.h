// Names from a distribution written out safely: whatever bytes a folder or entry name holds, the
// JSON report stays valid JSON and the text report cannot drive the terminal.
#pragma once

#include <string>
#include <string_view>

namespace velmora::distcheck {

// A JSON string literal, quotes included. Valid UTF-8 is kept; each byte that is not part of a
// valid UTF-8 character becomes U+FFFD (the replacement character), as a UTF-8 decoder reads it;
// control characters are escaped as JSON requires.
std::string jsonString(std::string_view text);

// The text for a terminal: control characters (C0, DEL and C1: ESC, CSI, a line break in a name)
// and bytes that are not UTF-8 shown as "\xNN", one escape per byte; everything else as it is.
std::string terminalText(std::string_view text);

}  // namespace velmora::distcheck
