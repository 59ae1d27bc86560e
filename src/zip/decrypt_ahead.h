// Decrypting the entry being read together with the entries an extraction will read next.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "zip/central_directory.h"
#include "zip/entry_problem.h"
#include "zip/zip_crypto.h"

namespace velmora::zip {

// Serves an encrypted entry's raw data decrypted, from its encryption header on, in chunks. When
// the entry being read needs its next chunk, the next chunks of the entries planned after it are
// read and decrypted in the same go (ZipCryptoDecryptor::decryptLanes), as long as they hold no
// more than kAheadChunks; each waits there, decrypted, for its turn. An entry that is not
// planned, or read out of the plan's order, is decrypted on its own, as before. The result is the
// same either way: each entry's bytes, decrypted with its own keys. Chunks are made once and
// reused: memory stays within about twice the budget whatever the archive holds.
class DecryptAhead {
public:
    static constexpr std::size_t kChunk = 64 * 1024;
    static constexpr std::size_t kAheadChunks = 32;

    // The encrypted entries an extraction will read, in archive order, and the password. Drops
    // whatever an earlier plan left.
    void plan(const std::vector<const CentralEntry*>& entries, std::string_view password);
    void endPlan();

    // Makes `entry` the entry being read: planned entries before it (skipped) are dropped.
    void begin(const CentralEntry& entry, std::string_view password);
    // The next decrypted bytes of the entry being read, valid until the next call; empty at its
    // end. A failed read of this entry throws EntryError; one of an entry read ahead is left for
    // that entry's own turn, where it is read again.
    std::span<std::uint8_t> next(InputFile& file);
    // The entry being read is done (or failed): its lane goes.
    void end();

private:
    struct Chunk {
        std::unique_ptr<std::uint8_t[]> bytes;  // kChunk bytes
        std::size_t length = 0;
    };
    struct Lane {
        std::size_t index = 0;        // the entry's position in the central directory
        std::uint64_t offset = 0;     // the next raw byte to read
        std::uint64_t remaining = 0;  // raw bytes not read yet
        ZipCryptoDecryptor keys;
        std::deque<Chunk> chunks;  // decrypted, in order; the first handed out when `firstServed`
        bool firstServed = false;
        bool readAheadFailed = false;

        Lane(const CentralEntry& entry, std::string_view password);
    };

    // Adds the next planned entry's lane; false when the plan has no more.
    bool addPlannedLane();
    // Reads the next chunk of `lane`'s raw bytes behind what it holds (not yet decrypted); the
    // error when it cannot.
    std::optional<EntryError> readChunk(InputFile& file, Lane& lane);
    // Gives back every chunk `lane` holds.
    void release(Lane& lane);

    std::vector<const CentralEntry*> planned_;
    std::size_t nextPlanned_ = 0;  // the first planned entry without a lane yet
    std::string password_;
    // The entry being read (when reading) first, then entries read ahead, in archive order.
    std::deque<Lane> lanes_;
    bool reading_ = false;
    std::vector<std::unique_ptr<std::uint8_t[]>> spareChunks_;
};

}  // namespace velmora::zip
