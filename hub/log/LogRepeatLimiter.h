#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "hub/log/LogLineBudget.h"
#include "hub/log/LogLineKind.h"
#include "hub/log/LogLinePeer.h"
#include "hub/log/LogSink.h"
#include "platform/Clock.h"

namespace ZyrSc {

// Keeps one source from filling the log with lines of one kind. Per source
// (a listening URI, say) and kind, the first few lines (kDefaultBurst) are
// written; after them the lines are only counted, and at most once an
// interval (kDefaultIntervalNs) one line tells how many were left out:
//   log: <n> more "<kind>" line(s)[ like "<words>"] from <source> left out in the last <s> s
// A source whose lines of a kind stop for a whole interval starts afresh.
//
// Lines a remote peer causes are counted by their cause (the place in the
// stack a stack line comes from; none for the other kinds) three ways, and
// one is written only while all three have room: per remote address as
// above; per certificate identity, kIdentityBurst of them, afresh only
// after kIdentityQuietNs without one, so that one certificate dialling from
// ever new addresses writes no more than one address would; and all peers'
// lines of the kind together in a LogLineBudget, a total a minute. A line
// left out is
// counted where it found no room, the total first, then the identity, then
// the address, so that a flood keeps no more than one count busy.
//
// The table is bounded: once it holds kMaxEntries, new sources of a kind
// share one entry under kOtherSources; causes have words (for the summary)
// for the first kMaxCauses of them. Main thread only (of the thread it
// belongs to); the budget may be shared with the limiters of other threads.
class LogRepeatLimiter {
public:
    static constexpr std::uint32_t kDefaultBurst = 5;
    static constexpr std::int64_t kDefaultIntervalNs = 10'000'000'000;
    static constexpr std::uint32_t kIdentityBurst = 20;
    static constexpr std::int64_t kIdentityQuietNs = 60'000'000'000;
    static constexpr std::size_t kMaxEntries = 1024;
    static constexpr std::size_t kMaxCauses = 1024;
    // The most characters of a cause's words a summary shows, and of a certificate's name.
    static constexpr std::size_t kMaxCauseWords = 100;
    static constexpr std::size_t kMaxCertificateName = 200;
    static constexpr const char* kOtherSources = "other sources";

    // A source writes `burst` lines and is summarised every `intervalNs`.
    // The lines peers cause are counted in `peerLines` (which must outlive
    // the limiter), or in a budget of the limiter's own when it is null.
    LogRepeatLimiter(const ZyrPlatform::Clock& clock, LogSink& log, std::uint32_t burst = kDefaultBurst,
                     std::int64_t intervalNs = kDefaultIntervalNs, LogLineBudget* peerLines = nullptr);
    LogRepeatLimiter(const LogRepeatLimiter&) = delete;
    LogRepeatLimiter& operator=(const LogRepeatLimiter&) = delete;

    // True when a line of `kind` from `source` is to be written now; false
    // when it is to be left out (it is counted for the summary).
    bool Admit(LogLineKind kind, std::string_view source);
    // The same for a line of `kind` and `cause` that `peer` causes.
    bool Admit(LogLineKind kind, std::string_view cause, const LogLinePeer& peer);
    // The same for a line of `kind` and `cause` that no peer causes (the
    // hub's own doing): counted by its cause alone.
    bool AdmitCause(LogLineKind kind, std::string_view cause);
    // The words the summaries of `cause` quote: the first given are kept.
    void DescribeCause(LogLineKind kind, std::string_view cause, std::string_view words);
    // Writes the summaries that are due and forgets the sources that went
    // quiet. Cheap between its sweeps, which run at most every tenth of an
    // interval; the owner calls it regularly, so that a summary also comes
    // when its source has stopped.
    void Flush();
    // Writes every summary of lines left out, due or not (and its own
    // budget's, not a shared one's): at a stop, so that the log tells what
    // the last interval left out.
    void FlushAll();

    std::size_t EntryCount() const { return entries_.size(); }

private:
    // Who an entry counts: a source as its caller names it, a peer's
    // address, a certificate identity, every source of a cause, or the
    // sources past the table's bound.
    enum class Who : char { kSource = 's', kAddress = 'a', kIdentity = 'c', kAnyone = 'n', kOthers = 'o' };
    struct Entry {
        std::uint32_t written = 0;     // lines written since the source started afresh
        std::uint64_t leftOut = 0;     // lines left out since the last summary
        std::int64_t summaryFrom = 0;  // start of the interval the next summary covers
        std::int64_t lastSeen = 0;     // the newest line, written or left out
        Who who = Who::kSource;
        std::size_t causeLength = 0;  // the key begins with the cause
        std::string shown;            // whom the summary names; empty: nobody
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

    Table::iterator EntryFor(LogLineKind kind, std::string_view cause, Who who, std::string_view name,
                             std::string_view shown, std::int64_t now);
    // Summarises when due and starts afresh after a quiet while; the entry is seen now.
    void Refresh(Table::iterator at, std::int64_t now);
    bool HasRoom(const Entry& entry) const;
    void LeaveOut(Entry& entry, std::int64_t now);
    bool AdmitOne(Table::iterator at, std::int64_t now);
    std::int64_t QuietNs(const Entry& entry) const;
    void Summarise(const Key& key, Entry& entry, std::int64_t now);
    void Sweep(std::int64_t now);
    void SweepIfDue(std::int64_t now);

    const ZyrPlatform::Clock& clock_;
    LogSink& log_;
    std::uint32_t burst_;
    std::int64_t intervalNs_;
    LogLineBudget ownPeerLines_;
    LogLineBudget& peerLines_;
    Table entries_;
    std::map<Key, std::string, KeyLess> causeWords_;
    std::string key_;  // reused from line to line
    std::int64_t nextSweep_ = 0;
};

}  // namespace ZyrSc
