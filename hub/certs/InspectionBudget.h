#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "hub/certs/InspectionItem.h"
#include "platform/Clock.h"

namespace ZyrSc::CertInspect {

// At most this many objects (PEM blocks, DER objects, PKCS#12 parts) are
// inspected in one upload, all its files and ZIP entries together: twice the
// objects of one file, so that a file is never cut by this bound alone, and
// room for a CARI archive at its entry bound whose entries hold a
// certificate with its key or chain.
inline constexpr std::size_t kMaxObjectsPerInspection = 128;

// No object is begun, and no key derived, once an inspection has run this long.
inline constexpr std::chrono::milliseconds kInspectionTimeLimit{2000};

// Rounds of key derivation (a .pfx file's MAC and its decryptions, each as
// many rounds as the file names) that one inspection runs, all its files
// together, and that one file may take of them. A .pfx of a certificate
// part and a key under the empty password needs at most four derivations
// (two tries of the MAC), which a file holds at the largest count a file
// may name; at that count a derivation takes some 30 ms, so an upload's
// rounds take well under kInspectionTimeLimit.
inline constexpr std::uint64_t kMaxDerivationRoundsPerInspection = 1'000'000;
inline constexpr std::uint64_t kMaxDerivationRoundsPerFile = 500'000;

// What one inspection may still read: a count of objects, rounds of key
// derivation per upload and per file, and a deadline on a steady clock that
// is handed in. The inspector asks before each object and before each key
// derivation; once refused, it reads nothing more of the upload, and the
// refusal is reported once, as one item at the end.
class InspectionBudget {
public:
    InspectionBudget(const ZyrPlatform::Clock& clock, std::chrono::nanoseconds timeLimit = kInspectionTimeLimit,
                     std::size_t objects = kMaxObjectsPerInspection,
                     std::uint64_t rounds = kMaxDerivationRoundsPerInspection,
                     std::uint64_t roundsPerFile = kMaxDerivationRoundsPerFile);

    // True when one more object may be read, and counts it; false once the
    // objects are spent or the deadline has passed, and from then on.
    bool Take();

    // Begins the count of one file's derivation rounds.
    void BeginFile() { fileRounds_ = 0; }
    // True when derivations of `rounds` in all fit in what is left of the
    // upload's and the file's rounds; counts nothing.
    bool Holds(std::uint64_t rounds) const;
    // True when one key derivation of `rounds` may run, and counts it; false
    // once it would not fit (Holds) or the deadline has passed, and from
    // then on.
    bool TakeDerivation(std::uint64_t rounds);
    // Refuses from now on, as when the rounds are spent: for a file that
    // asks in advance for more than Holds grants.
    void RefuseDerivations();

    // Objects that Take may still grant, the deadline aside.
    std::size_t Left() const { return objects_ - taken_; }
    std::size_t Taken() const { return taken_; }
    // Key derivations granted, and their rounds.
    std::size_t Derivations() const { return derivations_; }
    std::uint64_t DerivationRounds() const { return rounds_; }

    // True once Take or TakeDerivation has refused.
    bool CutShort() const { return stop_ != Stop::None; }

    // When the budget has refused: appends the one item that says so, labelled
    // `label`, with what stopped the inspection and how much it read.
    void AppendNotice(InspectionItems& items, std::string_view label) const;

private:
    enum class Stop : std::uint8_t { None, Objects, Time, Derivations };

    // True when the deadline has passed; then stops for Time.
    bool PastDeadline();

    const ZyrPlatform::Clock& clock_;
    std::int64_t deadline_;
    std::chrono::nanoseconds timeLimit_;
    std::size_t objects_;
    std::size_t taken_ = 0;
    std::uint64_t roundLimit_;
    std::uint64_t fileRoundLimit_;
    std::uint64_t rounds_ = 0;
    std::uint64_t fileRounds_ = 0;
    std::size_t derivations_ = 0;
    Stop stop_ = Stop::None;
};

}  // namespace ZyrSc::CertInspect
