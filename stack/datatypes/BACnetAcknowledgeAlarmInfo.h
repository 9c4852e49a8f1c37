#pragma once

#include "stack/datatypes/BACnetSequenceField.h"
#include "stack/datatypes/BACnetSequenceValue.h"
#include "stack/datatypes/BACnetTimeStamp.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/enums/BACnetEventEnumerations.h"

#include <array>
#include <cstdint>

namespace ZyrBACnetStack {

// BACnetAcknowledgeAlarmInfo: the event state an acknowledgement was for
// [0] and the time stamp of the acknowledgement [1].
class BACnetAcknowledgeAlarmInfo
    : public BACnetSequenceValue<BACnetAcknowledgeAlarmInfo, BACnetStackDatatype::kAcknowledgeAlarmInfo> {
    BACNET_SEQUENCE_VALUE_MEMBERS(BACnetAcknowledgeAlarmInfo)
public:
    static constexpr const char* kInvalidText = "Invalid BACnetAcknowledgeAlarmInfo";

    BACnetAcknowledgeAlarmInfo() { Reset(); }

    // Both members are needed for the value to be valid.
    bool Set(std::uint16_t eventStateAcknowledged, const BACnetTimeStamp& timeStamp);

    std::uint16_t GetEventStateAcknowledged() const {
        return static_cast<std::uint16_t>(eventStateAcknowledged_.GetValue());
    }
    const BACnetTimeStamp& GetTimeStamp() const { return timeStamp_; }

private:
    std::array<BACnetSequenceField, 2> Fields() const;

    BACnetEventState eventStateAcknowledged_;
    BACnetTimeStamp timeStamp_;
};

}  // namespace ZyrBACnetStack
