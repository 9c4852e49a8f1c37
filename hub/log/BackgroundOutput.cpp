/*
 * Queues console text in memory and writes it from one thread, so that a slow stream does not hold
 * up the callers. Append adds to pending_ under lock_; Run swaps the full buffers for its own
 * empty ones and writes with the lock released. Append refuses text before Start and after Stop,
 * and Stop returns once the queued text is written.
 */
#include "hub/log/BackgroundOutput.h"

#include <algorithm>
#include <chrono>
#include <string_view>
#include <utility>

namespace ZyrSc {

void BackgroundOutput::Start() {
    std::lock_guard<std::mutex> hold(lock_);
    if (running_) {
        return;
    }
    running_ = true;
    stopping_ = false;
    thread_ = std::thread([this] { Run(); });
}

void BackgroundOutput::Stop() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (!running_) {
            return;
        }
        running_ = false;
        stopping_ = true;
    }
    wake_.notify_one();
    // Joined without lock_, which Run needs to finish; holding it here would deadlock.
    thread_.join();
}

bool BackgroundOutput::Append(std::string_view text, bool toSecond) {
    bool wake = false;
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (!running_ || (toSecond && streams_[1] == nullptr)) {
            return false;
        }
        if (pending_.size() + text.size() > kMaxPending) {
            // Text that does not fit is dropped whole and still reported as taken; Run later
            // prints the byte count.
            dropped_ += text.size();
            return true;
        }
        // Notifies only for the first text of an idle writer or on crossing kWakeAt; otherwise the
        // writer finds the text by itself.
        wake = (writerIdle_ && pending_.empty()) ||
               (pending_.size() < kWakeAt && pending_.size() + text.size() >= kWakeAt);
        pending_.append(text);
        if (pendingPieces_.empty() || pendingPieces_.back().second != toSecond) {
            // A piece ends at an offset in pending_, and neighbours for one stream merge: "ab" to
            // the first, then "c" and "d" to the second, give ends 2 and 4.
            pendingPieces_.push_back({pending_.size(), toSecond});
        } else {
            pendingPieces_.back().end = pending_.size();
        }
    }
    if (wake) {
        wake_.notify_one();
    }
    return true;
}

void BackgroundOutput::WriteOut(std::FILE* stream, std::string_view text) const {
    for (std::string_view rest(text); !rest.empty();) {
        std::size_t take = std::min(rest.size(), kWholeWrite);
        if (take < rest.size()) {
            // Cuts after the last line end that fits. With a limit of 10, "abc\ndefghijk" is
            // written as 4 bytes, then 8; without a line end the full limit is taken.
            const std::size_t end = rest.rfind('\n', take - 1);
            take = end == std::string_view::npos ? take : end + 1;
        }
        std::fwrite(rest.data(), 1, take, stream);
        rest.remove_prefix(take);
    }
    // Before the other stream's text: what reaches one place comes in order.
    std::fflush(stream);
}

void BackgroundOutput::Run() {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        writerIdle_ = true;
        wake_.wait(hold, [this] { return !pending_.empty() || dropped_ != 0 || stopping_; });
        writerIdle_ = false;
        // More text may follow the first: it goes out with it.
        wake_.wait_for(hold, std::chrono::milliseconds(kWriteIntervalMs),
                       [this] { return pending_.size() >= kWakeAt || stopping_; });
        if (pending_.empty() && dropped_ == 0) {
            return;  // stopping, and everything is written
        }
        // The swap leaves pending_ empty, so callers can go on appending during the write.
        writing_.swap(pending_);
        writingPieces_.swap(pendingPieces_);
        const std::size_t dropped = std::exchange(dropped_, 0);
        hold.unlock();
        std::size_t from = 0;
        for (const Piece& piece : writingPieces_) {
            WriteOut(streams_[piece.second ? 1 : 0], std::string_view(writing_).substr(from, piece.end - from));
            from = piece.end;
        }
        if (dropped != 0) {
            std::fprintf(streams_[0], "... %zu bytes of console output dropped: the console did not keep up\n",
                         dropped);
            std::fflush(streams_[0]);
        }
        writing_.clear();
        writingPieces_.clear();
        hold.lock();
    }
}

}  // namespace ZyrSc
