// UTF-8 texts cut to a number of characters (code points), never inside one.
#pragma once

#include <cstddef>
#include <string>

namespace velmora::ui {

// The first `characters` code points of a UTF-8 text (all of it when it is shorter).
std::string utf8Prefix(const std::string& text, std::size_t characters);

}  // namespace velmora::ui
