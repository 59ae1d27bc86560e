// Entry names: decoding the stored bytes to UTF-8, the file-name part, and names that are unsafe
// to write on Windows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::zip {

// The stored name of an entry as UTF-8. Which encoding the bytes are in:
// - general-purpose flag bit 11 set: UTF-8 (bytes that are not valid UTF-8 fall back to CP437);
// - otherwise, an Info-ZIP Unicode Path extra field (0x7075) of version 1 whose CRC-32 matches
//   the stored bytes, holding valid UTF-8, gives the name;
// - otherwise bytes that are valid UTF-8 and hold at least one non-ASCII character are taken as
//   UTF-8 (Info-ZIP on Linux and macOS stores UTF-8 without setting bit 11; CP437 text of two or
//   more high characters rarely forms valid UTF-8 by chance);
// - otherwise CP437, the original code page of the format.
// `centralExtra` is the central directory record's extra field.
std::string decodeEntryName(std::string_view storedBytes, std::uint16_t flags, std::string_view centralExtra);

// Every byte as its CP437 character (bytes below 0x80 as ASCII, control characters included).
std::string cp437ToUtf8(std::string_view bytes);
bool isValidUtf8(std::string_view text);

// Everything after the last "/" or "\" (the whole name when it has none).
std::string_view fileNamePart(std::string_view name);
// A name ending in "/" or "\" stands for a folder.
bool endsInSeparator(std::string_view name);

// Why `fileName` (a file-name part) must not be written, or nothing when it is safe: empty (also
// after Windows drops trailing dots and spaces), "." or "..", a NUL, control character or one of
// :<>"|?*, or a reserved device name (CON, PRN, AUX, NUL, COM0-9, LPT0-9, also with an extension
// or trailing dots and spaces).
std::optional<std::string> unsafeNameReason(std::string_view fileName);

}  // namespace velmora::zip
