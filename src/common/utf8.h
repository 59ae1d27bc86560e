// UTF-8 texts cut to a length counted as Windows and the database count it, never inside a character.
#pragma once

#include <cstddef>
#include <string>

namespace velmora::utf8 {

// The longest start of a UTF-8 text that takes at most `units` UTF-16 code units (all of it when
// it is shorter). A character outside the Basic Multilingual Plane takes two units (a surrogate
// pair), as in an edit box's limit and a text column's size; it is never cut in half.
std::string prefixWithinUtf16Units(const std::string& text, std::size_t units);

}  // namespace velmora::utf8
