// Streaming one entry's data through the stages: raw window -> decrypt -> inflate -> check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "zip/central_directory.h"
#include "zip/decrypt_ahead.h"

namespace velmora::zip {

class DecodeAhead;

// Where checked-so-far data goes (the staged file). A failed write throws EntryError.
class DataSink {
public:
    virtual ~DataSink() = default;
    virtual void write(const std::uint8_t* data, std::size_t length) = 0;
};

// Reads entries' data with buffers, decryption chunks and an inflater made once and reused, so
// that memory does not grow with the size of an entry (an encrypted entry's lane, a few words of
// bookkeeping, is all an entry allocates).
class EntryDataReader {
public:
    static constexpr std::size_t kBlockSize = 256 * 1024;
    // A plan with less compressed data than this is decoded on the calling thread even with
    // decoding ahead on: starting a thread would cost more than it saves.
    static constexpr std::uint64_t kDecodeAheadFrom = 1u << 20;

    EntryDataReader() : EntryDataReader(kBlockSize) {}
    ~EntryDataReader();
    EntryDataReader(const EntryDataReader&) = delete;
    EntryDataReader& operator=(const EntryDataReader&) = delete;

    // Streams the data of `entry` into `sink`: read in blocks, decrypted (when
    // encrypted; the verifier byte is checked before any data), inflated into a large buffer
    // never past the declared size + 1, CRC-checked. `progress` hears the bytes done after each
    // chunk. Throws EntryError: wrong password, damaged data, a size other than the declared
    // one, a CRC mismatch, or a failed read or write. The sink may then hold partial data.
    void read(InputFile& file, const CentralEntry& entry, std::string_view password, DataSink& sink,
              const std::function<void(std::uint64_t done)>& progress);

    // The entries whose data will be read next from `file`, in archive order, with the password
    // they will be read with: the encrypted ones are decrypted beside the entry being read
    // (decrypt_ahead.h) and, with decoding ahead on, all of them are decoded on a worker thread
    // while the caller writes (decode_ahead.h). Reading others, or in another order, stays
    // correct and only loses that. `file` is read only by the worker until endPlan.
    void planAhead(InputFile& file, const std::vector<const CentralEntry*>& entries, std::string_view password);
    void endPlan();

    // Whether a plan's entries are decoded on a worker thread: worth it where the process may run
    // on more than one processor. Off until asked for.
    void setDecodeAhead(bool on) { decodeAhead_ = on; }

private:
    class Inflater;
    // Blocks of `blockSize` bytes: the worker's reader hands its output to the worker's ring in
    // pieces, not to a file, and needs no larger ones.
    explicit EntryDataReader(std::size_t blockSize);
    // The entry's stages on this thread, beside the planned encrypted entries.
    void decode(InputFile& file, const CentralEntry& entry, std::string_view password, DataSink& sink,
                const std::function<void(std::uint64_t done)>& progress);

    // blockSize_ each, made at first use and left uninitialised: each stage writes a byte
    // before anything reads it.
    const std::size_t blockSize_;
    std::unique_ptr<std::uint8_t[]> input_;
    std::unique_ptr<std::uint8_t[]> output_;
    std::unique_ptr<Inflater> inflater_;
    DecryptAhead ahead_;

    bool decodeAhead_ = false;
    // The plan's worker, with the reader it runs the stages on (its own buffers and lanes), the
    // file and the password it reads with; declared after that reader, which it uses until it
    // has stopped.
    std::unique_ptr<EntryDataReader> workerReader_;
    std::unique_ptr<DecodeAhead> worker_;
    const InputFile* workerFile_ = nullptr;
    std::string workerPassword_;
};

}  // namespace velmora::zip
