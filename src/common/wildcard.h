// Wildcard matching: "*" any run of characters, "?" exactly one.
#pragma once

#include <string_view>

namespace velmora {

// Does `pattern` match the whole of `text`? "*" matches any run of characters, the empty one
// too; "?" exactly one character, a whole UTF-8 sequence (a stray byte counts as one); every
// other byte only itself, so letter case counts: callers that ignore it fold both sides first.
// An empty text is matched by an empty pattern or one of stars only. Rules of a particular
// caller ("*.*" as "every name", folder parts, trimming) stay with that caller.
//
// Greedy, with one backtrack point (the last "*" seen): never recursive, so a hostile pattern
// cannot exhaust the stack, and never worse than the text's length times the pattern's.
bool wildcardMatches(std::string_view pattern, std::string_view text);

}  // namespace velmora
