#include "hub/log/LogRepeatLimiter.h"

#include <cinttypes>

namespace ZyrSc {
namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
constexpr std::int64_t kSweepsPerInterval = 10;

}  // namespace

LogRepeatLimiter::LogRepeatLimiter(const ZyrPlatform::Clock& clock, LogSink& log, std::uint32_t burst,
                                   std::int64_t intervalNs)
    : clock_(clock), log_(log), burst_(burst), intervalNs_(intervalNs) {}

LogRepeatLimiter::Table::iterator LogRepeatLimiter::EntryFor(LogLineKind kind, std::string_view source,
                                                             std::int64_t now) {
    const std::pair<LogLineKind, std::string_view> wanted{kind, source};
    if (auto found = entries_.find(wanted); found != entries_.end()) {
        return found;
    }
    if (entries_.size() >= kMaxEntries) {
        SweepIfDue(now);
    }
    if (entries_.size() >= kMaxEntries) {
        // The overflow entries come on top of the bound, one per kind at most.
        source = kOtherSources;
        if (auto found = entries_.find(std::pair{kind, source}); found != entries_.end()) {
            return found;
        }
    }
    auto [at, added] = entries_.try_emplace(Key{kind, std::string(source)});
    if (added) {
        at->second.summaryFrom = now;
        at->second.lastSeen = now;
    }
    return at;
}

bool LogRepeatLimiter::Admit(LogLineKind kind, std::string_view source) {
    const std::int64_t now = clock_.CoarseSteadyNanoseconds();
    const auto at = EntryFor(kind, source, now);
    Entry& entry = at->second;
    if (entry.leftOut != 0 && now - entry.summaryFrom >= intervalNs_) {
        Summarise(at->first, entry, now);
    }
    if (entry.leftOut == 0 && now - entry.lastSeen >= intervalNs_) {
        entry.written = 0;  // quiet for a whole interval: afresh
        entry.summaryFrom = now;
    }
    entry.lastSeen = now;
    if (entry.written < burst_) {
        ++entry.written;
        return true;
    }
    if (entry.leftOut == 0) {
        entry.summaryFrom = now;
    }
    ++entry.leftOut;
    return false;
}

void LogRepeatLimiter::Summarise(const Key& key, Entry& entry, std::int64_t now) {
    log_.Line(kLogInfo, "log: %" PRIu64 " more \"%s\" line(s) from %s left out in the last %" PRId64 " s",
              entry.leftOut, LogLineKindName(key.first), key.second.c_str(),
              (now - entry.summaryFrom + kNanosecondsPerSecond / 2) / kNanosecondsPerSecond);
    entry.leftOut = 0;
    entry.summaryFrom = now;
}

void LogRepeatLimiter::Sweep(std::int64_t now) {
    for (auto at = entries_.begin(); at != entries_.end();) {
        Entry& entry = at->second;
        if (entry.leftOut != 0 && now - entry.summaryFrom >= intervalNs_) {
            Summarise(at->first, entry, now);
        }
        if (entry.leftOut == 0 && now - entry.lastSeen >= intervalNs_) {
            at = entries_.erase(at);
        } else {
            ++at;
        }
    }
}

// A full table is swept no more often than Flush sweeps, so that the lines
// of sources beyond the bound do not each pay for a sweep.
void LogRepeatLimiter::SweepIfDue(std::int64_t now) {
    if (now < nextSweep_) {
        return;
    }
    nextSweep_ = now + intervalNs_ / kSweepsPerInterval;
    Sweep(now);
}

void LogRepeatLimiter::Flush() {
    SweepIfDue(clock_.CoarseSteadyNanoseconds());
}

}  // namespace ZyrSc
