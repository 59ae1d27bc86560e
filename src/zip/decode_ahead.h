// Decoding the entries an extraction will read on a worker thread, ahead of the thread that
// writes them.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "zip/central_directory.h"

namespace velmora::zip {

class DataSink;

// Runs the data stages of the planned entries (read, decrypt, inflate, size and CRC check) on one
// worker thread, in plan order, while the thread that extracts writes the files: under Wine a
// file's creation and writing cost about as much as its decoding, and a second core does one
// while the first does the other. Each entry's bytes wait, decoded, in one ring of kHeldBytes for
// the entry's turn, as pieces of up to kPiece bytes; a small entry takes only its own bytes of it,
// so the worker runs ahead by many small files while the extracting thread creates them, and by
// a megabyte of a large one. Memory does not grow with the archive.
//
// What an entry's reading gives at its turn is what reading it there on the extracting thread
// gives: its bytes in order and then, if its reading failed, the same failure after the same
// bytes (a wrong password before any, damaged data or a CRC mismatch after those before it). An
// entry skipped at its turn (declined, or failed while written) is abandoned by the worker, which
// goes on with the next one the extraction will read. The worker is the only reader of the
// archive's file while it runs; it is stopped and waited for when this object goes.
class DecodeAhead {
public:
    static constexpr std::size_t kHeldBytes = 1024 * 1024;
    static constexpr std::size_t kPiece = 64 * 1024;
    // Decodes one entry into the sink, on the worker: the reader's own data stages.
    using Decode = std::function<void(const CentralEntry& entry, DataSink& sink)>;

    // Starts the worker on `entries` (archive order). Throws std::system_error when no thread
    // can be started.
    DecodeAhead(std::vector<const CentralEntry*> entries, Decode decode);
    ~DecodeAhead();
    DecodeAhead(const DecodeAhead&) = delete;
    DecodeAhead& operator=(const DecodeAhead&) = delete;

    // Whether `entry` is planned and not before an entry already read: read() can serve it.
    bool serves(const CentralEntry& entry) const;
    // Writes the entry's decoded bytes to `sink`, piece by piece, telling `progress` the bytes
    // done after each; then raises the entry's failure, if it had one. Planned entries before it
    // are dropped. Anything the sink or `progress` raises abandons the rest of the entry.
    void read(const CentralEntry& entry, DataSink& sink, const std::function<void(std::uint64_t)>& progress);

private:
    // Bytes [offset, offset + length) of the ring (never across its end).
    struct Piece {
        std::size_t position = 0;  // the entry's place in the plan
        std::size_t offset = 0;
        std::size_t length = 0;
        bool last = false;           // the entry's reading ended with this piece
        std::exception_ptr failure;  // with `last`: how it ended, when it failed
    };
    class PieceSink;
    struct Abandoned {};  // raised inside the worker's decoding when its entry is no longer wanted

    void work();
    // Worker side: room for at most `wanted` more bytes of `piece` where it ends, waiting while
    // the ring is full; 0 when the entry is no longer wanted (or the worker stops).
    std::size_t roomFor(const Piece& piece, std::size_t wanted);
    // Queues the piece; false when its entry is no longer wanted: its bytes are free again.
    bool push(Piece piece);
    // Extracting side: the next piece of `position`, waiting for the worker; earlier ones dropped.
    Piece next(std::size_t position);
    void release(const Piece& piece);
    // Everything of entries before `position` goes, and the worker skips them.
    void wantFrom(std::size_t position);
    void dropBefore(std::size_t position);  // with the lock held
    std::size_t positionOf(const CentralEntry& entry) const;

    const std::vector<const CentralEntry*> entries_;
    const Decode decode_;
    std::size_t nextRead_ = 0;  // the first position the extracting side may still ask for
    // Left uninitialised: a piece is read only as far as the worker wrote it.
    const std::unique_ptr<std::uint8_t[]> ring_{new std::uint8_t[kHeldBytes]};
    std::size_t writeAt_ = 0;  // the worker's: where the piece it fills ends

    std::mutex mutex_;
    std::condition_variable pieceQueued_;
    std::condition_variable roomMade_;
    std::deque<Piece> pieces_;
    std::size_t held_ = 0;        // bytes of queued pieces and of the piece being written
    std::size_t wantedFrom_ = 0;  // the worker abandons and skips entries before this position
    bool stopping_ = false;
    // Each side is woken only when it waits: under Wine a wake-up is a trip to its server.
    bool workerWaits_ = false;
    bool readerWaits_ = false;

    std::thread worker_;  // last: started once everything above is made
};

}  // namespace velmora::zip
