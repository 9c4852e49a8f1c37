/*
 * Turns the rows of an included .def list into a static array through a macro defined only around
 * it, then registers them in one call whose result is passed on unchanged.
 */
#include "stack/events/BACnetEventObjectTypes.h"

#include "stack/db/BACnetObjectTypeTable.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/events/BACnetEnrollmentObjects.h"
#include "stack/events/BACnetEventLogObjects.h"
#include "stack/events/BACnetNotificationClassObjects.h"

namespace ZyrBACnetStack {

bool BACnetEventObjectTypes::RegisterAll(BACnetObjectTypeTable& table) {
#define BACNET_OBJECT_TYPE BACNET_OBJECT_TYPE_ROW
    static const BACnetObjectTypeTable::Row kRows[] = {
#include "stack/events/BACnetEventObjectTypes.def"
    };
#undef BACNET_OBJECT_TYPE
    return table.Register(kRows);
}

}  // namespace ZyrBACnetStack
