// Entry name decoding (CP437, UTF-8, Unicode Path field) and the Windows name safety rules.
#include "zip/entry_names.h"

#include <array>

#include <zlib.h>

#include "common/ascii.h"
#include "zip/byte_cursor.h"
#include "zip/zip_format.h"

namespace velmora::zip {

namespace {

constexpr std::array<std::uint16_t, 128> kCp437High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

void appendUtf8(std::string& out, std::uint32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

bool hasNonAscii(std::string_view bytes) {
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

// The UTF-8 name of a Unicode Path extra field that belongs to `storedBytes`, if there is one.
std::optional<std::string> unicodePathName(std::string_view storedBytes, std::string_view extra) {
    ByteCursor cursor(reinterpret_cast<const std::uint8_t*>(extra.data()), extra.size());
    while (cursor.remaining() >= 4) {
        const std::uint16_t id = cursor.u16();
        const std::uint16_t size = cursor.u16();
        const std::string_view body = cursor.bytes(size);
        if (cursor.failed()) return std::nullopt;  // a malformed extra field: ignore the rest
        if (id != extra_field::kUnicodePath || body.size() < 5) continue;
        ByteCursor field(reinterpret_cast<const std::uint8_t*>(body.data()), body.size());
        const std::uint8_t version = field.u8();
        const std::uint32_t nameCrc = field.u32();
        const std::string_view name = field.bytes(field.remaining());
        // The CRC ties the field to the stored name: a tool that renamed the entry without
        // updating the field leaves a stale name, which must not win.
        const auto actualCrc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(storedBytes.data()), static_cast<uInt>(storedBytes.size())));
        if (version == 1 && nameCrc == actualCrc && !name.empty() && isValidUtf8(name)) return std::string(name);
    }
    return std::nullopt;
}

bool isReservedDeviceName(std::string_view fileName) {
    // Windows ignores an extension and trailing spaces after the device name: "aux.txt" and
    // "CON " name the device as well.
    std::string_view base = fileName.substr(0, fileName.find('.'));
    while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
    const std::string upper = ascii::toUpper(base);
    if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL") return true;
    if (upper.size() < 4 || (upper.compare(0, 3, "COM") != 0 && upper.compare(0, 3, "LPT") != 0)) return false;
    const std::string_view digit = std::string_view(upper).substr(3);
    if (digit.size() == 1) return digit[0] >= '0' && digit[0] <= '9';
    // Windows also reserves COM and LPT with a superscript 1, 2 or 3.
    return digit == "\xC2\xB9" || digit == "\xC2\xB2" || digit == "\xC2\xB3";
}

}  // namespace

std::string cp437ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        appendUtf8(out, byte < 0x80 ? byte : kCp437High[byte - 0x80]);
    }
    return out;
}

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t codePoint = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            codePoint = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            codePoint = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            codePoint = lead & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Overlong forms, UTF-16 surrogates and values past U+10FFFF are not UTF-8.
        if ((length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000) ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF)
            return false;
        i += length;
    }
    return true;
}

std::string decodeEntryName(std::string_view storedBytes, std::uint16_t flags, std::string_view centralExtra) {
    if (flags & entry_flag::kUtf8Names)
        return isValidUtf8(storedBytes) ? std::string(storedBytes) : cp437ToUtf8(storedBytes);
    if (auto unicode = unicodePathName(storedBytes, centralExtra)) return *unicode;
    if (hasNonAscii(storedBytes) && isValidUtf8(storedBytes)) return std::string(storedBytes);
    return cp437ToUtf8(storedBytes);
}

std::string_view fileNamePart(std::string_view name) {
    const std::size_t slash = name.find_last_of("/\\");
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

bool endsInSeparator(std::string_view name) { return !name.empty() && (name.back() == '/' || name.back() == '\\'); }

std::optional<std::string> unsafeNameReason(std::string_view fileName) {
    if (fileName == "." || fileName == "..") return "unsafe name '" + std::string(fileName) + "'";
    for (char c : fileName) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0) return std::string("name contains NUL");
        if (byte < 0x20) return std::string("name contains a control character");
        if (std::string_view(":<>\"|?*").find(c) != std::string_view::npos)
            return "name contains the character '" + std::string(1, c) + "'";
    }
    std::string_view trimmed = fileName;
    while (!trimmed.empty() && (trimmed.back() == '.' || trimmed.back() == ' ')) trimmed.remove_suffix(1);
    if (trimmed.empty()) return "empty name";
    if (isReservedDeviceName(fileName)) return "reserved device name '" + std::string(fileName) + "'";
    return std::nullopt;
}

}  // namespace velmora::zip
