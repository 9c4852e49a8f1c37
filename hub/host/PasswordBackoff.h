#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/Clock.h"

namespace ZyrSc {

// Slows down the guessing of a password, per peer (its certificate
// identity): after kFreeFailures wrong passwords in a row, every further one
// holds the peer back for a time that doubles from kFirstHoldNs up to
// kLongestHoldNs. While a peer is held, its tries are answered as wrong at
// once, without comparing them, and do not count; a right password ends
// the peer's record, and one that has failed nothing for kForgetAfterNs
// starts afresh. No peer holds back another: there is no lock-out of all.
// Nothing sleeps. The table is bounded: beyond kMaxPeers the peer whose
// last failure is oldest is forgotten. Main thread only.
class PasswordBackoff {
public:
    static constexpr std::uint32_t kFreeFailures = 3;
    static constexpr std::int64_t kFirstHoldNs = 1'000'000'000;
    static constexpr std::int64_t kLongestHoldNs = 300'000'000'000;
    static constexpr std::int64_t kForgetAfterNs = 3'600'000'000'000;
    static constexpr std::size_t kMaxPeers = 1024;

    explicit PasswordBackoff(const ZyrPlatform::Clock& clock) : clock_(clock) {}

    // True while `peer` is held back: its try is a failure without a comparison.
    bool IsHeld(std::string_view peer) const;
    // A wrong password from `peer`; true when it is held back from now on.
    bool NoteFailure(std::string_view peer);
    // A right password from `peer`: its failures are forgotten.
    void NoteSuccess(std::string_view peer);

    std::size_t PeerCount() const { return peers_.size(); }

private:
    struct Record {
        std::uint32_t failures = 0;
        std::int64_t lastFailure = 0;
        std::int64_t heldUntil = 0;
    };
    using Table = std::map<std::string, Record, std::less<>>;

    void ForgetOldest();

    const ZyrPlatform::Clock& clock_;
    Table peers_;
};

}  // namespace ZyrSc
