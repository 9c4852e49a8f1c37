/*
 * Describes the access-event arm by position: a list of member types, a table of names in the same
 * order and a declaration per field with its index. BACnetParameterArm works from this
 * description, while BACnetEventParameterType answers GetEventType, the number that becomes the
 * arm's context tag in the CHOICE.
 */
#pragma once

#include "stack/datatypes/BACnetDeviceObjectPropertyReference.h"
#include "stack/encoding/BACnetSequenceOf.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/enums/BACnetSequenceOfEnumerations.h"
#include "stack/parameters/BACnetEventParameterBase.h"
#include "stack/parameters/BACnetParameterArm.h"

#include <string>

namespace ZyrBACnetStack {

// access-event [13] of BACnetEventParameter: the access events that are
// reported and the property that holds their time.
class BACnetEventParameterAccessEvent final
    : public BACnetParameterArm<BACnetEventParameterAccessEvent,
                                BACnetEventParameterType<BACnetEventType::kAccessEvent>,
                                BACnetSequenceOf<BACnetAccessEvent>, BACnetDeviceObjectPropertyReference> {
    BACNET_PARAMETER_ARM(BACnetEventParameterAccessEvent, "AccessEvent")
public:
    static constexpr BACnetParameterField kFields[] = {
        {"listOfAccessEvents", "ListOfAccessEvents"},
        {"accessEventTimeReference", "AccessEventTimeReference"},
    };

    // Position 0 is the list of events: this arm has no time delay, so code that expects TimeDelay
    // at index 0 in every arm does not fit it.
    BACNET_PARAMETER_FIELD(ListOfAccessEvents, 0)
    BACNET_PARAMETER_FIELD(AccessEventTimeReference, 1)
};

}  // namespace ZyrBACnetStack
