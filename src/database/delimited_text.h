// The connection-string list codec: splits a delimited text into items and joins items back.
#pragma once

#include <string>
#include <vector>

namespace velmora::db {

// The quote character that protects delimiters inside an item.
inline constexpr char kQuoteChar = '"';

// Replaces the whole content of `items` with the items of `text`. A delimiter inside a
// double-quoted stretch does not end an item; every double quote flips the quoted state, so an
// unterminated quote carries the rest of the text into one item. Items are copied verbatim
// (quotes kept, nothing trimmed); empty items are dropped.
void SplitDelimited(const std::string& text, std::vector<std::string>& items, char delimiter);

// Joins the items with the delimiter between them, plus one at the end when `trailing` is set.
// Items are copied verbatim. An empty list gives the empty text (with or without `trailing`).
std::string JoinDelimited(const std::vector<std::string>& items, char delimiter, bool trailing);

}  // namespace velmora::db
