// The entry being read decrypted in lanes beside the entries planned after it.
#include "zip/decrypt_ahead.h"

#include <algorithm>
#include <utility>

namespace velmora::zip {

DecryptAhead::Lane::Lane(const CentralEntry& entry, std::string_view password)
    : index(entry.index),
      offset(entry.dataOffset),
      remaining(entry.compressedSize),
      keys(password) {}

void DecryptAhead::plan(const std::vector<const CentralEntry*>& entries, std::string_view password) {
    endPlan();
    planned_ = entries;
    password_ = password;
}

void DecryptAhead::endPlan() {
    for (Lane& lane : lanes_) release(lane);
    lanes_.clear();
    planned_.clear();
    nextPlanned_ = 0;
    reading_ = false;
}

void DecryptAhead::release(Lane& lane) {
    for (Chunk& chunk : lane.chunks) spareChunks_.push_back(std::move(chunk.bytes));
    lane.chunks.clear();
}

void DecryptAhead::begin(const CentralEntry& entry, std::string_view password) {
    // Lanes were keyed with the plan's password: read with another, they are of no use.
    if (password != password_) endPlan();
    while (!lanes_.empty() && lanes_.front().index < entry.index) {
        release(lanes_.front());
        lanes_.pop_front();
    }
    if (lanes_.empty() || lanes_.front().index != entry.index) {
        lanes_.emplace_front(entry, password);
        // Planned entries up to this one get no lane now: they would be read out of order.
        while (nextPlanned_ < planned_.size() && planned_[nextPlanned_]->index <= entry.index) ++nextPlanned_;
    }
    reading_ = true;
}

void DecryptAhead::end() {
    if (reading_ && !lanes_.empty()) {
        release(lanes_.front());
        lanes_.pop_front();
    }
    reading_ = false;
}

bool DecryptAhead::addPlannedLane() {
    const std::size_t after = lanes_.back().index;
    while (nextPlanned_ < planned_.size() && planned_[nextPlanned_]->index <= after) ++nextPlanned_;
    if (nextPlanned_ == planned_.size()) return false;
    lanes_.emplace_back(*planned_[nextPlanned_++], password_);
    return true;
}

std::optional<EntryError> DecryptAhead::readChunk(InputFile& file, Lane& lane) {
    Chunk chunk;
    if (spareChunks_.empty()) {
        chunk.bytes.reset(new std::uint8_t[kChunk]);  // left uninitialised: the read fills it
    } else {
        chunk.bytes = std::move(spareChunks_.back());
        spareChunks_.pop_back();
    }
    chunk.length = static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, lane.remaining));
    const auto got = file.readAt(lane.offset, chunk.bytes.get(), chunk.length);
    if (auto problem = dataReadProblem(got, chunk.length)) {
        spareChunks_.push_back(std::move(chunk.bytes));
        return problem;
    }
    lane.offset += chunk.length;
    lane.remaining -= chunk.length;
    lane.chunks.push_back(std::move(chunk));
    return std::nullopt;
}

std::span<std::uint8_t> DecryptAhead::next(InputFile& file) {
    Lane& reading = lanes_.front();
    if (reading.firstServed) {
        spareChunks_.push_back(std::move(reading.chunks.front().bytes));
        reading.chunks.pop_front();
        reading.firstServed = false;
    }
    if (reading.chunks.empty()) {
        if (reading.remaining == 0) return {};
        if (auto failure = readChunk(file, reading)) throw *failure;
        DecryptionLane lanes[ZipCryptoDecryptor::kLanesTogether] = {
            {&reading.keys, reading.chunks.back().bytes.get(), reading.chunks.back().length}};
        std::size_t count = 1;
        // The lanes after it, in order, each one chunk further, while they hold no more than the
        // budget.
        std::size_t heldAhead = 0;
        for (std::size_t i = 1; i < lanes_.size(); ++i) heldAhead += lanes_[i].chunks.size();
        for (std::size_t i = 1; count < ZipCryptoDecryptor::kLanesTogether && heldAhead < kAheadChunks; ++i) {
            if (i == lanes_.size() && !addPlannedLane()) break;
            Lane& ahead = lanes_[i];
            if (ahead.remaining == 0 || ahead.readAheadFailed) continue;
            // A failed read is left for the entry's own turn, which reads again and reports it.
            if (readChunk(file, ahead)) {
                ahead.readAheadFailed = true;
                continue;
            }
            ++heldAhead;
            lanes[count++] = {&ahead.keys, ahead.chunks.back().bytes.get(), ahead.chunks.back().length};
        }
        ZipCryptoDecryptor::decryptLanes({lanes, count});
    }
    reading.firstServed = true;
    return {reading.chunks.front().bytes.get(), reading.chunks.front().length};
}

}  // namespace velmora::zip
