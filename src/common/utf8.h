// UTF-8 texts: cut to a length counted as Windows and the database count it (never inside a
// character), and made from UTF-16 bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora::utf8 {

// The longest start of a UTF-8 text that takes at most `units` UTF-16 code units (all of it when
// it is shorter). A character outside the Basic Multilingual Plane takes two units (a surrogate
// pair), as in an edit box's limit and a text column's size; it is never cut in half.
std::string prefixWithinUtf16Units(const std::string& text, std::size_t units);

// UTF-16 bytes (little- or big-endian, without a byte-order mark) as UTF-8. A surrogate without
// its pair becomes U+FFFD, as Windows' conversion to UTF-8 makes it; an odd last byte is no unit
// and is dropped.
std::string fromUtf16Bytes(std::string_view bytes, bool bigEndian);

}  // namespace velmora::utf8
