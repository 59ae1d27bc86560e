// Traditional PKWARE encryption ("ZipCrypto"), decryption side, as APPNOTE section 6.1 gives it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velmora::zip {

class ZipCryptoDecryptor {
public:
    // Keys initialised from the password.
    explicit ZipCryptoDecryptor(std::string_view password);

    // Decrypts the 12-byte encryption header in place and tells whether its last byte equals the
    // verifier (the CRC's high byte, or the DOS time's high byte when flag bit 3 is set).
    bool acceptsHeader(std::uint8_t* header, std::uint8_t verifier);
    // Decrypts `length` bytes in place. A tight loop over table lookups: no call per byte.
    void decrypt(std::uint8_t* data, std::size_t length);

private:
    std::uint32_t key0_ = 0x12345678;
    std::uint32_t key1_ = 0x23456789;
    std::uint32_t key2_ = 0x34567890;
};

}  // namespace velmora::zip
