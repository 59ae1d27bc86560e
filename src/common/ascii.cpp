// Letter case of ASCII letters.
#include "common/ascii.h"

#include <algorithm>

namespace velmora::ascii {

// Works on a copy, unit by unit, so the result always has the length of the input.
std::string toUpper(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = toUpper(c);
    return result;
}

std::wstring toUpper(std::wstring_view text) {
    std::wstring result(text);
    for (wchar_t& c : result) c = toUpper(c);
    return result;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes must be compared first: std::equal reads as many characters from b as a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return toUpper(x) == toUpper(y); });
}

bool lessIgnoringCase(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Where char is signed, bytes from 0x80 up would otherwise sort before the ASCII letters.
        return static_cast<unsigned char>(toUpper(x)) < static_cast<unsigned char>(toUpper(y));
    });
}

}  // namespace velmora::ascii
