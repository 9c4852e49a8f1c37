#include "stack/db/BACnetObjectTypeTable.h"

#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetObjectType.h"

#include <algorithm>

namespace ZyrBACnetStack {

namespace {

// The object types whose objects the device runs itself: each has state the
// device keeps, properties only that state answers, or a step in its loop.
constexpr std::uint16_t kTypesRunByTheStack[] = {
    BACnetObjectType::kCalendar,
    BACnetObjectType::kEventEnrollment,
    BACnetObjectType::kGroup,
    BACnetObjectType::kNotificationClass,
    BACnetObjectType::kProgram,
    BACnetObjectType::kSchedule,
    BACnetObjectType::kAveraging,
    BACnetObjectType::kTrendLog,
    BACnetObjectType::kLifeSafetyPoint,
    BACnetObjectType::kLifeSafetyZone,
    BACnetObjectType::kAccessDoor,
    BACnetObjectType::kEventLog,
    BACnetObjectType::kLoadControl,
    BACnetObjectType::kTrendLogMultiple,
    BACnetObjectType::kAccessPoint,
    BACnetObjectType::kAccessZone,
    BACnetObjectType::kAccessUser,
    BACnetObjectType::kAccessRights,
    BACnetObjectType::kAccessCredential,
    BACnetObjectType::kCredentialDataInput,
    BACnetObjectType::kAlertEnrollment,
    BACnetObjectType::kChannel,
    BACnetObjectType::kLightingOutput,
    BACnetObjectType::kBinaryLightingOutput,
    BACnetObjectType::kNotificationForwarder,
    BACnetObjectType::kTimer,
};

}  // namespace

bool BACnetObjectTypeTable::Register(std::uint16_t objectType, const BACnetObjectTypeBehaviour* behaviour,
                                     Dispatch dispatch) {
    if (objectType >= kTypeCount || behaviour == nullptr) {
        BACNET_LOG_ERROR("no behaviour can be registered for object type=[%s]",
                         BACnetLogName::ObjectType(objectType).Text());
        return false;
    }
    Entry& entry = entries_[objectType];
    if (entry.behaviour != nullptr) {
        BACNET_LOG_ERROR("object type=[%s] has a behaviour already", BACnetLogName::ObjectType(objectType).Text());
        return false;
    }
    if (dispatch.stepRank != 0 && std::any_of(entries_.begin(), entries_.end(), [&](const Entry& other) {
            return other.behaviour != nullptr && other.dispatch.stepRank == dispatch.stepRank;
        })) {
        BACNET_LOG_ERROR("object type=[%s] would share its step rank %u with another type",
                         BACnetLogName::ObjectType(objectType).Text(), static_cast<unsigned>(dispatch.stepRank));
        return false;
    }
    entry = {behaviour, dispatch};
    if (std::find(behaviours_.begin(), behaviours_.end(), behaviour) == behaviours_.end()) {
        behaviours_.push_back(behaviour);
    }
    return true;
}

bool BACnetObjectTypeTable::Register(std::span<const Row> rows) {
    bool all = true;
    for (const Row& row : rows) {
        all = Register(row.objectType, row.behaviour, row.dispatch) && all;
    }
    return all;
}

const BACnetObjectTypeBehaviour* BACnetObjectTypeTable::Find(std::uint16_t objectType) const {
    return objectType < kTypeCount ? entries_[objectType].behaviour : nullptr;
}

BACnetObjectTypeTable::Dispatch BACnetObjectTypeTable::DispatchOf(std::uint16_t objectType) const {
    return objectType < kTypeCount ? entries_[objectType].dispatch : Dispatch{};
}

bool BACnetObjectTypeTable::IsComplete() const {
    bool complete = true;
    for (const std::uint16_t objectType : kTypesRunByTheStack) {
        if (Find(objectType) == nullptr) {
            BACNET_LOG_ERROR("object type=[%s] has no behaviour: the stack cannot run its objects",
                             BACnetLogName::ObjectType(objectType).Text());
            complete = false;
        }
    }
    return complete;
}

}  // namespace ZyrBACnetStack
