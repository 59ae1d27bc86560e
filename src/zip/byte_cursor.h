// A bounds-checked little-endian reader over a byte span with a sticky failure flag.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velmora::zip {

// Reads past the end yield zeros and set failed(), which stays set: a parser reads a whole
// record and checks once, instead of testing every field.
class ByteCursor {
public:
    ByteCursor(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t u8() { return take(1) ? data_[position_ - 1] : 0; }
    std::uint16_t u16() {
        if (!take(2)) return 0;
        const std::uint8_t* p = data_ + position_ - 2;
        return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    }
    std::uint32_t u32() {
        if (!take(4)) return 0;
        const std::uint8_t* p = data_ + position_ - 4;
        return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
               (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    }
    std::uint64_t u64() {
        const std::uint64_t low = u32();
        return low | (static_cast<std::uint64_t>(u32()) << 32);
    }
    // The next `length` bytes; empty (and failed) when fewer remain.
    std::string_view bytes(std::size_t length) {
        if (!take(length)) return {};
        return {reinterpret_cast<const char*>(data_ + position_ - length), length};
    }
    void skip(std::size_t length) { take(length); }

    bool failed() const { return failed_; }
    std::size_t position() const { return position_; }
    std::size_t remaining() const { return size_ - position_; }

private:
    bool take(std::size_t length) {
        if (failed_ || length > size_ - position_) {
            failed_ = true;
            return false;
        }
        position_ += length;
        return true;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
    bool failed_ = false;
};

}  // namespace velmora::zip
