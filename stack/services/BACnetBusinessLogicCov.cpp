#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDeviceStackInterface.h"
#include "stack/db/BACnetStackActiveCOVSubscriptions.h"
#include "stack/db/BACnetStackCOVSubscription.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBitSTRING.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/network/BACnetStackClock.h"
#include "stack/services/BACnetBusinessLogic.h"
#include "stack/services/BACnetStackMessageGenerator.h"
#include "stack/services/BACnetSubscribeCOVProcessorHelper.h"

#include <array>
#include <map>

namespace ZyrBACnetStack {

namespace {

using Property = BACnetPropertyIdentifier;
using ObjectType = BACnetObjectType;
using Store = BACnetStackActiveCOVSubscriptions;

std::uint16_t TypeOf(std::uint32_t objectIdentifier) {
    return static_cast<std::uint16_t>(objectIdentifier >> 22U);
}

std::uint32_t InstanceOf(std::uint32_t objectIdentifier) {
    return objectIdentifier & 0x3FFFFFU;
}

// A read into `value`; false when it fails (nothing recorded outside).
bool ReadInto(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, std::uint32_t objectIdentifier,
              std::uint32_t propertyIdentifier, bool usesArrayIndex, std::uint32_t arrayIndex,
              BACnetAbstractSyntaxType& value) {
    BACnetStackErrorContainer ignored;
    return BACnetBusinessLogic::GetProperty(device, TypeOf(objectIdentifier), InstanceOf(objectIdentifier),
                                            propertyIdentifier, usesArrayIndex, arrayIndex, callbacks, &ignored, &value,
                                            nullptr);
}

// The four Status_Flags of the object as octets 0 or 1.
bool ReadStatusFlags(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, std::uint32_t objectIdentifier,
                     std::array<std::uint8_t, BACnetStackCOVSubscription::kStatusFlagsLength>& flags,
                     BACnetLogSite site) {
    BACnetAbstractSyntaxType value;
    if (!ReadInto(callbacks, device, objectIdentifier, Property::kStatusFlags, false, 0, value)) {
        BACNET_LOG_ERROR_AT(site, "Unable to get the status flags");
        return false;
    }
    BACnetAbstractSyntaxType scratch;
    const auto* bits = static_cast<const BACnetPrimitiveBitSTRING*>(
        value.GetOrDecodePrimitiveByDatatype(BACnetStackDatatype::kBitString, &scratch));
    std::array<bool, BACnetStackCOVSubscription::kStatusFlagsLength> set{};
    if (bits == nullptr || !bits->GetBits(set.data(), static_cast<std::uint32_t>(set.size()))) {
        BACNET_LOG_ERROR_AT(site, "Unable to get the status flags");
        return false;
    }
    for (std::size_t i = 0; i < set.size(); ++i) {
        flags[i] = set[i] ? 1 : 0;
    }
    return true;
}

// Runs the checks of every subscription of the bucket; false on an error.
bool CheckBucket(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, BACnetDataLinkLayer* layer,
                 std::uint64_t now, const Store::Key& key, Store::Bucket& bucket, const std::uint8_t* statusFlags) {
    Store& store = device->GetActiveCOVSubscriptions();
    for (auto entry = bucket.begin(); entry != bucket.end();) {
        const auto current = entry++;
        switch (BACnetBusinessLogic::CheckForChangeOfValue(callbacks, device, layer, now, key.object, key.property,
                                                           statusFlags, current->first, current->second.get())) {
            case BACnetBusinessLogic::CovCheck::kRemove:
                store.RemoveSubscription(key, current);
                break;
            case BACnetBusinessLogic::CovCheck::kError:
                return false;
            case BACnetBusinessLogic::CovCheck::kKeep:
                break;
        }
    }
    return true;
}

}  // namespace

bool BACnetBusinessLogic::MovesStatusFlags(std::uint16_t objectType, std::uint32_t propertyIdentifier) {
    return propertyIdentifier == Property::kOutOfService || propertyIdentifier == Property::kReliability ||
           propertyIdentifier == Property::kEventState ||
           (objectType == ObjectType::kAccessDoor && propertyIdentifier == Property::kDoorAlarmState) ||
           (objectType == ObjectType::kStaging && propertyIdentifier == Property::kPresentStage);
}

void BACnetBusinessLogic::UpdateCOVSubscriptions(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                                 BACnetDataLinkLayer* layer, std::uint32_t objectIdentifier,
                                                 std::uint32_t propertyIdentifier) {
    const char* missing = callbacks == nullptr                             ? "Callbacks does not exist"
                          : !BACnetStackClock::HasMonotonicTime(callbacks) ? "CallbackGetSystemTime does not exist"
                          : device == nullptr                              ? "Device does not exist"
                          : layer == nullptr                               ? "DataLinkLayer does not exist"
                                                                           : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return;
    }
    Store& store = device->GetActiveCOVSubscriptions();
    // The common case: nothing watches the object. One look-up, no line.
    if (!store.HasSubscriptionsOfObject(objectIdentifier)) {
        return;
    }
    const std::uint16_t objectType = TypeOf(objectIdentifier);
    std::array<std::uint8_t, BACnetStackCOVSubscription::kStatusFlagsLength> flags{};
    const bool hasStatusFlags = device->IsPropertyEnabled(objectIdentifier, Property::kStatusFlags);
    if (hasStatusFlags && !ReadStatusFlags(callbacks, device, objectIdentifier, flags, BACNET_LOG_SITE)) {
        return;
    }
    const std::uint8_t* statusFlags = hasStatusFlags ? flags.data() : nullptr;
    const std::uint64_t now = BACnetStackClock::MonotonicSeconds(callbacks);
    const Store::Key key{objectIdentifier, propertyIdentifier};
    if (Store::Bucket* bucket = store.GetSubscriptions(objectType, InstanceOf(objectIdentifier), propertyIdentifier);
        bucket != nullptr && !CheckBucket(callbacks, device, layer, now, key, *bucket, statusFlags)) {
        BACNET_LOG_ERROR("Error occurred when checking for change of value");
        return;
    }
    if (hasStatusFlags && MovesStatusFlags(objectType, propertyIdentifier)) {
        std::map<Store::Key, Store::Bucket*> others;
        store.GetSubscriptionsOfOtherProperties(objectType, InstanceOf(objectIdentifier), propertyIdentifier, &others);
        for (const auto& [otherKey, bucket] : others) {
            if (!CheckBucket(callbacks, device, layer, now, otherKey, *bucket, statusFlags)) {
                BACNET_LOG_ERROR("Error occurred when checking for change of value");
                return;
            }
        }
        return;
    }
    if (propertyIdentifier != Property::kValueSource) {
        const Store::Key sourceKey{objectIdentifier, Property::kValueSource};
        if (Store::Bucket* bucket =
                store.GetSubscriptions(objectType, InstanceOf(objectIdentifier), Property::kValueSource);
            bucket != nullptr && !CheckBucket(callbacks, device, layer, now, sourceKey, *bucket, statusFlags)) {
            BACNET_LOG_ERROR("Error occurred when checking the Value_Source subscriptions for change of value");
        }
    }
}

void BACnetBusinessLogic::ReportWrittenValue(BACnetDBDevice* device, std::uint32_t objectIdentifier,
                                             std::uint32_t propertyIdentifier) {
    if (device != nullptr && device->GetStackInterface() != nullptr) {
        device->GetStackInterface()->UpdateValue(device->GetDeviceInstance(), objectIdentifier, propertyIdentifier);
    }
}

BACnetBusinessLogic::CovCheck BACnetBusinessLogic::CheckForChangeOfValue(
    BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, BACnetDataLinkLayer* layer, std::uint64_t now,
    std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier, const std::uint8_t* statusFlags,
    std::uint32_t processIdentifier, BACnetStackCOVSubscription* subscription) {
    if (subscription == nullptr) {
        return CovCheck::kRemove;
    }
    if (subscription->IsExpired(now)) {
        return CovCheck::kRemove;
    }
    const std::uint16_t objectType = TypeOf(objectIdentifier);
    const std::uint32_t instance = InstanceOf(objectIdentifier);
    const bool valueSource =
        BACnetSubscribeCOVProcessorHelper::IsValueSourceSubscription(propertyIdentifier, subscription);
    BACnetAbstractSyntaxType value;
    if (!ReadInto(callbacks, device, objectIdentifier, propertyIdentifier, subscription->UsesArrayIndex(),
                  subscription->GetPropertyArrayIndex(), value)) {
        BACNET_LOG_ERROR("Unable to get the value for checking COV");
        return CovCheck::kError;
    }
    BACnetPrimitiveREAL ownIncrement;
    BACnetAbstractSyntaxType objectIncrement;
    const BACnetObjectBase* increment = nullptr;
    if (subscription->IsCOVIncrementPresent()) {
        ownIncrement.SetValue(subscription->GetCOVIncrement());
        increment = &ownIncrement;
    } else if (propertyIdentifier == Property::kPresentValue &&
               device->IsPropertyEnabled(objectIdentifier, Property::kCovIncrement) &&
               ReadInto(callbacks, device, objectIdentifier, Property::kCovIncrement, false, 0, objectIncrement)) {
        increment = &objectIncrement;
    }
    bool changed = false;
    if (valueSource) {
        // Triggered by Value_Source itself, the object's monitored value and
        // its command priority; the baselines are taken again after a change.
        changed = subscription->HasValueChanged(objectType, propertyIdentifier, statusFlags,
                                                BACnetStackCOVSubscription::kStatusFlagsLength, &value, nullptr);
        changed = BACnetSubscribeCOVProcessorHelper::HasValueSourceChanged(callbacks, device, objectType, instance,
                                                                           subscription) ||
                  changed;
        if (changed) {
            BACnetSubscribeCOVProcessorHelper::CaptureValueSourceCOVBaseline(callbacks, device, objectType, instance,
                                                                             subscription);
        }
    } else {
        changed = subscription->HasValueChanged(objectType, propertyIdentifier, statusFlags,
                                                BACnetStackCOVSubscription::kStatusFlagsLength, &value, increment);
        if (objectType == ObjectType::kAccessDoor &&
            device->IsPropertyEnabled(objectIdentifier, Property::kDoorAlarmState)) {
            BACnetAbstractSyntaxType door;
            if (ReadInto(callbacks, device, objectIdentifier, Property::kDoorAlarmState, false, 0, door)) {
                changed = subscription->HasAccessDoorValueChanged(&door) || changed;
            }
        }
        if (objectType == ObjectType::kStaging && propertyIdentifier == Property::kPresentValue &&
            device->IsPropertyEnabled(objectIdentifier, Property::kPresentStage)) {
            BACnetAbstractSyntaxType stage;
            if (ReadInto(callbacks, device, objectIdentifier, Property::kPresentStage, false, 0, stage)) {
                changed = subscription->HasStagingPresentStageChanged(&stage) || changed;
            }
        }
    }
    if (changed) {
        // The notification carries what the object holds now, also when only
        // its Status_Flags, door alarm state or stage moved, and that is the
        // value last reported, from which the next change is measured (a
        // plain subscription's notification values come from it; a
        // Value_Source subscription has taken its baselines anew).
        if (!valueSource) {
            subscription->SetValue(&value);
        }
        BACnetStackMessageGenerator::SendCOVNotification(callbacks, device, layer, processIdentifier,
                                                         device->GetDeviceInstance(), objectType, instance,
                                                         propertyIdentifier, subscription);
    }
    return CovCheck::kKeep;
}

}  // namespace ZyrBACnetStack
