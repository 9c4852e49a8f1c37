#pragma once

#include <cstdint>

namespace ZyrBACnetStack {

// What the states of objects/ hand to the alarm-and-event record of their
// object when something happens that its algorithms evaluate. The device's
// record of an object offers it when the record has algorithms.
class BACnetEventAlgorithmInputs {
public:
    virtual ~BACnetEventAlgorithmInputs() = default;

    // Access Point `objectIdentifier` reported an access event.
    virtual void TakeAccessEvent(std::uint32_t objectIdentifier, std::uint32_t accessEventTag) const = 0;
    // The Mode of the Life Safety object changed to `mode`.
    virtual void TakeLifeSafetyMode(std::uint32_t mode) const = 0;

protected:
    BACnetEventAlgorithmInputs() = default;
    BACnetEventAlgorithmInputs(const BACnetEventAlgorithmInputs&) = default;
    BACnetEventAlgorithmInputs& operator=(const BACnetEventAlgorithmInputs&) = default;
};

}  // namespace ZyrBACnetStack
