// The data stages of one entry.
#include "zip/entry_data.h"

#include <algorithm>
#include <new>
#include <span>
#include <string>
#include <system_error>
#include <utility>

#include <zlib.h>

#include "zip/decode_ahead.h"
#include "zip/entry_problem.h"
#include "zip/entry_rules.h"
#include "zip/zip_format.h"

namespace velmora::zip {

// zlib's raw-deflate stream, made once; reset for each entry.
class EntryDataReader::Inflater {
public:
    Inflater() {
        if (inflateInit2(&stream_, -MAX_WBITS) != Z_OK) throw std::bad_alloc();
    }
    ~Inflater() { inflateEnd(&stream_); }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    z_stream& reset() {
        inflateReset(&stream_);
        return stream_;
    }

private:
    z_stream stream_{};
};

namespace {

// Stage 1: the entry's bytes in the archive, block by block, into one reused buffer.
class RawWindow {
public:
    RawWindow(InputFile& file, std::uint64_t offset, std::uint64_t length, std::span<std::uint8_t> buffer)
        : file_(file),
          offset_(offset),
          remaining_(length),
          buffer_(buffer) {}

    // The next block (writable, for decryption in place); empty at the end.
    std::span<std::uint8_t> next() {
        if (remaining_ == 0) return {};
        const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(remaining_, buffer_.size()));
        const auto got = file_.readAt(offset_, buffer_.data(), wanted);
        if (auto problem = dataReadProblem(got, wanted)) throw *problem;
        offset_ += wanted;
        remaining_ -= wanted;
        return {buffer_.data(), wanted};
    }

private:
    InputFile& file_;
    std::uint64_t offset_;
    std::uint64_t remaining_;
    std::span<std::uint8_t> buffer_;
};

// Stage 2: decryption; a plain entry passes through. An encrypted entry's bytes come decrypted,
// from its encryption header on, from the lanes that decrypt it beside the entries read after it.
// The header is taken and checked when the stage is made, before any data reaches the later
// stages, so a wrong password is reported as such and not as a CRC error at the end.
class DecryptStage {
public:
    DecryptStage(RawWindow& raw, DecryptAhead& ahead, InputFile& file, const CentralEntry& entry)
        : raw_(raw),
          ahead_(ahead),
          file_(file),
          encrypted_(entry.flags & entry_flag::kEncrypted) {
        if (!encrypted_) return;
        // The first chunk holds the whole header: chunks are far larger than 12 bytes and the
        // entry was refused if its data is shorter.
        const std::span<std::uint8_t> first = ahead_.next(file_);
        if (first.size() < fixed_size::kEncryptionHeader)
            throw EntryError(EntryProblem::format, "encrypted data shorter than its header");
        if (first[fixed_size::kEncryptionHeader - 1] != passwordVerifier(entry))
            throw EntryError(EntryProblem::wrongPassword, "wrong password");
        pending_ = first.subspan(fixed_size::kEncryptionHeader);
    }

    std::span<std::uint8_t> next() {
        if (!pending_.empty()) return std::exchange(pending_, {});
        return encrypted_ ? ahead_.next(file_) : raw_.next();
    }

private:
    RawWindow& raw_;
    DecryptAhead& ahead_;
    InputFile& file_;
    bool encrypted_;
    std::span<std::uint8_t> pending_;
};

// Stage 4: the size cap and the CRC, then the sink. Nothing past the declared size is accepted.
class CheckStage {
public:
    CheckStage(const CentralEntry& entry, DataSink& sink, const std::function<void(std::uint64_t)>& progress)
        : expectedSize_(entry.uncompressedSize),
          expectedCrc_(entry.crc),
          sink_(sink),
          progress_(progress) {}

    // How many more bytes may be produced: one past the declared size, to see a stream that lies.
    std::uint64_t allowance() const { return expectedSize_ + 1 - done_; }

    void accept(const std::uint8_t* data, std::size_t length) {
        if (length > expectedSize_ - done_)
            throw EntryError(EntryProblem::format,
                             "data goes on past the declared size of " + std::to_string(expectedSize_) + " bytes");
        crc_ = static_cast<std::uint32_t>(crc32(crc_, data, static_cast<uInt>(length)));
        sink_.write(data, length);
        done_ += length;
        if (progress_) progress_(done_);
    }

    void finish() const {
        if (done_ != expectedSize_)
            throw EntryError(EntryProblem::format, "data ends after " + std::to_string(done_) + " bytes, declared " +
                                                       std::to_string(expectedSize_));
        if (crc_ != expectedCrc_) throw EntryError(EntryProblem::crc, "CRC mismatch");
    }

private:
    std::uint64_t expectedSize_;
    std::uint32_t expectedCrc_;
    DataSink& sink_;
    const std::function<void(std::uint64_t)>& progress_;
    std::uint64_t done_ = 0;
    std::uint32_t crc_ = 0;
};

// Stage 3 for Stored: the decrypted blocks are the data.
void copyStored(DecryptStage& source, CheckStage& check) {
    for (std::span<std::uint8_t> block = source.next(); !block.empty(); block = source.next())
        check.accept(block.data(), block.size());
}

// Stage 3 for Deflate: inflate into the output buffer and hand it on only when it is full or
// the stream ends, so the file is written in large chunks.
void inflateInto(DecryptStage& source, z_stream& stream, std::span<std::uint8_t> output, CheckStage& check) {
    std::size_t filled = 0;
    bool inputDone = false;
    stream.avail_in = 0;
    for (;;) {
        // With all input taken, inflate may still hold output for a full buffer: it is called
        // again without input, and only a call that then makes no progress means a cut stream.
        if (stream.avail_in == 0 && !inputDone) {
            const std::span<std::uint8_t> block = source.next();
            inputDone = block.empty();
            stream.next_in = block.data();
            stream.avail_in = static_cast<uInt>(block.size());
        }
        const std::size_t room = static_cast<std::size_t>(
            std::min<std::uint64_t>(output.size() - filled, check.allowance() - filled));
        stream.next_out = output.data() + filled;
        stream.avail_out = static_cast<uInt>(room);
        const int result = inflate(&stream, Z_NO_FLUSH);
        filled += room - stream.avail_out;
        if (result == Z_STREAM_END) {
            check.accept(output.data(), filled);
            return;
        }
        if (result != Z_OK && result != Z_BUF_ERROR)
            throw EntryError(EntryProblem::format,
                             std::string("deflate data damaged: ") + (stream.msg ? stream.msg : "inflate failed"));
        if (stream.avail_out == 0) {
            // Full, or at the allowance: accept() rejects a stream that goes past the size.
            check.accept(output.data(), filled);
            filled = 0;
        } else if (stream.avail_in == 0 && inputDone) {
            throw EntryError(EntryProblem::format, "deflate stream ends too early");
        } else if (result == Z_BUF_ERROR && stream.avail_in != 0) {
            throw EntryError(EntryProblem::format, "deflate data damaged: no progress");
        }
    }
}

}  // namespace

EntryDataReader::EntryDataReader(std::size_t blockSize) : blockSize_(blockSize) {}
EntryDataReader::~EntryDataReader() = default;

void EntryDataReader::planAhead(InputFile& file, const std::vector<const CentralEntry*>& entries,
                                std::string_view password) {
    endPlan();
    std::vector<const CentralEntry*> encrypted;
    std::uint64_t compressed = 0;
    for (const CentralEntry* entry : entries) {
        if (entry->flags & entry_flag::kEncrypted) encrypted.push_back(entry);
        compressed += entry->compressedSize;
    }
    if (decodeAhead_ && compressed >= kDecodeAheadFrom) {
        if (!workerReader_) workerReader_.reset(new EntryDataReader(DecodeAhead::kPiece));
        workerReader_->ahead_.plan(encrypted, password);
        try {
            EntryDataReader& reader = *workerReader_;
            worker_ = std::make_unique<DecodeAhead>(
                entries, [&reader, &file, key = std::string(password)](const CentralEntry& entry, DataSink& sink) {
                    reader.decode(file, entry, key, sink, {});
                });
            workerFile_ = &file;
            workerPassword_ = password;
            return;
        } catch (const std::system_error&) {
            // No thread to be had: the entries are decoded here, as without the worker.
            workerReader_->ahead_.endPlan();
        }
    }
    ahead_.plan(encrypted, password);
}

void EntryDataReader::endPlan() {
    worker_.reset();  // stops the worker and waits for it
    if (workerReader_) workerReader_->ahead_.endPlan();
    workerFile_ = nullptr;
    workerPassword_.clear();
    ahead_.endPlan();
}

void EntryDataReader::read(InputFile& file, const CentralEntry& entry, std::string_view password, DataSink& sink,
                           const std::function<void(std::uint64_t done)>& progress) {
    if (worker_) {
        if (&file == workerFile_ && password == workerPassword_ && worker_->serves(entry)) {
            worker_->read(entry, sink, progress);
            return;
        }
        // Read out of the plan: the worker goes first, so that the file has one reader at a time.
        endPlan();
    }
    decode(file, entry, password, sink, progress);
}

void EntryDataReader::decode(InputFile& file, const CentralEntry& entry, std::string_view password, DataSink& sink,
                             const std::function<void(std::uint64_t done)>& progress) {
    const bool encrypted = entry.flags & entry_flag::kEncrypted;
    if (!encrypted && !input_) input_.reset(new std::uint8_t[blockSize_]);
    RawWindow raw(file, entry.dataOffset, entry.compressedSize, {input_.get(), encrypted ? 0 : blockSize_});
    // The lane of an encrypted entry goes when its reading ends, however it ends.
    struct LaneEnd {
        DecryptAhead* ahead;
        ~LaneEnd() {
            if (ahead) ahead->end();
        }
    } laneEnd{encrypted ? &ahead_ : nullptr};
    if (encrypted) ahead_.begin(entry, password);
    DecryptStage decrypted(raw, ahead_, file, entry);
    CheckStage check(entry, sink, progress);
    if (entry.method == entry_method::kDeflated) {
        if (!output_) output_.reset(new std::uint8_t[blockSize_]);
        if (!inflater_) inflater_ = std::make_unique<Inflater>();
        inflateInto(decrypted, inflater_->reset(), {output_.get(), blockSize_}, check);
    } else {
        copyStored(decrypted, check);
    }
    check.finish();
}

}  // namespace velmora::zip
