/*
 * Describes the two members as a table for the sequence base class and lets a caller fill both
 * through Set().
 */
#include "stack/datatypes/BACnetAcknowledgeAlarmInfo.h"

namespace ZyrBACnetStack {

namespace {

constexpr std::uint8_t kEventStateTag = 0;
constexpr std::uint8_t kTimeStampTag = 1;

}  // namespace

std::array<BACnetSequenceField, 2> BACnetAcknowledgeAlarmInfo::Fields() const {
    return {{
        {.member = &eventStateAcknowledged_,
         .tagNumber = kEventStateTag,
         .elementName = "EventStateAcknowledged",
         .decodeText = "decode eventStateAcknowledged"},
        {.member = &timeStamp_,
         .tagNumber = kTimeStampTag,
         .elementName = "Timestamp",
         .decodeText = "decode timestamp"},
    }};
}

bool BACnetAcknowledgeAlarmInfo::Set(std::uint16_t eventStateAcknowledged, const BACnetTimeStamp& timeStamp) {
    // The time stamp is tested first, so an invalid one leaves this value untouched.
    if (!timeStamp.IsValid() || !eventStateAcknowledged_.SetValue(eventStateAcknowledged)) {
        return false;
    }
    eventStateAcknowledged_.SetContextTag(kEventStateTag);
    timeStamp_ = timeStamp;
    // Set after the assignment, which could otherwise replace the tag with that of the source.
    timeStamp_.SetContextTag(kTimeStampTag);
    SetValid(true);
    return true;
}

}  // namespace ZyrBACnetStack
