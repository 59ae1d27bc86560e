// Small UTF-8 helpers for texts measured in characters.
#pragma once

#include <cstddef>
#include <string>

namespace velmora::ui {

// The first `characters` code points of a UTF-8 text (all of it when it is shorter).
std::string utf8Prefix(const std::string& text, std::size_t characters);
// The number of code points in a UTF-8 text.
std::size_t utf8Length(const std::string& text);

}  // namespace velmora::ui
