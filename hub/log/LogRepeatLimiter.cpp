/*
 * Keeps its counts in one ordered table, keyed by kind and a text made of cause, who is counted
 * and name. An admission finds or makes its entry in EntryFor, brings it up to date in Refresh,
 * then uses room or counts the line as left out. For a peer's line the budget is asked first and
 * charged last, so a line that the identity or address refuses costs the budget nothing. Summaries
 * are written when a line arrives, in a sweep or in FlushAll; entries leave the table only in
 * Sweep.
 */
#include "hub/log/LogRepeatLimiter.h"

#include <algorithm>
#include <cinttypes>

#include "hub/log/LogText.h"

namespace ZyrSc {
namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
// At the default interval of 10 s the table is swept at most once a second.
constexpr std::int64_t kSweepsPerInterval = 10;
// Between the cause and whom an entry counts in its key; no cause holds it.
constexpr char kKeySeparator = '\x1f';

}  // namespace

// ownPeerLines_ is built even when a shared budget is given; it is declared before peerLines_, so
// it exists when the reference binds to it.
LogRepeatLimiter::LogRepeatLimiter(const ZyrPlatform::Clock& clock, LogSink& log, std::uint32_t burst,
                                   std::int64_t intervalNs, LogLineBudget* peerLines)
    : clock_(clock),
      log_(log),
      burst_(burst),
      intervalNs_(intervalNs),
      ownPeerLines_(log),
      peerLines_(peerLines != nullptr ? *peerLines : ownPeerLines_) {}

LogRepeatLimiter::Table::iterator LogRepeatLimiter::EntryFor(LogLineKind kind, std::string_view cause, Who who,
                                                             std::string_view name, std::string_view shown,
                                                             std::int64_t now) {
    // The letter of `who` keeps an address and an identity with the same text apart. The lookup
    // uses a view of the reused buffer, and the key is copied only for a new entry.
    key_.assign(cause).append(1, kKeySeparator).append(1, static_cast<char>(who)).append(name);
    if (auto found = entries_.find(std::pair{kind, std::string_view(key_)}); found != entries_.end()) {
        return found;
    }
    if (entries_.size() >= kMaxEntries) {
        SweepIfDue(now);
    }
    std::string shownText;
    // Asked again because the sweep may have made room.
    if (entries_.size() >= kMaxEntries) {
        // The overflow entries come on top of the bound, one per kind at most.
        key_.assign(1, kKeySeparator).append(1, static_cast<char>(Who::kOthers));
        if (auto found = entries_.find(std::pair{kind, std::string_view(key_)}); found != entries_.end()) {
            return found;
        }
        who = Who::kOthers;
        // An empty cause gives causeLength 0, so the shared entry's summary quotes no single
        // cause's words.
        cause = {};
        shownText = kOtherSources;
    } else if (who == Who::kIdentity) {
        // Line does not escape control bytes, so the name is escaped here, once, before the entry
        // keeps it.
        shownText = "certificate \"" + EscapeForLog(shown, kMaxCertificateName) + "\"";
    } else {
        shownText = EscapeForLog(shown, kMaxCertificateName);
    }
    auto [at, added] = entries_.try_emplace(Key{kind, key_});
    if (added) {
        Entry& entry = at->second;
        entry.summaryFrom = now;
        entry.lastSeen = now;
        entry.who = who;
        entry.causeLength = cause.size();
        entry.shown = std::move(shownText);
    }
    return at;
}

std::int64_t LogRepeatLimiter::QuietNs(const Entry& entry) const {
    // By default 60 s for an identity and 10 s for the rest; a longer interval applies to both, so
    // an identity never starts afresh sooner than an address.
    return entry.who == Who::kIdentity ? std::max(kIdentityQuietNs, intervalNs_) : intervalNs_;
}

bool LogRepeatLimiter::HasRoom(const Entry& entry) const {
    // A `burst_` above kIdentityBurst raises the identity's limit too, so an identity is never
    // held tighter than one address.
    return entry.written < (entry.who == Who::kIdentity ? std::max(kIdentityBurst, burst_) : burst_);
}

void LogRepeatLimiter::Refresh(Table::iterator at, std::int64_t now) {
    Entry& entry = at->second;
    // The summary goes first because it clears leftOut, which the quiet check needs at 0; lastSeen
    // moves last because that check reads the old value. By default, with 5 lines written, 3 left
    // out at 2 s and the next line at 13 s, the 3 are summarised over 11 s, written returns to 0
    // and the new line has room.
    if (entry.leftOut != 0 && now - entry.summaryFrom >= intervalNs_) {
        Summarise(at->first, entry, now);
    }
    if (entry.leftOut == 0 && now - entry.lastSeen >= QuietNs(entry)) {
        entry.written = 0;  // quiet for a whole while: afresh
        entry.summaryFrom = now;
    }
    entry.lastSeen = now;
}

void LogRepeatLimiter::LeaveOut(Entry& entry, std::int64_t now) {
    if (entry.leftOut == 0) {
        // The interval runs from the first line left out, so a summary's seconds do not include
        // the time before it.
        entry.summaryFrom = now;
    }
    ++entry.leftOut;
}

bool LogRepeatLimiter::AdmitOne(Table::iterator at, std::int64_t now) {
    Refresh(at, now);
    Entry& entry = at->second;
    if (HasRoom(entry)) {
        ++entry.written;
        return true;
    }
    LeaveOut(entry, now);
    return false;
}

bool LogRepeatLimiter::Admit(LogLineKind kind, std::string_view source) {
    const std::int64_t now = clock_.CoarseSteadyNanoseconds();
    return AdmitOne(EntryFor(kind, {}, Who::kSource, source, source, now), now);
}

bool LogRepeatLimiter::AdmitCause(LogLineKind kind, std::string_view cause) {
    const std::int64_t now = clock_.CoarseSteadyNanoseconds();
    return AdmitOne(EntryFor(kind, cause, Who::kAnyone, {}, {}, now), now);
}

bool LogRepeatLimiter::Admit(LogLineKind kind, std::string_view cause, const LogLinePeer& peer) {
    const std::int64_t now = clock_.CoarseSteadyNanoseconds();
    // A refusal here returns before the table is touched, so a flood past the total makes no
    // entries.
    if (peerLines_.Refuses(kind, now)) {
        return false;
    }
    // Entries are not erased while this line is looked at: a sweep spares
    // what was seen just now.
    Table::iterator identity = entries_.end();
    if (!peer.identity.empty()) {
        identity = EntryFor(kind, cause, Who::kIdentity, peer.identity, peer.certificate, now);
        Refresh(identity, now);
        if (!HasRoom(identity->second)) {
            // Only the count that refused is raised; the address is not looked up at all.
            LeaveOut(identity->second, now);
            return false;
        }
    }
    const Table::iterator address = EntryFor(kind, cause, Who::kAddress, peer.address, peer.address, now);
    Refresh(address, now);
    if (!HasRoom(address->second)) {
        LeaveOut(address->second, now);
        return false;
    }
    // Refuses reserved nothing, and another thread sharing the budget may have taken the last line
    // since. Take decides, and counts the line itself when it refuses.
    if (!peerLines_.Take(kind, now)) {
        return false;
    }
    ++address->second.written;
    // In a full table both lookups can return the kind's overflow entry; the line then counts
    // once.
    if (identity != entries_.end() && identity != address) {
        ++identity->second.written;
    }
    return true;
}

void LogRepeatLimiter::DescribeCause(LogLineKind kind, std::string_view cause, std::string_view words) {
    // Turning away the empty cause ensures that entries without a cause find no words in
    // Summarise.
    if (cause.empty() || causeWords_.size() >= kMaxCauses ||
        causeWords_.find(std::pair{kind, cause}) != causeWords_.end()) {
        return;
    }
    causeWords_.try_emplace(Key{kind, std::string(cause)}, EscapeForLog(words, kMaxCauseWords));
}

void LogRepeatLimiter::Summarise(const Key& key, Entry& entry, std::int64_t now) {
    // The cause is cut from the front of the key by its length, so the entry needs no copy of it.
    const auto words =
        causeWords_.find(std::pair{key.first, std::string_view(key.second).substr(0, entry.causeLength)});
    const std::string like = words != causeWords_.end() ? " like \"" + words->second + "\"" : std::string();
    const std::string from = entry.shown.empty() ? std::string() : " from " + entry.shown;
    log_.Line(kLogInfo, "log: %" PRIu64 " more \"%s\" line(s)%s%s left out in the last %" PRId64 " s", entry.leftOut,
              LogLineKindName(key.first), like.c_str(), from.c_str(),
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
        // A count not yet summarised keeps its entry in the table; one summarised just above can
        // be erased in the same pass.
        if (entry.leftOut == 0 && now - entry.lastSeen >= QuietNs(entry)) {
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
    const std::int64_t now = clock_.CoarseSteadyNanoseconds();
    // The budget is looked at on each call, while the table waits for its next sweep time.
    peerLines_.Flush(now);
    SweepIfDue(now);
}

void LogRepeatLimiter::FlushAll() {
    const std::int64_t now = clock_.CoarseSteadyNanoseconds();
    // Entries stay, with their written counts, so a flush gives no source a fresh burst.
    for (auto& [key, entry] : entries_) {
        if (entry.leftOut != 0) {
            Summarise(key, entry, now);
        }
    }
    // Flushing a shared budget would restart windows that other limiters still count in.
    if (&peerLines_ == &ownPeerLines_) {
        ownPeerLines_.FlushAll(now);
    }
}

}  // namespace ZyrSc
