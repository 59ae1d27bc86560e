// Traditional PKWARE encryption ("ZipCrypto"), decryption side, as APPNOTE section 6.1 gives it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace velmora::zip {

class ZipCryptoDecryptor;

// One stream's part in a decryption of several streams together.
struct DecryptionLane {
    ZipCryptoDecryptor* decryptor;
    std::uint8_t* data;
    std::size_t length;
};

class ZipCryptoDecryptor {
public:
    // How many lanes decryptLanes runs side by side: on i686, four give three times one lane's
    // rate and eight three and a half times; more would spill the keys out of reach.
    static constexpr std::size_t kLanesTogether = 8;

    // Keys initialised from the password.
    explicit ZipCryptoDecryptor(std::string_view password);

    // Decrypts `length` bytes in place. A tight loop over table lookups: no call per byte.
    void decrypt(std::uint8_t* data, std::size_t length);
    // Decrypts each lane's bytes with its own decryptor, exactly as decrypt() on each in turn
    // would. Each byte's key update waits on the one before it, so one stream leaves the core
    // idle most of the time; the lanes' chains run side by side, up to kLanesTogether at a time,
    // on this thread.
    static void decryptLanes(std::span<DecryptionLane> lanes);

private:
    template <std::size_t N>
    static void lockstep(DecryptionLane* lanes, std::size_t offset, std::size_t length);

    std::uint32_t key0_ = 0x12345678;
    std::uint32_t key1_ = 0x23456789;
    std::uint32_t key2_ = 0x34567890;
};

}  // namespace velmora::zip
