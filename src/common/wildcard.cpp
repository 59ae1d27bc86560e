// Wildcard matching by the rules in wildcard.h.
#include "common/wildcard.h"

namespace velmora {

namespace {

// The length of the UTF-8 character that starts with `lead` (1 for stray bytes), so that "?"
// takes one whole character.
std::size_t characterLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF7) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

std::size_t nextCharacter(std::string_view text, std::size_t at) {
    const std::size_t length = characterLength(static_cast<unsigned char>(text[at]));
    return at + length <= text.size() ? at + length : text.size();
}

}  // namespace

bool wildcardMatches(std::string_view pattern, std::string_view text) {
    std::size_t p = 0;
    std::size_t t = 0;
    std::size_t starAt = std::string_view::npos;  // the last "*" seen
    std::size_t starText = 0;                     // where the run it matches ends for now
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            starText = t;
        } else if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            t = nextCharacter(text, t);
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (starAt != std::string_view::npos) {
            // The last "*" takes one more character, and the rest of the pattern tries again.
            p = starAt + 1;
            starText = nextCharacter(text, starText);
            t = starText;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace velmora
