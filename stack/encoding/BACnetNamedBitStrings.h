#pragma once

#include "stack/encoding/BACnetPrimitiveBitSTRING.h"

#include <array>
#include <cstdint>

namespace ZyrBACnetStack {

// The named bit strings of the standard. Each is a bit string in every
// respect (datatype 8, type name "BitString", the same codec and rendering);
// the classes only give the constructed datatypes a type of their own to
// hold, and name the bits by their position.

// Status_Flags.
class BACnetStatusFlags : public BACnetPrimitiveBitSTRING {
public:
    using BACnetPrimitiveBitSTRING::BACnetPrimitiveBitSTRING;

    enum Bit : std::uint32_t { kInAlarm = 0, kFault = 1, kOverridden = 2, kOutOfService = 3 };
    static constexpr std::array<const char*, 4> kBitNames = {"inAlarm", "fault", "overridden", "outOfService"};
};

// The days on which a notification destination is valid, Monday first.
class BACnetDaysOfWeek : public BACnetPrimitiveBitSTRING {
public:
    using BACnetPrimitiveBitSTRING::BACnetPrimitiveBitSTRING;

    enum Bit : std::uint32_t {
        kMonday = 0,
        kTuesday = 1,
        kWednesday = 2,
        kThursday = 3,
        kFriday = 4,
        kSaturday = 5,
        kSunday = 6,
    };
    static constexpr std::array<const char*, 7> kBitNames = {"monday", "tuesday",  "wednesday", "thursday",
                                                             "friday", "saturday", "sunday"};
};

// Event transitions, in the order every three-element event member uses.
class BACnetEventTransitionBits : public BACnetPrimitiveBitSTRING {
public:
    using BACnetPrimitiveBitSTRING::BACnetPrimitiveBitSTRING;

    enum Bit : std::uint32_t { kToOffnormal = 0, kToFault = 1, kToNormal = 2 };
    static constexpr std::array<const char*, 3> kBitNames = {"toOffnormal", "toFault", "toNormal"};
};

// The status of a trend or event log.
class BACnetLogStatus : public BACnetPrimitiveBitSTRING {
public:
    using BACnetPrimitiveBitSTRING::BACnetPrimitiveBitSTRING;

    enum Bit : std::uint32_t { kLogDisabled = 0, kBufferPurged = 1, kLogInterrupted = 2 };
    static constexpr std::array<const char*, 3> kBitNames = {"logDisabled", "bufferPurged", "logInterrupted"};
};

// The bit-string choice of the optional priority filter: one bit per command
// priority, bit 0 for priority 1.
class BACnetPriorityFilterBitString : public BACnetPrimitiveBitSTRING {
public:
    using BACnetPrimitiveBitSTRING::BACnetPrimitiveBitSTRING;
};

}  // namespace ZyrBACnetStack
