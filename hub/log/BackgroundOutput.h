#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace ZyrSc {

// Text for a stream written by a thread of its own, so that whoever hands
// it text never waits for the stream (a slow terminal, a full pipe). Text
// waits in one buffer of at most kMaxPending octets; what does not fit is
// dropped, and a line on the stream says how much. Text goes out at most
// kWriteIntervalMs after it came, at once when kWakeAt octets wait, so that
// a stream of short lines costs no wake-up each and an idle one none at
// all; it goes in writes of at most kWholeWrite octets that end at a line
// end, which a pipe never mixes with another writer's, so that a line
// another thread writes never lands inside one of these. Safe from any
// thread.
class BackgroundOutput {
public:
    static constexpr std::size_t kMaxPending = 1 << 20;
    static constexpr std::size_t kWakeAt = 64 * 1024;
    static constexpr int kWriteIntervalMs = 10;
    // What a pipe takes in one piece (PIPE_BUF).
    static constexpr std::size_t kWholeWrite = 4096;

    explicit BackgroundOutput(std::FILE* stream) : stream_(stream) {}
    ~BackgroundOutput() { Stop(); }
    BackgroundOutput(const BackgroundOutput&) = delete;
    BackgroundOutput& operator=(const BackgroundOutput&) = delete;

    void Start();
    // Writes what waits, then ends the thread; text comes to the caller again.
    void Stop();
    // False while the thread is not running: the caller writes the text itself.
    bool Append(std::string_view text);

private:
    void Run();

    std::FILE* stream_;
    std::mutex lock_;
    std::condition_variable wake_;
    std::string pending_;
    std::string writing_;
    std::size_t dropped_ = 0;
    bool running_ = false;
    bool stopping_ = false;
    bool writerIdle_ = false;  // the thread waits for text to come
    std::thread thread_;
};

}  // namespace ZyrSc
