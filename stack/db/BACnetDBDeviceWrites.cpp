// BACnetDBDevice: writes of the properties whose values the stack keeps
// itself.

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/api/BACnetStackConstants.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDatabase.h"
#include "stack/db/BACnetDeviceStackInterface.h"
#include "stack/db/BACnetIntrinsicReportingRecord.h"
#include "stack/db/BACnetObjectTypeTable.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"

#include <limits>
#include <optional>

namespace ZyrBACnetStack {

namespace {

using ObjectType = BACnetObjectType;
using Property = BACnetPropertyIdentifier;

// Returns false in every case, so a refusal can be recorded and returned in one statement; with a
// null container only the code is lost.
bool RecordPropertyError(BACnetStackErrorContainer* errorContainer, std::uint16_t code) {
    if (errorContainer != nullptr) {
        errorContainer->SetError(BACnetErrorClass::kProperty, code);
    }
    return false;
}

}  // namespace

// Offers the write to one handler after another until one settles it. Identifier and Network Port
// writes leave early; for the rest, the stage registered for the type decides whether its
// behaviour is asked before the common properties or after the intrinsic-reporting record. False
// with no error set can simply mean that no handler claimed the property.
bool BACnetDBDevice::SetGeneratedPropertyValue(std::uint16_t objectType, std::uint32_t objectInstance,
                                               std::uint32_t propertyIdentifier, bool useArrayIndex,
                                               std::uint32_t arrayIndex, std::uint8_t priority,
                                               const BACnetAbstractSyntaxType* value,
                                               BACnetStackCallbackTable* callbacks,
                                               BACnetStackErrorContainer* errorContainer,
                                               const BACnetValueSource* writeSource) {
    const std::uint32_t objectIdentifier = MakeObjectIdentifier(objectType, objectInstance);
    // The first missing item is named, and the object is looked up only once value and callbacks
    // are known to be present. The identifier path below dereferences both without testing them
    // again.
    const char* missing = value == nullptr                  ? "value does not exist"
                          : callbacks == nullptr            ? "callbacks do not exist"
                          : !ObjectExists(objectIdentifier) ? "object does not exist"
                                                            : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return false;
    }
    // Tested ahead of the Network Port branch, so a port's own identifier is changed by the same
    // code as any other object's.
    if (propertyIdentifier == Property::kObjectIdentifier) {
        return SetObjectIdentifierValue(objectIdentifier, propertyIdentifier, useArrayIndex, arrayIndex, value,
                                        callbacks, errorContainer);
    }
    if (objectType == ObjectType::kNetworkPort) {
        return SetNetworkPortProperty(objectInstance, propertyIdentifier, useArrayIndex, arrayIndex, value, callbacks,
                                      errorContainer);
    }
    // A local container serves when the caller passes none, because error->IsSet() below has to
    // tell a refusal from a property that was not handled.
    BACnetStackErrorContainer local;
    BACnetStackErrorContainer* error = errorContainer != nullptr ? errorContainer : &local;
    // The type's own answer, before the properties common to every object or
    // after the intrinsic-reporting record's, as the type is registered.
    using WriteStage = BACnetObjectTypeTable::WriteStage;
    const BACnetObjectTypeBehaviour* behaviour = objectTypes_.Find(objectType);
    const WriteStage stage = objectTypes_.DispatchOf(objectType).write;
    const BACnetPropertyWrite write{
        objectIdentifier, propertyIdentifier, useArrayIndex, arrayIndex, priority, value, callbacks, error,
        writeSource};
    // An empty optional means the behaviour does not claim the property and the search goes on;
    // true and false both end the write here.
    if (behaviour != nullptr && stage == WriteStage::kBeforeCommonProperties) {
        if (const std::optional<bool> written = behaviour->WriteProperty(*this, write)) {
            return *written;
        }
    }
    if (SetCommonPropertyValue(objectIdentifier, propertyIdentifier, value, error)) {
        return true;
    }
    // False from the common step has two meanings, and the container separates them. A
    // Backup_Failure_Timeout of 70000 on this Device object sets value-out-of-range and stops
    // here; a property that step does not handle sets no error and goes on to the record.
    if (error->IsSet()) {
        return false;
    }
    std::optional<bool> written;
    // A refusal by the record is as final as its success: the behaviour is asked only if the
    // optional is still empty, which is also the case for an object that has no such record.
    if (auto* record = dynamic_cast<BACnetIntrinsicReportingRecord*>(GetAlarmAndEventObject(objectIdentifier))) {
        written = record->WriteProperty(*this, write);
    }
    if (!written.has_value() && behaviour != nullptr && stage == WriteStage::kAfterIntrinsicReporting) {
        written = behaviour->WriteProperty(*this, write);
    }
    return written.value_or(false);
}

// Expects non-null value and callbacks, as SetGeneratedPropertyValue has checked. The tests come
// before the update, so a refused write neither raises the revision nor reaches the callback.
bool BACnetDBDevice::SetObjectIdentifierValue(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                              bool useArrayIndex, std::uint32_t arrayIndex,
                                              const BACnetAbstractSyntaxType* value,
                                              BACnetStackCallbackTable* callbacks,
                                              BACnetStackErrorContainer* errorContainer) {
    const auto* written = dynamic_cast<const BACnetPrimitiveObjectIdentifier*>(
        value->GetObjectByDatatype(BACnetStackDatatype::kObjectIdentifier, 0));
    if (written == nullptr) {
        BACNET_LOG_ERROR_IN("SetGeneratedPropertyValue",
                            "Trying to set the objectIdentifier with a value that is not an objectIdentifier");
        return false;
    }
    const std::uint16_t oldType = ObjectTypeOf(objectIdentifier);
    const std::uint32_t oldInstance = InstanceOf(objectIdentifier);
    const std::uint16_t newType = written->GetObjectType();
    const std::uint32_t newInstance = written->GetObjectInstance();
    if (newInstance >= BACnetStackConstants::kNoInstance) {
        BACNET_LOG_ERROR_IN("SetGeneratedPropertyValue", "Cannot set the objectIdentifier to the reserved instance=[%u]",
                            newInstance);
        return RecordPropertyError(errorContainer, BACnetErrorCode::kValueOutOfRange);
    }
    // Taken before the update, which may change deviceInstance_: the callback is given the
    // device's number as it was when the write arrived.
    const std::uint32_t deviceBefore = deviceInstance_;
    const std::uint32_t newObjectIdentifier = MakeObjectIdentifier(newType, newInstance);
    // Renumbering a Device goes through the stack interface, so the new number is checked against
    // the other devices in its database as well as against this device's objects. With no
    // interface set, the Device is updated like any other object.
    const bool renamesDevice =
        oldType == ObjectType::kDevice && newType == ObjectType::kDevice && stackInterface_ != nullptr;
    if (renamesDevice && stackInterface_->GetDatabase()->GetDevice(newInstance) != nullptr) {
        BACNET_LOG_ERROR_IN("SetGeneratedPropertyValue",
                            "Cannot set the device instance to [%u]: another local device already has it", newInstance);
        return RecordPropertyError(errorContainer, BACnetErrorCode::kDuplicateObjectId);
    }
    if (ObjectExists(newObjectIdentifier)) {
        BACNET_LOG_ERROR_IN("SetGeneratedPropertyValue", "Object of type=[%s] and instance=[%u] already exists",
                            BACnetLogName::ObjectType(newType).Text(), newInstance);
        return RecordPropertyError(errorContainer, BACnetErrorCode::kDuplicateObjectId);
    }
    const bool changed = renamesDevice ? stackInterface_->UpdateDeviceInstance(oldInstance, newInstance)
                                       : UpdateObjectIdentifier(objectIdentifier, newObjectIdentifier);
    if (!changed) {
        // The identifier stays as it was: the write did not take effect.
        return RecordPropertyError(errorContainer, BACnetErrorCode::kValueOutOfRange);
    }
    // Counted only once the change has taken hold. The callback that follows is a notice and not a
    // veto: its error code is dropped, since the new identifier is already in force.
    ++databaseRevision_;
    if (callbacks->CallbackSetPropertyObjectIdentifier != nullptr) {
        std::uint32_t ignored = BACnetErrorCode::kSuccess;
        callbacks->CallbackSetPropertyObjectIdentifier(deviceBefore, oldType, oldInstance, propertyIdentifier, newType,
                                                       newInstance, useArrayIndex, arrayIndex, 0, &ignored);
    }
    return true;
}

bool BACnetDBDevice::SetCommonPropertyValue(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                            const BACnetAbstractSyntaxType* value,
                                            BACnetStackErrorContainer* errorContainer) {
    const std::uint16_t objectType = ObjectTypeOf(objectIdentifier);
    // Stays null for a value that is not an unsigned integer; both checks below are then skipped
    // and the method returns false with no error, leaving the value to later handlers.
    const auto* number = dynamic_cast<const BACnetPrimitiveUINT*>(
        value->GetObjectByDatatype(BACnetStackDatatype::kUnsignedInteger, 0));
    // This test only refuses: a class that exists falls through to the final false with no error,
    // so a later handler can take the write. The limit is tested before the identifier is built,
    // because a BACnet object identifier has 22 bits for the instance and a larger number could
    // end up naming another object.
    if (propertyIdentifier == Property::kNotificationClass && number != nullptr &&
        (objectType == ObjectType::kEventEnrollment || objectType == ObjectType::kAlertEnrollment ||
         GetAlarmAndEventObject(objectIdentifier) != nullptr) &&
        (number->GetValue() > BACnetStackConstants::kMaxInstance ||
         !ObjectExists(MakeObjectIdentifier(ObjectType::kNotificationClass, number->GetValue())))) {
        BACNET_LOG_ERROR_IN("SetGeneratedPropertyValue", "Notification_Class=[%u] names no Notification Class object",
                            number->GetValue());
        return RecordPropertyError(errorContainer, BACnetErrorCode::kValueOutOfRange);
    }
    if (objectType == ObjectType::kDevice && InstanceOf(objectIdentifier) == deviceInstance_ &&
        propertyIdentifier == Property::kBackupFailureTimeout && number != nullptr) {
        // 65535 is stored and 65536 refused; without this test the cast would turn 65536 into 0.
        if (number->GetValue() > std::numeric_limits<std::uint16_t>::max()) {
            return RecordPropertyError(errorContainer, BACnetErrorCode::kValueOutOfRange);
        }
        backupFailureTimeout_ = static_cast<std::uint16_t>(number->GetValue());
        return true;
    }
    return false;
}

}  // namespace ZyrBACnetStack
