// The planned entries decoded on a worker thread, handed to the extracting thread piece by piece.
#include "zip/decode_ahead.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "zip/entry_data.h"

namespace velmora::zip {

// The worker's sink: the decoded bytes of one entry cut into pieces of the ring and queued.
class DecodeAhead::PieceSink : public DataSink {
public:
    PieceSink(DecodeAhead& owner, std::size_t position) : owner_(owner) {
        piece_.position = position;
        piece_.offset = owner.writeAt_;
    }

    void write(const std::uint8_t* data, std::size_t length) override {
        while (length > 0) {
            const std::size_t room = owner_.roomFor(piece_, std::min(length, kPiece - piece_.length));
            if (room == 0) abandon();
            std::memcpy(owner_.ring_.get() + piece_.offset + piece_.length, data, room);
            piece_.length += room;
            data += room;
            length -= room;
            const std::size_t end = piece_.offset + piece_.length;
            if (piece_.length == kPiece || end == kHeldBytes) {
                Piece next;
                next.position = piece_.position;
                next.offset = end % kHeldBytes;
                if (!owner_.push(std::exchange(piece_, std::move(next)))) abandon();
                owner_.writeAt_ = piece_.offset;
            }
        }
    }

    // The entry's reading is over: what is left of it goes with how it ended.
    void finish(std::exception_ptr failure) {
        piece_.last = true;
        piece_.failure = std::move(failure);
        const std::size_t start = piece_.offset;
        const std::size_t end = (start + piece_.length) % kHeldBytes;
        owner_.writeAt_ = owner_.push(std::move(piece_)) ? end : start;
    }

private:
    // The entry is no longer wanted: the bytes of the piece being filled are free again.
    [[noreturn]] void abandon() {
        owner_.writeAt_ = piece_.offset;
        throw Abandoned{};
    }

    DecodeAhead& owner_;
    Piece piece_;
};

DecodeAhead::DecodeAhead(std::vector<const CentralEntry*> entries, Decode decode)
    : entries_(std::move(entries)),
      decode_(std::move(decode)),
      worker_([this] { work(); }) {}

DecodeAhead::~DecodeAhead() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    roomMade_.notify_all();
    worker_.join();
}

void DecodeAhead::work() {
    for (std::size_t position = 0; position < entries_.size(); ++position) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) return;
            if (position < wantedFrom_) continue;
        }
        PieceSink sink(*this, position);
        std::exception_ptr failure;
        try {
            decode_(*entries_[position], sink);
        } catch (const Abandoned&) {
            continue;
        } catch (...) {
            // Kept for the entry's turn, where the extracting thread raises it.
            failure = std::current_exception();
        }
        sink.finish(std::move(failure));
    }
}

std::size_t DecodeAhead::roomFor(const Piece& piece, std::size_t wanted) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        if (stopping_ || piece.position < wantedFrom_) return 0;
        // The bytes in use run from the oldest held one to the end of this piece, in ring order:
        // pieces are made one after another and given back in the same order.
        const std::size_t used = held_ + piece.length;
        const std::size_t end = piece.offset + piece.length;
        const std::size_t oldest = (end + kHeldBytes - used) % kHeldBytes;
        std::size_t room = 0;
        if (used == 0 || (used < kHeldBytes && oldest < end)) room = kHeldBytes - end;
        else if (used < kHeldBytes) room = oldest - end;
        if (room > 0) return std::min(room, wanted);
        workerWaits_ = true;
        roomMade_.wait(lock);
        workerWaits_ = false;
    }
}

bool DecodeAhead::push(Piece piece) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_ || piece.position < wantedFrom_) return false;
    held_ += piece.length;
    pieces_.push_back(std::move(piece));
    if (readerWaits_) pieceQueued_.notify_one();
    return true;
}

DecodeAhead::Piece DecodeAhead::next(std::size_t position) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        dropBefore(position);
        if (!pieces_.empty()) break;
        readerWaits_ = true;
        pieceQueued_.wait(lock);
        readerWaits_ = false;
    }
    // The worker decodes in plan order and abandons only entries before the one read here.
    if (pieces_.front().position != position) throw std::logic_error("decode ahead: an entry's pieces are missing");
    Piece piece = std::move(pieces_.front());
    pieces_.pop_front();
    return piece;  // its bytes stay held until release()
}

void DecodeAhead::release(const Piece& piece) {
    const std::lock_guard<std::mutex> lock(mutex_);
    held_ -= piece.length;
    // Half empty before the worker is woken: fewer wake-ups, and it still runs well ahead.
    if (workerWaits_ && held_ <= kHeldBytes / 2) roomMade_.notify_one();
}

void DecodeAhead::wantFrom(std::size_t position) {
    const std::lock_guard<std::mutex> lock(mutex_);
    wantedFrom_ = std::max(wantedFrom_, position);
    dropBefore(wantedFrom_);
    if (workerWaits_) roomMade_.notify_one();
}

void DecodeAhead::dropBefore(std::size_t position) {
    bool dropped = false;
    while (!pieces_.empty() && pieces_.front().position < position) {
        held_ -= pieces_.front().length;
        pieces_.pop_front();
        dropped = true;
    }
    if (dropped && workerWaits_) roomMade_.notify_one();
}

std::size_t DecodeAhead::positionOf(const CentralEntry& entry) const {
    const auto from = entries_.begin() + static_cast<std::ptrdiff_t>(std::min(nextRead_, entries_.size()));
    const auto found = std::lower_bound(
        from, entries_.end(), entry.index,
        [](const CentralEntry* planned, std::size_t index) { return planned->index < index; });
    return found != entries_.end() && (*found)->index == entry.index
               ? static_cast<std::size_t>(found - entries_.begin())
               : entries_.size();
}

bool DecodeAhead::serves(const CentralEntry& entry) const { return positionOf(entry) != entries_.size(); }

void DecodeAhead::read(const CentralEntry& entry, DataSink& sink, const std::function<void(std::uint64_t)>& progress) {
    const std::size_t position = positionOf(entry);
    if (position == entries_.size()) throw std::logic_error("decode ahead: the entry is not planned");
    nextRead_ = position + 1;
    wantFrom(position);
    std::uint64_t done = 0;
    for (;;) {
        Piece piece = next(position);
        try {
            if (piece.length != 0) {
                sink.write(ring_.get() + piece.offset, piece.length);
                done += piece.length;
                if (progress) progress(done);
            }
        } catch (...) {
            // The rest of this entry is of no use now: the worker moves on to the next one.
            release(piece);
            wantFrom(position + 1);
            throw;
        }
        release(piece);
        if (piece.last) {
            if (piece.failure) {
                wantFrom(position + 1);
                std::rethrow_exception(piece.failure);
            }
            return;
        }
    }
}

}  // namespace velmora::zip
