// The in-memory limit of extraction: the whole archive in memory, every entry through the reader's
// own data stages (decrypted beside the entries planned after it, inflated by zlib, size- and
// CRC-checked) as an extraction of everything reads them, with no file output, on one thread.
// Usage: VELMORA_BENCH_PASSWORD=... bench_inmemory_limit ARCHIVE [RUNS]
// Prints one line per run and "inmemory_mb_per_s MEDIAN" (MB = 10^6 bytes of output).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "bench_common.h"
#include "platform/posix/posix_file_system.h"
#include "zip/archive.h"
#include "zip/entry_data.h"
#include "zip/entry_rules.h"

namespace {

using velmora::zip::CentralEntry;

// The archive's bytes, served from memory.
class MemoryInput : public velmora::InputFile {
public:
    explicit MemoryInput(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    std::uint64_t size() const override { return bytes_.size(); }
    velmora::OsResult<std::size_t> readAt(std::uint64_t offset, void* buffer, std::size_t length) override {
        if (offset >= bytes_.size()) return std::size_t{0};
        const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(length, bytes_.size() - offset));
        std::memcpy(buffer, bytes_.data() + offset, count);
        return count;
    }

private:
    std::vector<std::uint8_t> bytes_;
};

// Counts what the reader hands on, and keeps nothing.
class CountingSink : public velmora::zip::DataSink {
public:
    void write(const std::uint8_t*, std::size_t length) override { bytes += length; }
    std::uint64_t bytes = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: VELMORA_BENCH_PASSWORD=... bench_inmemory_limit ARCHIVE [RUNS]\n");
        return 2;
    }
    const int runs = argc == 3 ? std::max(1, std::atoi(argv[2])) : 5;
    try {
        velmora::posix::PosixFileSystem fileSystem;
        const auto archive = velmora::zip::Archive::open(fileSystem, argv[1]);
        std::vector<std::uint8_t> bytes(archive->file().size());
        const auto got = archive->file().readAt(0, bytes.data(), bytes.size());
        if (!got || *got != bytes.size()) throw std::runtime_error("cannot read the archive into memory");

        MemoryInput input(std::move(bytes));
        const std::string password = velmora::bench::passwordFromEnvironment();
        std::vector<const CentralEntry*> files;
        for (const CentralEntry& entry : archive->entries())
            if (!velmora::zip::isFolderEntry(entry)) files.push_back(&entry);
        velmora::zip::EntryDataReader reader;
        std::vector<double> rates;
        for (int run = 0; run < runs; ++run) {
            const auto start = std::chrono::steady_clock::now();
            CountingSink sink;
            reader.planAhead(input, files, password);
            // Throws on any mismatch, so that a figure is never reported for work that went wrong.
            for (const CentralEntry* entry : files) reader.read(input, *entry, password, sink, {});
            reader.endPlan();
            const double seconds = velmora::bench::secondsSince(start);
            rates.push_back(static_cast<double>(sink.bytes) / 1e6 / seconds);
            std::printf("run %d: %llu bytes in %.3f s, %.1f MB/s\n", run + 1,
                        static_cast<unsigned long long>(sink.bytes), seconds, rates.back());
        }
        std::printf("inmemory_mb_per_s %.1f\n", velmora::bench::median(rates));
        return 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "bench_inmemory_limit: %s\n", failure.what());
        return 1;
    }
}
