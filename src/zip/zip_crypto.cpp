// Traditional PKWARE decryption over a CRC-32 table computed at compile time.
#include "zip/zip_crypto.h"

#include <algorithm>
#include <array>
#include <utility>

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

// The lanes' first `length` bytes, their chains interleaved byte by byte; the keys stay in
// registers (or the stack on i686, off the chains' critical path) for the whole span.
template <std::size_t N>
void ZipCryptoDecryptor::lockstep(DecryptionLane* lanes, std::size_t offset, std::size_t length) {
    std::uint32_t k0[N], k1[N], k2[N];
    std::uint8_t* data[N];
    for (std::size_t l = 0; l < N; ++l) {
        k0[l] = lanes[l].decryptor->key0_;
        k1[l] = lanes[l].decryptor->key1_;
        k2[l] = lanes[l].decryptor->key2_;
        data[l] = lanes[l].data + offset;
    }
    for (std::size_t i = 0; i < length; ++i) {
        for (std::size_t l = 0; l < N; ++l) {
            const std::uint32_t t = (k2[l] & 0xFFFF) | 2;
            const auto plain = static_cast<std::uint8_t>(data[l][i] ^ static_cast<std::uint8_t>((t * (t ^ 1)) >> 8));
            data[l][i] = plain;
            k0[l] = kCrcTable[(k0[l] ^ plain) & 0xFF] ^ (k0[l] >> 8);
            k1[l] = (k1[l] + (k0[l] & 0xFF)) * 134775813u + 1;
            k2[l] = kCrcTable[(k2[l] ^ (k1[l] >> 24)) & 0xFF] ^ (k2[l] >> 8);
        }
    }
    for (std::size_t l = 0; l < N; ++l) {
        lanes[l].decryptor->key0_ = k0[l];
        lanes[l].decryptor->key1_ = k1[l];
        lanes[l].decryptor->key2_ = k2[l];
    }
}

// One stream is one lane of the same loop: the keys in registers for the whole block, each byte's
// update waiting on the one before.
void ZipCryptoDecryptor::decrypt(std::uint8_t* data, std::size_t length) {
    DecryptionLane lane{this, data, length};
    lockstep<1>(&lane, 0, length);
}

void ZipCryptoDecryptor::decryptLanes(std::span<DecryptionLane> lanes) {
    for (std::size_t group = 0; group < lanes.size(); group += kLanesTogether) {
        // Up to kLanesTogether lanes go together as far as the shortest; the shortest then drops out.
        DecryptionLane together[kLanesTogether];
        std::size_t count = std::min(kLanesTogether, lanes.size() - group);
        std::copy_n(lanes.begin() + static_cast<std::ptrdiff_t>(group), count, together);
        // Longest first (an insertion sort of a handful).
        for (std::size_t i = 1; i < count; ++i)
            for (std::size_t j = i; j > 0 && together[j - 1].length < together[j].length; --j)
                std::swap(together[j - 1], together[j]);
        std::size_t done = 0;
        while (count > 0 && together[count - 1].length == done) --count;
        while (count > 0) {
            const std::size_t step = together[count - 1].length - done;
            switch (count) {
                case 8: lockstep<8>(together, done, step); break;
                case 7: lockstep<7>(together, done, step); break;
                case 6: lockstep<6>(together, done, step); break;
                case 5: lockstep<5>(together, done, step); break;
                case 4: lockstep<4>(together, done, step); break;
                case 3: lockstep<3>(together, done, step); break;
                case 2: lockstep<2>(together, done, step); break;
                default: lockstep<1>(together, done, step); break;
            }
            done += step;
            while (count > 0 && together[count - 1].length == done) --count;
        }
    }
}

}  // namespace velmora::zip
