/*
 * Counts peer-caused lines per kind in windows that begin when a line or a flush finds the old one
 * over, not on fixed minute marks. Refuses and Take both go through Count, Flush and FlushAll
 * through FlushOver. Counts change under the lock, but ended windows leave it as copies and are
 * summarised afterwards, so no thread waits for the lock while a summary is written.
 */
#include "hub/log/LogLineBudget.h"

#include <cinttypes>
#include <vector>

namespace ZyrSc {
namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

}  // namespace

// Count takes the number modulo 64, so a kind numbered 64 would share the window of kind 0 and use
// up its room.
#define ZYR_LOG_LINE_KIND(Id, Number, Name) \
    static_assert((Number) < 64, "a kind of log line has a window of the budget");
#include "hub/log/LogLineKinds.def"
#undef ZYR_LOG_LINE_KIND

LogLineBudget::Ended LogLineBudget::Roll(LogLineKind kind, Window& window, std::int64_t now) {
    if (window.started && now - window.from < kWindowNs) {
        return {};
    }
    // A window that never started has leftOut 0, so Summarise stays silent and its meaningless
    // length is not shown.
    const Ended ended{kind, window.leftOut, now - window.from};
    window = Window{true, now, 0, 0};
    return ended;
}

void LogLineBudget::Summarise(const Ended& ended) {
    if (ended.leftOut == 0) {
        return;
    }
    // Half a second is added so that the division rounds to the nearest second: 61.6 s reads 62,
    // 61.4 s reads 61.
    log_.Line(kLogInfo,
              "log: %" PRIu64 " more \"%s\" line(s) caused by peers left out in the last %" PRId64
              " s (at most %u a minute are written)",
              ended.leftOut, LogLineKindName(ended.kind),
              (ended.lasted + kNanosecondsPerSecond / 2) / kNanosecondsPerSecond, kLinesPerWindow);
}

bool LogLineBudget::Count(LogLineKind kind, std::int64_t now, bool take) {
    Ended ended;
    bool room = false;
    {
        const std::lock_guard<std::mutex> hold(lock_);
        Window& window = windows_[static_cast<std::size_t>(kind) % kKinds];
        ended = Roll(kind, window, now);
        room = window.written < kLinesPerWindow;
        // Without room the line is counted as left out even if `take` is false, so a caller that
        // Refuses turned away must not also call Take for that line.
        window.written += room && take ? 1 : 0;
        window.leftOut += room ? 0 : 1;
    }
    Summarise(ended);
    return room;
}

bool LogLineBudget::Refuses(LogLineKind kind, std::int64_t now) {
    return !Count(kind, now, false);
}

bool LogLineBudget::Take(LogLineKind kind, std::int64_t now) {
    return Count(kind, now, true);
}

void LogLineBudget::Flush(std::int64_t now) {
    FlushOver(now, kWindowNs);
}

void LogLineBudget::FlushAll(std::int64_t now) {
    FlushOver(now, 0);
}

void LogLineBudget::FlushOver(std::int64_t now, std::int64_t lasted) {
    std::vector<Ended> ended;
    {
        const std::lock_guard<std::mutex> hold(lock_);
        for (std::size_t i = 0; i < kKinds; ++i) {
            Window& window = windows_[i];
            if (window.started && window.leftOut != 0 && now - window.from >= lasted) {
                ended.push_back({static_cast<LogLineKind>(i), window.leftOut, now - window.from});
                window = Window{true, now, 0, 0};
            }
        }
    }
    for (const Ended& each : ended) {
        Summarise(each);
    }
}

}  // namespace ZyrSc
