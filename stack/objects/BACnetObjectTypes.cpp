#include "stack/objects/BACnetObjectTypes.h"

#include "stack/db/BACnetObjectTypeTable.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/objects/BACnetAccessControlObjects.h"
#include "stack/objects/BACnetAccessDoorObjects.h"
#include "stack/objects/BACnetAccessPointObjects.h"
#include "stack/objects/BACnetAveragingObjects.h"
#include "stack/objects/BACnetBinaryLightingOutputObjects.h"
#include "stack/objects/BACnetChannelObjects.h"
#include "stack/objects/BACnetLifeSafetyObjects.h"
#include "stack/objects/BACnetLightingOutputObjects.h"
#include "stack/objects/BACnetProgramObjects.h"
#include "stack/objects/BACnetScheduleObjects.h"
#include "stack/objects/BACnetTimerObjects.h"
#include "stack/objects/BACnetTrendLogObjects.h"

namespace ZyrBACnetStack {

bool BACnetObjectTypes::RegisterAll(BACnetObjectTypeTable& table) {
#define BACNET_OBJECT_TYPE BACNET_OBJECT_TYPE_ROW
    static const BACnetObjectTypeTable::Row kRows[] = {
#include "stack/objects/BACnetObjectTypes.def"
    };
#undef BACNET_OBJECT_TYPE
    return table.Register(kRows);
}

}  // namespace ZyrBACnetStack
