#pragma once

#include "stack/datatypes/BACnetDeviceObjectPropertyReference.h"
#include "stack/datatypes/BACnetDeviceObjectReference.h"
#include "stack/datatypes/BACnetSequenceField.h"
#include "stack/datatypes/BACnetSequenceValue.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetStackDatatype.h"

#include <array>
#include <cstdint>

namespace ZyrBACnetStack {

// BACnetAccessRule: when and where an access right holds: the
// time-range-specifier [0] (specified 0, always 1) with the time range [1]
// it names, the location-specifier [2] (specified 0, all 1) with the
// location [3], and enable [4]. A specified time range or location must be
// there; with always or all it is absent or the placeholder reference (the
// object instance 4194303, and the device instance 4194303 where a device
// is named).
class BACnetAccessRule : public BACnetSequenceValue<BACnetAccessRule, BACnetStackDatatype::kAccessRule> {
    BACNET_SEQUENCE_VALUE_MEMBERS(BACnetAccessRule)
public:
    enum Specifier : std::uint32_t { kSpecified = 0, kAlways = 1, kAll = 1 };

    static constexpr const char* kDecodeArgumentsText = "Invalid parameters";
    static constexpr const char* kInvalidText = "Invalid BACnetAccessRule object";

    BACnetAccessRule() { Reset(); }

    std::uint32_t GetTimeRangeSpecifier() const { return timeRangeSpecifier_.GetValue(); }
    bool HasTimeRange() const { return timeRange_.IsValid(); }
    const BACnetDeviceObjectPropertyReference& GetTimeRange() const { return timeRange_; }
    std::uint32_t GetLocationSpecifier() const { return locationSpecifier_.GetValue(); }
    bool HasLocation() const { return location_.IsValid(); }
    const BACnetDeviceObjectReference& GetLocation() const { return location_; }
    bool GetEnable() const { return enable_.GetValue(); }

private:
    std::array<BACnetSequenceField, 5> Fields() const;
    // Each specifier with what it asks of its reference; reject reason 0.
    bool CheckDecoded(BACnetMemberDecoder& decoder);

    BACnetPrimitiveENUM timeRangeSpecifier_;
    BACnetDeviceObjectPropertyReference timeRange_;
    BACnetPrimitiveENUM locationSpecifier_;
    BACnetDeviceObjectReference location_;
    BACnetPrimitiveBOOL enable_;
};

}  // namespace ZyrBACnetStack
