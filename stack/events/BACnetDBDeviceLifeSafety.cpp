// BACnetDBDevice: the access event a test tool hands to the algorithms of
// an object's alarm-and-event record.

#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/events/BACnetStackAlarmAndEventObject.h"

#include <cstdint>

namespace ZyrBACnetStack {

bool BACnetDBDevice::SetAccessEventContext(std::uint32_t objectIdentifier, std::uint32_t accessEventTag,
                                           std::uint8_t /*year*/, std::uint8_t /*month*/, std::uint8_t /*day*/,
                                           std::uint8_t /*weekday*/, std::uint8_t /*hour*/, std::uint8_t /*minute*/,
                                           std::uint8_t /*second*/, std::uint8_t /*hundredths*/) {
    const auto* record = dynamic_cast<const BACnetStackAlarmAndEventObject*>(GetAlarmAndEventObject(objectIdentifier));
    if (record == nullptr) {
        BACNET_LOG_ERROR(
            "BACnetStackTestTool_SetAccessEventContext: object (type=[%s], instance=[%u]) has no "
            "alarm/event configuration - call BACnetStack_SetAlarmsAndEventsForObjectEnabled for it "
            "first",
            BACnetLogName::ObjectType(ObjectTypeOf(objectIdentifier)).Text(), InstanceOf(objectIdentifier));
        return false;
    }
    record->TakeAccessEvent(objectIdentifier, accessEventTag);
    return false;
}

}  // namespace ZyrBACnetStack
