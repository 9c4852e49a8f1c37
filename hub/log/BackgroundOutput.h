#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace ZyrSc {

// Text for a stream, and for a second one beside it, written by a thread
// of its own, so that whoever hands it text never waits for the stream (a
// slow terminal, a full pipe). Text for both waits in one buffer of at most
// kMaxPending octets, and goes out in the order it came, each piece to its
// stream, so that where both streams end up in one place (a terminal, the
// log file's pipe, the journal) their lines stand in the order they were
// written; what does not fit is dropped, and a line on the first stream
// says how much. Text goes out at most kWriteIntervalMs after it came, at
// once when kWakeAt octets wait, so that a stream of short lines costs no
// wake-up each and an idle one none at all; it goes in writes of at most
// kWholeWrite octets that end at a line end, which a pipe never mixes with
// another writer's, so that a line another thread writes never lands
// inside one of these. Safe from any thread.
class BackgroundOutput {
public:
    static constexpr std::size_t kMaxPending = 1 << 20;
    static constexpr std::size_t kWakeAt = 64 * 1024;
    static constexpr int kWriteIntervalMs = 10;
    // What a pipe takes in one piece (PIPE_BUF).
    static constexpr std::size_t kWholeWrite = 4096;

    // `second` may be null: its text is then the caller's to write.
    explicit BackgroundOutput(std::FILE* first, std::FILE* second = nullptr) : streams_{first, second} {}
    ~BackgroundOutput() { Stop(); }
    BackgroundOutput(const BackgroundOutput&) = delete;
    BackgroundOutput& operator=(const BackgroundOutput&) = delete;

    void Start();
    // Writes what waits, then ends the thread; text comes to the caller again.
    void Stop();
    // False while the thread is not running, or for the second stream
    // when there is none: the caller writes the text itself.
    bool Append(std::string_view text, bool toSecond = false);

private:
    // Where the text of one stream ends in the buffer, after the piece before it.
    struct Piece {
        std::size_t end = 0;
        bool second = false;
    };

    void Run();
    // Writes text to one stream in whole-line writes.
    void WriteOut(std::FILE* stream, std::string_view text) const;

    std::FILE* streams_[2];
    std::mutex lock_;
    std::condition_variable wake_;
    std::string pending_;
    std::vector<Piece> pendingPieces_;
    std::string writing_;
    std::vector<Piece> writingPieces_;
    std::size_t dropped_ = 0;
    bool running_ = false;
    bool stopping_ = false;
    bool writerIdle_ = false;  // the thread waits for text to come
    std::thread thread_;
};

}  // namespace ZyrSc
