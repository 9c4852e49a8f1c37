#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "hub/log/LogLineKind.h"
#include "hub/log/LogSink.h"

namespace ZyrSc {

// The lines of each kind that remote peers cause, all peers together: at
// most kLinesPerWindow of a kind in each window of kWindowNs (a minute), so
// that however many certificates and addresses a flood comes from, the log
// grows by a bounded amount, and a flood of one kind (the stack's, say)
// leaves the lines of the others (a connection the hub closes) their room.
// Past them lines are counted, and once their window is over one line
// tells how many were left out:
//   log: <n> more "<kind>" line(s) caused by peers left out in the last <s> s (at most <k> a minute are written)
// Shared by the limiters of every thread; safe from any thread.
class LogLineBudget {
public:
    static constexpr std::uint32_t kLinesPerWindow = 60;
    static constexpr std::int64_t kWindowNs = 60'000'000'000;

    explicit LogLineBudget(LogSink& log) : log_(log) {}
    LogLineBudget(const LogLineBudget&) = delete;
    LogLineBudget& operator=(const LogLineBudget&) = delete;

    // True when the window of `kind` that holds `now` (steady nanoseconds)
    // is full: the line is counted as left out.
    bool Refuses(LogLineKind kind, std::int64_t now);
    // True, and the line is counted as written, while the window has room;
    // false, and it is counted as left out, when it has none.
    bool Take(LogLineKind kind, std::int64_t now);
    // Writes the summaries of the windows that are over.
    void Flush(std::int64_t now);
    // Writes the summary of every window that left lines out, over or not,
    // and starts each afresh: at a stop, so that the log tells what the
    // last window left out.
    void FlushAll(std::int64_t now);

private:
    // A kind's count; kinds are told apart by their number.
    struct Window {
        bool started = false;
        std::int64_t from = 0;
        std::uint32_t written = 0;
        std::uint64_t leftOut = 0;
    };
    // What a window that ended left out, for its summary.
    struct Ended {
        LogLineKind kind{};
        std::uint64_t leftOut = 0;
        std::int64_t lasted = 0;
    };
    static constexpr std::size_t kKinds = 64;

    // Starts a new window when the one that holds `now` is over.
    static Ended Roll(LogLineKind kind, Window& window, std::int64_t now);
    void Summarise(const Ended& ended);
    // Summarises and starts afresh the windows that left lines out and
    // have lasted `lasted` or longer.
    void FlushOver(std::int64_t now, std::int64_t lasted);
    // Whether the window that holds `now` has room; a line left out is
    // counted, and one taken when `take`.
    bool Count(LogLineKind kind, std::int64_t now, bool take);

    LogSink& log_;
    std::mutex lock_;
    std::array<Window, kKinds> windows_{};
};

}  // namespace ZyrSc
