#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>

#include "hub/transport/ScTransportTypes.h"

namespace ZyrSc {

// The open accepted connections of each certificate identity (the digest of
// ScPeerIdentity), and the most one identity may hold, shared by the
// listeners of every I/O thread. A connection takes its place once its
// certificate is known and gives it back when it closes; a refused one takes
// none. Refusals of an identity are to be told once every kTellIntervalNs.
// An identity is forgotten once it holds nothing and its last refusal was
// told that long ago (looked for on a close, at most once an interval), so
// the table holds no more than the identities of open connections and those
// refused in the last two intervals. Any thread.
class ScIdentityConnections {
public:
    static constexpr std::int64_t kTellIntervalNs = 60'000'000'000;
    using Digest = std::array<std::uint8_t, ScPeerIdentity::kDigestLength>;

    enum class Admission : std::uint8_t {
        kAdmitted,
        kRefused,         // the identity holds the most it may; told within the interval
        kRefusedAndTell,  // the same, and this refusal is the one to tell
    };

    // The most connections one identity may hold; 0 = no limit (the start).
    void SetLimit(std::uint32_t most);
    std::uint32_t Limit() const;

    // A new connection of `digest` at steady time `nowNs`: it takes a place
    // unless the identity already holds the limit.
    Admission Open(const Digest& digest, std::int64_t nowNs);
    // An admitted connection of `digest` has closed.
    void Close(const Digest& digest, std::int64_t nowNs);

    std::uint32_t Held(const Digest& digest) const;
    std::size_t EntryCount() const;

private:
    struct Entry {
        std::uint32_t open = 0;
        std::int64_t toldAt = 0;
        bool told = false;
    };
    // Holds nothing, and told no refusal within the interval.
    static bool Quiet(const Entry& entry, std::int64_t nowNs);

    mutable std::mutex lock_;
    std::uint32_t limit_ = 0;
    std::map<Digest, Entry> entries_;
    std::int64_t nextSweepNs_ = 0;
};

}  // namespace ZyrSc
