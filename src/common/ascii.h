// Letter case of ASCII letters: upper-casing, and comparing texts without regard to it.
#pragma once

#include <string>
#include <string_view>

namespace velmora::ascii {

// Only 'a' to 'z' change. Every other unit stays as it is: bytes of UTF-8 sequences, so that
// folding never breaks a character apart, and letters outside ASCII, so that the result never
// depends on the C library's locale. The names and keys folded this way (switches, setting and
// connection-string keys, mask patterns) are ASCII where their case matters.
constexpr char toUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr wchar_t toUpper(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

std::string toUpper(std::string_view text);
std::wstring toUpper(std::wstring_view text);

// Equal once both are upper-cased.
bool equalIgnoringCase(std::string_view a, std::string_view b);

// Sorts before once both are upper-cased, byte by byte as unsigned values (as std::string
// compares), so that "_" sorts after the letters, a prefix before its longer texts, and texts
// beyond ASCII after it, in code point order.
bool lessIgnoringCase(std::string_view a, std::string_view b);

}  // namespace velmora::ascii
