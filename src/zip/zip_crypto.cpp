// Traditional PKWARE decryption over a CRC-32 table computed at compile time.
#include "zip/zip_crypto.h"

#include <array>

#include "zip/zip_format.h"

namespace velmora::zip {

namespace {

constexpr std::array<std::uint32_t, 256> makeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = makeCrcTable();

inline std::uint32_t crcStep(std::uint32_t crc, std::uint8_t byte) {
    return kCrcTable[(crc ^ byte) & 0xFF] ^ (crc >> 8);
}

}  // namespace

ZipCryptoDecryptor::ZipCryptoDecryptor(std::string_view password) {
    for (char c : password) {
        const auto byte = static_cast<std::uint8_t>(c);
        key0_ = crcStep(key0_, byte);
        key1_ = (key1_ + (key0_ & 0xFF)) * 134775813u + 1;
        key2_ = crcStep(key2_, static_cast<std::uint8_t>(key1_ >> 24));
    }
}

void ZipCryptoDecryptor::decrypt(std::uint8_t* data, std::size_t length) {
    // The keys live in registers for the whole block; each byte depends on the previous one, so
    // the loop is as short as the chain of updates allows.
    std::uint32_t k0 = key0_;
    std::uint32_t k1 = key1_;
    std::uint32_t k2 = key2_;
    for (std::size_t i = 0; i < length; ++i) {
        const std::uint32_t t = (k2 & 0xFFFF) | 2;
        const auto plain = static_cast<std::uint8_t>(data[i] ^ static_cast<std::uint8_t>((t * (t ^ 1)) >> 8));
        data[i] = plain;
        k0 = kCrcTable[(k0 ^ plain) & 0xFF] ^ (k0 >> 8);
        k1 = (k1 + (k0 & 0xFF)) * 134775813u + 1;
        k2 = kCrcTable[(k2 ^ (k1 >> 24)) & 0xFF] ^ (k2 >> 8);
    }
    key0_ = k0;
    key1_ = k1;
    key2_ = k2;
}

bool ZipCryptoDecryptor::acceptsHeader(std::uint8_t* header, std::uint8_t verifier) {
    decrypt(header, fixed_size::kEncryptionHeader);
    return header[fixed_size::kEncryptionHeader - 1] == verifier;
}

}  // namespace velmora::zip
