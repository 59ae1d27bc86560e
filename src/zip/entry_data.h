// Streaming one entry's data through the stages: raw window -> decrypt -> inflate -> check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "zip/central_directory.h"
#include "zip/decrypt_ahead.h"

namespace velmora::zip {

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

    EntryDataReader();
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

    // The encrypted entries that will be read next, in archive order, with the password they
    // will be read with: their data is decrypted beside the entry being read (decrypt_ahead.h).
    // Reading others, or in another order, stays correct and only loses that.
    void planAhead(const std::vector<const CentralEntry*>& entries, std::string_view password) {
        ahead_.plan(entries, password);
    }
    void endPlan() { ahead_.endPlan(); }

private:
    class Inflater;
    // kBlockSize each, made at first use and left uninitialised: each stage writes a byte
    // before anything reads it.
    std::unique_ptr<std::uint8_t[]> input_;
    std::unique_ptr<std::uint8_t[]> output_;
    std::unique_ptr<Inflater> inflater_;
    DecryptAhead ahead_;
};

}  // namespace velmora::zip
