/*
 * Expands the .def rows into one static array, shared by all calls, and registers it with
 * whichever table the caller passes, returning that table's verdict.
 */
#include "stack/services/BACnetServiceObjectTypes.h"

#include "stack/db/BACnetObjectTypeTable.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/services/BACnetNotificationForwarderObjects.h"

namespace ZyrBACnetStack {

bool BACnetServiceObjectTypes::RegisterAll(BACnetObjectTypeTable& table) {
#define BACNET_OBJECT_TYPE BACNET_OBJECT_TYPE_ROW
    static const BACnetObjectTypeTable::Row kRows[] = {
#include "stack/services/BACnetServiceObjectTypes.def"
    };
#undef BACNET_OBJECT_TYPE
    return table.Register(kRows);
}

}  // namespace ZyrBACnetStack
