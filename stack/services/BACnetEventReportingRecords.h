#pragma once

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetDBDevice;
class BACnetStackAlarmAndEventObject;

// Where the alarm-and-event record of an object that reports events is
// kept: an Event Enrollment object's is part of its own run-time record
// (BACnetStackEventEnrollmentObject), any other object's is its
// intrinsic-reporting record.
class BACnetEventReportingRecords {
public:
    BACnetEventReportingRecords() = delete;

    // The record of the object, or null when it has none.
    static BACnetStackAlarmAndEventObject* Find(const BACnetDBDevice& device, std::uint32_t objectIdentifier);
    // The record of an object that is not an Event Enrollment, or null.
    static BACnetStackAlarmAndEventObject* FindIntrinsic(const BACnetDBDevice& device, std::uint32_t objectIdentifier);
    // The record of Event Enrollment `objectIdentifier`, or null.
    static BACnetStackAlarmAndEventObject* FindEnrollment(const BACnetDBDevice& device, std::uint32_t objectIdentifier);
};

}  // namespace ZyrBACnetStack
