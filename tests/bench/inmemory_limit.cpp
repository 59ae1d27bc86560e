// The in-memory limit of extraction: the whole archive in memory, every entry decrypted with the
// reader's own decryptor, inflated by zlib and CRC-checked, with no file output, on one thread.
// Usage: VELMORA_BENCH_PASSWORD=... bench_inmemory_limit ARCHIVE [RUNS]
// Prints one line per run and "inmemory_mb_per_s MEDIAN" (MB = 10^6 bytes of output).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include <zlib.h>

#include "common/error.h"
#include "platform/posix/posix_file_system.h"
#include "bench_common.h"
#include "zip/archive.h"
#include "zip/entry_rules.h"
#include "zip/zip_crypto.h"
#include "zip/zip_format.h"

namespace {

using velmora::zip::CentralEntry;

// The same block size as the reader, so that both work on buffers that stay in cache.
constexpr std::size_t kBlock = velmora::zip::EntryDataReader::kBlockSize;

// zlib's raw inflater, made once and reset per entry as the reader does.
class RawInflater {
public:
    RawInflater() {
        // Negative window bits select raw deflate, without the zlib header and trailer, which is
        // how a ZIP entry stores its data. If this throws, the destructor does not run, so
        // inflateEnd is not called on a stream that was never set up.
        if (inflateInit2(&stream_, -MAX_WBITS) != Z_OK) throw std::runtime_error("inflateInit2 failed");
    }
    ~RawInflater() { inflateEnd(&stream_); }
    RawInflater(const RawInflater&) = delete;
    RawInflater& operator=(const RawInflater&) = delete;
    // Keeps the memory zlib has already allocated and clears only the decoding state. It must run
    // before each entry, because the previous one leaves the stream at its end or, after a
    // failure, somewhere in the middle.
    z_stream& reset() {
        inflateReset(&stream_);
        return stream_;
    }

private:
    // Zeroed because inflateInit2 reads the allocator fields: null there selects zlib's default
    // allocator.
    z_stream stream_{};
};

// One set serves all entries and runs, so allocating the blocks and zlib's state stays outside the
// timed part.
struct Buffers {
    std::vector<std::uint8_t> input = std::vector<std::uint8_t>(kBlock);
    std::vector<std::uint8_t> output = std::vector<std::uint8_t>(kBlock);
    RawInflater inflater;
};

// Decrypts, inflates and checks one entry; returns its output size. Throws on any mismatch, so
// a figure is never reported for work that went wrong.
std::uint64_t processEntry(const std::vector<std::uint8_t>& archive, const CentralEntry& entry,
                           const std::string& password, Buffers& buffers) {
    const std::uint8_t* raw = archive.data() + entry.dataOffset;
    std::size_t remaining = entry.compressedSize;
    std::optional<velmora::zip::ZipCryptoDecryptor> decryptor;
    if (entry.flags & velmora::zip::entry_flag::kEncrypted) {
        // The keys change with every byte decrypted, so each encrypted entry starts from keys
        // freshly derived from the password.
        decryptor.emplace(password);
        std::uint8_t header[velmora::zip::fixed_size::kEncryptionHeader];
        // acceptsHeader decrypts in place, so it gets a copy: the archive bytes must stay
        // encrypted for the next run. The call also moves the keys past the header, which the data
        // after it depends on.
        std::memcpy(header, raw, sizeof header);
        if (!decryptor->acceptsHeader(header, velmora::zip::passwordVerifier(entry)))
            throw std::runtime_error("wrong password for " + entry.name);
        raw += sizeof header;
        // The compressed size includes the encryption header: of 112 bytes, 100 are data.
        remaining -= sizeof header;
    }
    const bool deflated = entry.method == velmora::zip::entry_method::kDeflated;
    z_stream& stream = buffers.inflater.reset();
    std::uint32_t crc = 0;
    std::uint64_t produced = 0;
    // An empty stored entry has nothing to read. An empty deflated one still holds an end mark, so
    // it goes through the loop.
    bool ended = !deflated && remaining == 0;
    while (!ended) {
        const std::size_t take = std::min(remaining, kBlock);
        std::memcpy(buffers.input.data(), raw, take);
        raw += take;
        remaining -= take;
        if (decryptor) decryptor->decrypt(buffers.input.data(), take);
        if (!deflated) {
            crc = static_cast<std::uint32_t>(crc32(crc, buffers.input.data(), static_cast<uInt>(take)));
            produced += take;
            ended = remaining == 0;
            continue;
        }
        stream.next_in = buffers.input.data();
        stream.avail_in = static_cast<uInt>(take);
        // One input block can fill the output several times. If it inflates to two and a half
        // blocks, two calls fill the buffer and the third leaves space, which ends this loop and
        // fetches more input.
        do {
            stream.next_out = buffers.output.data();
            stream.avail_out = static_cast<uInt>(kBlock);
            const int result = inflate(&stream, Z_NO_FLUSH);
            const std::size_t made = kBlock - stream.avail_out;
            crc = static_cast<std::uint32_t>(crc32(crc, buffers.output.data(), static_cast<uInt>(made)));
            produced += made;
            if (result == Z_STREAM_END) {
                ended = true;
                break;
            }
            if (result != Z_OK && result != Z_BUF_ERROR) throw std::runtime_error("inflate failed on " + entry.name);
            // Z_BUF_ERROR means no progress was possible. With input left it only asks for the
            // next block; with none left the stream lacks its end. A cut stream gets here because
            // the outer loop then comes round with zero bytes to give.
            if (result == Z_BUF_ERROR && remaining == 0) throw std::runtime_error("cut stream in " + entry.name);
        } while (stream.avail_out == 0);
    }
    if (produced != entry.uncompressedSize || crc != entry.crc)
        throw std::runtime_error("size or CRC mismatch in " + entry.name);
    return produced;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: VELMORA_BENCH_PASSWORD=... bench_inmemory_limit ARCHIVE [RUNS]\n");
        return 2;
    }
    // atoi gives 0 for text that is no number, so "abc" still makes one run; without the argument
    // there are five.
    const int runs = argc == 3 ? std::max(1, std::atoi(argv[2])) : 5;
    try {
        velmora::posix::PosixFileSystem fileSystem;
        const auto archive = velmora::zip::Archive::open(fileSystem, argv[1]);
        // The reader supplies the entry list, whose data offsets index straight into this copy of
        // the whole file.
        std::vector<std::uint8_t> bytes(archive->file().size());
        const auto got = archive->file().readAt(0, bytes.data(), bytes.size());
        if (!got || *got != bytes.size()) throw std::runtime_error("cannot read the archive into memory");

        const std::string password = velmora::bench::passwordFromEnvironment();
        Buffers buffers;
        std::vector<double> rates;
        for (int run = 0; run < runs; ++run) {
            // The clock starts after the file is in memory, so disk reads do not count towards the
            // rate.
            const auto start = std::chrono::steady_clock::now();
            std::uint64_t total = 0;
            for (const CentralEntry& entry : archive->entries())
                if (!velmora::zip::isFolderEntry(entry)) total += processEntry(bytes, entry, password, buffers);
            const double seconds = velmora::bench::secondsSince(start);
            rates.push_back(static_cast<double>(total) / 1e6 / seconds);
            std::printf("run %d: %llu bytes in %.3f s, %.1f MB/s\n", run + 1, static_cast<unsigned long long>(total),
                        seconds, rates.back());
        }
        std::printf("inmemory_mb_per_s %.1f\n", velmora::bench::median(rates));
        return 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "bench_inmemory_limit: %s\n", failure.what());
        return 1;
    }
}
