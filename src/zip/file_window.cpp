// The cached file window.
#include "zip/file_window.h"

#include <algorithm>

namespace velmora::zip {

FileWindow::FileWindow(InputFile& file, std::uint64_t fileSize) : file_(file), fileSize_(fileSize) {}

const std::uint8_t* FileWindow::view(std::uint64_t offset, std::size_t length, std::size_t readAhead) {
    if (length > kCapacity || offset > fileSize_ || length > fileSize_ - offset) return nullptr;
    if (offset >= start_ && offset - start_ + length <= length_) return buffer_.get() + (offset - start_);
    // A small archive needs no more than its own size (reading its records zero-filled nothing).
    if (!buffer_) buffer_.reset(new std::uint8_t[std::min<std::uint64_t>(kCapacity, fileSize_)]);
    const std::size_t wanted = static_cast<std::size_t>(
        std::min<std::uint64_t>(std::clamp(readAhead, length, kCapacity), fileSize_ - offset));
    length_ = 0;
    const auto got = file_.readAt(offset, buffer_.get(), wanted);
    if (!got) {
        readError_ = got.error();
        return nullptr;
    }
    if (*got < length) return nullptr;  // the file shrank under us
    start_ = offset;
    length_ = *got;
    return buffer_.get();
}

}  // namespace velmora::zip
