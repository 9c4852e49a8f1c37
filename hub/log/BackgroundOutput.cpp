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
    thread_.join();
}

bool BackgroundOutput::Append(std::string_view text) {
    bool wake = false;
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (!running_) {
            return false;
        }
        if (pending_.size() + text.size() > kMaxPending) {
            dropped_ += text.size();
            return true;
        }
        wake = (writerIdle_ && pending_.empty()) ||
               (pending_.size() < kWakeAt && pending_.size() + text.size() >= kWakeAt);
        pending_.append(text);
    }
    if (wake) {
        wake_.notify_one();
    }
    return true;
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
        writing_.swap(pending_);
        const std::size_t dropped = std::exchange(dropped_, 0);
        hold.unlock();
        for (std::string_view rest(writing_); !rest.empty();) {
            std::size_t take = std::min(rest.size(), kWholeWrite);
            if (take < rest.size()) {
                const std::size_t end = rest.rfind('\n', take - 1);
                take = end == std::string_view::npos ? take : end + 1;
            }
            std::fwrite(rest.data(), 1, take, stream_);
            rest.remove_prefix(take);
        }
        if (dropped != 0) {
            std::fprintf(stream_, "... %zu bytes of console output dropped: the console did not keep up\n", dropped);
        }
        std::fflush(stream_);
        writing_.clear();
        hold.lock();
    }
}

}  // namespace ZyrSc
