// The fixed numbers of the ZIP format (PKWARE's APPNOTE) that the reader and the tests' writer
// share: record signatures and fixed sizes, flag bits, methods and extra field ids.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmora::zip {

// The first four bytes of each record, as a little-endian number.
namespace signature {
inline constexpr std::uint32_t kLocalHeader = 0x04034b50;
inline constexpr std::uint32_t kDataDescriptor = 0x08074b50;
inline constexpr std::uint32_t kCentralHeader = 0x02014b50;
inline constexpr std::uint32_t kEndRecord = 0x06054b50;
inline constexpr std::uint32_t kZip64EndRecord = 0x06064b50;
inline constexpr std::uint32_t kZip64Locator = 0x07064b50;
}  // namespace signature

// The fixed part of each record in bytes, signature included, before its variable fields.
namespace fixed_size {
inline constexpr std::size_t kLocalHeader = 30;
inline constexpr std::size_t kCentralHeader = 46;
inline constexpr std::size_t kEndRecord = 22;
inline constexpr std::size_t kZip64EndRecord = 56;
inline constexpr std::size_t kZip64Locator = 20;
// The traditional PKWARE encryption header in front of an encrypted entry's data.
inline constexpr std::size_t kEncryptionHeader = 12;
}  // namespace fixed_size

// General-purpose flag bits.
namespace entry_flag {
inline constexpr std::uint16_t kEncrypted = 0x0001;
inline constexpr std::uint16_t kDataDescriptor = 0x0008;
inline constexpr std::uint16_t kStrongEncryption = 0x0040;
inline constexpr std::uint16_t kUtf8Names = 0x0800;
}  // namespace entry_flag

namespace entry_method {
inline constexpr std::uint16_t kStored = 0;
inline constexpr std::uint16_t kDeflated = 8;
inline constexpr std::uint16_t kAes = 99;
}  // namespace entry_method

// Extra field ids.
namespace extra_field {
inline constexpr std::uint16_t kZip64 = 0x0001;
inline constexpr std::uint16_t kUnicodePath = 0x7075;  // Info-ZIP's
}  // namespace extra_field

}  // namespace velmora::zip
