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

// No object is begun once an inspection has run this long.
inline constexpr std::chrono::milliseconds kInspectionTimeLimit{2000};

// What one inspection may still read: a count of objects and a deadline on
// a steady clock that is handed in. The inspector asks before each object;
// once refused, it reads nothing more of the upload, and the refusal is
// reported once, as one item at the end.
class InspectionBudget {
public:
    InspectionBudget(const ZyrPlatform::Clock& clock, std::chrono::nanoseconds timeLimit = kInspectionTimeLimit,
                     std::size_t objects = kMaxObjectsPerInspection);

    // True when one more object may be read, and counts it; false once the
    // objects are spent or the deadline has passed, and from then on.
    bool Take();

    // Objects that Take may still grant, the deadline aside.
    std::size_t Left() const { return objects_ - taken_; }
    std::size_t Taken() const { return taken_; }

    // True once Take has refused.
    bool CutShort() const { return stop_ != Stop::None; }

    // When Take has refused: appends the one item that says so, labelled
    // `label`, with what stopped the inspection and how much it read.
    void AppendNotice(InspectionItems& items, std::string_view label) const;

private:
    enum class Stop : std::uint8_t { None, Objects, Time };

    const ZyrPlatform::Clock& clock_;
    std::int64_t deadline_;
    std::chrono::nanoseconds timeLimit_;
    std::size_t objects_;
    std::size_t taken_ = 0;
    Stop stop_ = Stop::None;
};

}  // namespace ZyrSc::CertInspect
