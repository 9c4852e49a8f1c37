#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "hub/log/LogLineKind.h"
#include "hub/log/LogSink.h"
#include "platform/Clock.h"

namespace ZyrSc {

// Keeps one source from filling the log with lines of one kind. Per source
// (a remote address, say) and kind, the first `burst` lines are written;
// after them the lines are only counted, and at most once an interval one
// line tells how many were left out:
//   log: <n> more "<kind>" line(s) from <source> left out in the last <s> s
// A source whose lines of a kind stop for a whole interval starts afresh.
// The table is bounded: once it holds kMaxEntries, new sources of a kind
// share one entry under kOtherSources. Main thread only.
class LogRepeatLimiter {
public:
    static constexpr std::uint32_t kDefaultBurst = 5;
    static constexpr std::int64_t kDefaultIntervalNs = 10'000'000'000;
    static constexpr std::size_t kMaxEntries = 1024;
    static constexpr const char* kOtherSources = "other sources";

    LogRepeatLimiter(const ZyrPlatform::Clock& clock, LogSink& log, std::uint32_t burst = kDefaultBurst,
                     std::int64_t intervalNs = kDefaultIntervalNs);

    // True when a line of `kind` from `source` is to be written now; false
    // when it is to be left out (it is counted for the summary).
    bool Admit(LogLineKind kind, std::string_view source);
    // Writes the summaries that are due and forgets the sources that went
    // quiet. Cheap between its sweeps, which run at most every tenth of an
    // interval; the owner calls it regularly, so that a summary also comes
    // when its source has stopped.
    void Flush();

    std::size_t EntryCount() const { return entries_.size(); }

private:
    struct Entry {
        std::uint32_t written = 0;     // lines written since the source started afresh
        std::uint64_t leftOut = 0;     // lines left out since the last summary
        std::int64_t summaryFrom = 0;  // start of the interval the next summary covers
        std::int64_t lastSeen = 0;     // the newest line, written or left out
    };
    using Key = std::pair<LogLineKind, std::string>;
    struct KeyLess {
        using is_transparent = void;
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const {
            return a.first != b.first ? a.first < b.first : std::string_view(a.second) < std::string_view(b.second);
        }
    };
    using Table = std::map<Key, Entry, KeyLess>;

    Table::iterator EntryFor(LogLineKind kind, std::string_view source, std::int64_t now);
    void Summarise(const Key& key, Entry& entry, std::int64_t now);
    void Sweep(std::int64_t now);
    void SweepIfDue(std::int64_t now);

    const ZyrPlatform::Clock& clock_;
    LogSink& log_;
    std::uint32_t burst_;
    std::int64_t intervalNs_;
    Table entries_;
    std::int64_t nextSweep_ = 0;
};

}  // namespace ZyrSc
