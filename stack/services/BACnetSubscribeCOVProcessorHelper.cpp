#include "stack/services/BACnetSubscribeCOVProcessorHelper.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/datatypes/BACnetPropertyValue.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetStackCOVSubscription.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBitSTRING.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/network/BACnetDataLink.h"
#include "stack/network/BACnetStackClock.h"
#include "stack/parameters/BACnetCOVNotificationRequest.h"
#include "stack/services/BACnetBusinessLogic.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <new>

namespace ZyrBACnetStack {

namespace {

using Property = BACnetPropertyIdentifier;
using ObjectType = BACnetObjectType;
using Owned = std::unique_ptr<BACnetAbstractSyntaxType>;

std::uint32_t Raw(std::uint16_t objectType, std::uint32_t instance) {
    return BACnetPrimitiveObjectIdentifier::MakeRawValue(objectType, instance);
}

// A read of a property into a new holder; null when it fails, with the
// read's record in `errors` (a local container when none is given).
Owned Read(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, std::uint16_t objectType,
           std::uint32_t instance, std::uint32_t propertyIdentifier, bool usesArrayIndex = false,
           std::uint32_t arrayIndex = 0, BACnetStackErrorContainer* errors = nullptr) {
    BACnetStackErrorContainer local;
    Owned value(new (std::nothrow) BACnetAbstractSyntaxType());
    if (value == nullptr ||
        !BACnetBusinessLogic::GetProperty(device, objectType, instance, propertyIdentifier, usesArrayIndex, arrayIndex,
                                          callbacks, errors != nullptr ? errors : &local, value.get(), nullptr)) {
        return nullptr;
    }
    return value;
}

// A holder with a copy of `value`; null when memory runs out.
Owned CopyOf(const BACnetObjectBase& value) {
    if (const auto* holder = dynamic_cast<const BACnetAbstractSyntaxType*>(&value)) {
        return Owned(static_cast<BACnetAbstractSyntaxType*>(holder->Clone()));
    }
    BACnetObjectBase* copy = value.Clone();
    Owned holder(copy == nullptr ? nullptr : new (std::nothrow) BACnetAbstractSyntaxType(copy));
    if (holder == nullptr) {
        delete copy;
    }
    return holder;
}

// Appends one entry; the value is taken over.
bool Append(BACnetCOVNotificationRequest* request, std::uint32_t propertyIdentifier, Owned value,
            bool usesArrayIndex = false, std::uint32_t arrayIndex = 0) {
    if (value == nullptr) {
        return false;
    }
    auto* entry = new (std::nothrow)
        BACnetPropertyValue(propertyIdentifier, value.release(), usesArrayIndex, arrayIndex, false, 0);
    if (entry == nullptr || !request->InsertPropertyValueAndTakeControl(entry)) {
        delete entry;
        return false;
    }
    return true;
}

// One entry of a notification's table: a copy of the watched value or a
// fresh read, with the line logged when the read fails.
struct Entry {
    std::uint32_t property;
    bool copy;
    const char* failure;
};

// Reads every entry first, then appends them in order: a failed read
// appends nothing.
bool AppendEntries(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, std::uint16_t objectType,
                   std::uint32_t instance, const BACnetObjectBase& value, BACnetCOVNotificationRequest* request,
                   std::initializer_list<Entry> entries, BACnetLogSite site) {
    std::array<Owned, 6> values;
    std::size_t at = 0;
    for (const Entry& entry : entries) {
        values[at] = entry.copy ? CopyOf(value) : Read(callbacks, device, objectType, instance, entry.property);
        if (values[at] == nullptr) {
            if (entry.failure != nullptr) {
                BACNET_LOG_ERROR_AT(site, "%s", entry.failure);
            }
            return false;
        }
        ++at;
    }
    at = 0;
    for (const Entry& entry : entries) {
        if (!Append(request, entry.property, std::move(values[at++]))) {
            return false;
        }
    }
    return true;
}

bool HasCurrentCommandPriority(BACnetDBDevice* device, std::uint32_t object) {
    return BACnetBusinessLogic::IsPropertyCommandable(device, object, Property::kPresentValue) &&
           device->IsPropertyEnabled(object, Property::kCurrentCommandPriority);
}

}  // namespace

std::uint32_t BACnetSubscribeCOVProcessorHelper::GetCovPropertyForObjectType(std::uint16_t objectType) {
    switch (objectType) {
        case ObjectType::kAccessPoint:
            return Property::kAccessEventTime;
        case ObjectType::kCredentialDataInput:
            return Property::kUpdateTime;
        default:
            return Property::kPresentValue;
    }
}

BACnetStackCOVSubscription* BACnetSubscribeCOVProcessorHelper::CreateOrUpdateCOVSubscription(
    BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, std::uint32_t processIdentifier,
    std::uint16_t objectType, std::uint32_t instance, bool issueConfirmedNotifications, std::uint32_t lifetime,
    std::uint32_t monitoredProperty, const BACnetNetworkParameters& subscriber, bool isPropertySubscription,
    bool usesArrayIndex, std::uint32_t arrayIndex, bool covIncrementPresent, float covIncrement,
    BACnetStackErrorContainer* errors, const BACnetDataLink* dataLink) {
    const auto refuse = [errors](std::uint16_t errorClass, std::uint16_t errorCode) -> BACnetStackCOVSubscription* {
        if (errors != nullptr) {
            errors->SetError(errorClass, errorCode);
        }
        return nullptr;
    };
    if (device == nullptr || callbacks == nullptr) {
        BACNET_LOG_ERROR("device does not exist");
        RecordAbort(errors, BACnetAbortReasonCode::kOther);
        return nullptr;
    }
    const std::uint32_t object = Raw(objectType, instance);
    if (!device->ObjectExists(object)) {
        BACNET_LOG_ERROR("object does not exist");
        return refuse(BACnetErrorClass::kObject, BACnetErrorCode::kUnknownObject);
    }
    if (isPropertySubscription && !device->IsPropertyEnabled(object, monitoredProperty)) {
        BACNET_LOG_ERROR("property does not exist, objectType[%s], objectInstance=[%u], propertyIdentifier=[%s]",
                         BACnetLogName::ObjectType(objectType).Text(), instance,
                         BACnetLogName::Property(monitoredProperty).Text());
        return refuse(BACnetErrorClass::kProperty, BACnetErrorCode::kUnknownProperty);
    }
    if (!device->IsObjectSubscribable(object)) {
        BACNET_LOG_ERROR("object does not support COV notifications");
        return refuse(BACnetErrorClass::kObject, BACnetErrorCode::kOptionalFunctionalityNotSupported);
    }
    if (!device->IsPropertySubscribable(object, monitoredProperty)) {
        BACNET_LOG_ERROR("property does not support COV notifications");
        return refuse(BACnetErrorClass::kProperty, BACnetErrorCode::kNotCovProperty);
    }
    if (covIncrementPresent && BACnetStackCOVSubscription::GetCOVIncrementDatatype(objectType, monitoredProperty,
                                                                                   usesArrayIndex, arrayIndex) == 0) {
        covIncrementPresent = false;
    }
    if (covIncrementPresent && (!std::isfinite(covIncrement) || covIncrement < 0.0F)) {
        BACNET_LOG_ERROR("COV_Increment must be finite and non-negative, got=[%f]", static_cast<double>(covIncrement));
        return refuse(BACnetErrorClass::kProperty, BACnetErrorCode::kValueOutOfRange);
    }
    std::array<std::uint8_t, BACnetStackCOVSubscription::kStatusFlagsLength> flags{};
    const bool hasStatusFlags = device->IsPropertyEnabled(object, Property::kStatusFlags);
    if (hasStatusFlags) {
        const Owned read = Read(callbacks, device, objectType, instance, Property::kStatusFlags);
        if (read == nullptr) {
            BACNET_LOG_ERROR("Failed to get the status flags");
            RecordAbort(errors, BACnetAbortReasonCode::kOther);
            return nullptr;
        }
        BACnetAbstractSyntaxType scratch;
        const auto* bits = static_cast<const BACnetPrimitiveBitSTRING*>(
            read->GetOrDecodePrimitiveByDatatype(BACnetStackDatatype::kBitString, &scratch));
        if (bits == nullptr) {
            BACNET_LOG_ERROR("status flags do not exist");
            RecordAbort(errors, BACnetAbortReasonCode::kOther);
            return nullptr;
        }
        std::array<bool, BACnetStackCOVSubscription::kStatusFlagsLength> set{};
        if (!bits->GetBits(set.data(), static_cast<std::uint32_t>(set.size())) || bits->GetLength() < set.size()) {
            BACNET_LOG_ERROR("unable to extract the status flags bit string");
            RecordAbort(errors, BACnetAbortReasonCode::kOther);
            return nullptr;
        }
        for (std::size_t i = 0; i < set.size(); ++i) {
            flags[i] = set[i] ? 1 : 0;
        }
    }
    const bool readsIndex = isPropertySubscription && usesArrayIndex;
    const Owned value =
        Read(callbacks, device, objectType, instance, monitoredProperty, readsIndex, arrayIndex, errors);
    if (value == nullptr) {
        BACNET_LOG_ERROR("failed to get the subscription value");
        return nullptr;
    }
    if (!BACnetStackClock::HasMonotonicTime(callbacks)) {
        BACNET_LOG_ERROR("GetSystemTime callback does not exist");
        RecordAbort(errors, BACnetAbortReasonCode::kOther);
        return nullptr;
    }
    const std::uint64_t now = BACnetStackClock::MonotonicSeconds(callbacks);
    const std::uint64_t expiration = lifetime != 0 ? now + lifetime : 0;
    BACnetStackActiveCOVSubscriptions& store = device->GetActiveCOVSubscriptions();
    store.SetCap(device->GetOption(BACnetStackDeviceOptions::kMaxActiveCovSubscriptions));
    BACnetStackCOVSubscription* subscription = store.AddOrUpdateSubscription(
        processIdentifier, objectType, instance, monitoredProperty, issueConfirmedNotifications, expiration,
        hasStatusFlags ? flags.data() : nullptr, value.get(), subscriber, isPropertySubscription, usesArrayIndex,
        arrayIndex, covIncrementPresent, covIncrementPresent ? covIncrement : 0.0F, errors,
        dataLink == nullptr ? BACnetStackPeerIdentity() : dataLink->GetPeerIdentity(subscriber),
        RecipientGoneOn(dataLink));
    if (subscription == nullptr) {
        return nullptr;
    }
    if (objectType == ObjectType::kAccessDoor && device->IsPropertyEnabled(object, Property::kDoorAlarmState)) {
        if (const Owned door = Read(callbacks, device, objectType, instance, Property::kDoorAlarmState)) {
            subscription->SetDoorAlarmState(door.get());
        }
    }
    if (objectType == ObjectType::kStaging && monitoredProperty == Property::kPresentValue) {
        if (device->IsPropertyEnabled(object, Property::kPresentStage)) {
            if (const Owned stage = Read(callbacks, device, objectType, instance, Property::kPresentStage)) {
                subscription->SetPresentStage(stage.get());
            }
        }
        return subscription;
    }
    if (IsValueSourceSubscription(monitoredProperty, subscription)) {
        CaptureValueSourceCOVBaseline(callbacks, device, objectType, instance, subscription);
    }
    return subscription;
}

void BACnetSubscribeCOVProcessorHelper::CancelCOVSubscription(
    BACnetDBDevice* device, std::uint32_t processIdentifier, std::uint16_t objectType, std::uint32_t instance,
    std::uint32_t monitoredProperty, bool isPropertySubscription, bool usesArrayIndex, std::uint32_t arrayIndex,
    const BACnetNetworkParameters& subscriber, const BACnetDataLink* dataLink) {
    if (device == nullptr) {
        BACNET_LOG_ERROR("device does not exist");
        return;
    }
    device->GetActiveCOVSubscriptions().CancelSubscription(
        processIdentifier, objectType, instance, monitoredProperty, isPropertySubscription, usesArrayIndex, arrayIndex,
        subscriber, dataLink == nullptr ? BACnetStackPeerIdentity() : dataLink->GetPeerIdentity(subscriber),
        RecipientGoneOn(dataLink));
}

BACnetStackActiveCOVSubscriptions::RecipientGone BACnetSubscribeCOVProcessorHelper::RecipientGoneOn(
    const BACnetDataLink* dataLink) {
    if (dataLink == nullptr) {
        return {};
    }
    return [dataLink](const BACnetNetworkParameters& record) { return !dataLink->IsReachable(record); };
}

bool BACnetSubscribeCOVProcessorHelper::IsValueSourceSubscription(std::uint32_t propertyIdentifier,
                                                                  const BACnetStackCOVSubscription* subscription) {
    return subscription != nullptr && propertyIdentifier == Property::kValueSource &&
           subscription->IsPropertySubscription() && !subscription->UsesArrayIndex();
}

void BACnetSubscribeCOVProcessorHelper::CaptureValueSourceCOVBaseline(BACnetStackCallbackTable* callbacks,
                                                                      BACnetDBDevice* device, std::uint16_t objectType,
                                                                      std::uint32_t instance,
                                                                      BACnetStackCOVSubscription* subscription) {
    if (device == nullptr || subscription == nullptr) {
        return;
    }
    if (const Owned source = Read(callbacks, device, objectType, instance, Property::kValueSource)) {
        subscription->SetValue(source.get());
    }
    const Owned monitored = Read(callbacks, device, objectType, instance, GetCovPropertyForObjectType(objectType));
    if (monitored == nullptr) {
        BACNET_LOG_ERROR(
            "#1851: failed to get the Table 13-1 monitored value for the Value_Source subscription "
            "baseline");
    }
    subscription->SetValueSourceMonitoredValue(monitored.get());
    if (!HasCurrentCommandPriority(device, Raw(objectType, instance))) {
        subscription->SetValueSourceCommandPriority(nullptr);
        return;
    }
    const Owned priority = Read(callbacks, device, objectType, instance, Property::kCurrentCommandPriority);
    if (priority == nullptr) {
        BACNET_LOG_ERROR("#1851: failed to get Current_Command_Priority for the Value_Source subscription baseline");
    }
    subscription->SetValueSourceCommandPriority(priority.get());
}

bool BACnetSubscribeCOVProcessorHelper::HasValueSourceChanged(BACnetStackCallbackTable* callbacks,
                                                              BACnetDBDevice* device, std::uint16_t objectType,
                                                              std::uint32_t instance,
                                                              BACnetStackCOVSubscription* subscription) {
    if (device == nullptr || subscription == nullptr) {
        return false;
    }
    const std::uint32_t object = Raw(objectType, instance);
    const std::uint32_t monitoredProperty = GetCovPropertyForObjectType(objectType);
    bool changed = false;
    if (const Owned monitored = Read(callbacks, device, objectType, instance, monitoredProperty)) {
        const Owned increment = device->IsPropertyEnabled(object, Property::kCovIncrement)
                                    ? Read(callbacks, device, objectType, instance, Property::kCovIncrement)
                                    : nullptr;
        changed = subscription->HasValueSourceMonitoredValueChanged(objectType, monitoredProperty, monitored.get(),
                                                                    increment.get());
    }
    if (HasCurrentCommandPriority(device, object)) {
        if (const Owned priority = Read(callbacks, device, objectType, instance, Property::kCurrentCommandPriority)) {
            changed = subscription->HasValueSourceCommandPriorityChanged(priority.get()) || changed;
        }
    }
    return changed;
}

Owned BACnetSubscribeCOVProcessorHelper::GetValueForNotification(BACnetStackCallbackTable* callbacks,
                                                                 BACnetDBDevice* device, std::uint16_t objectType,
                                                                 std::uint32_t instance,
                                                                 std::uint32_t propertyIdentifier) {
    Owned value = Read(callbacks, device, objectType, instance, propertyIdentifier);
    if (value == nullptr) {
        BACNET_LOG_ERROR("#1851: failed to get property=[%s] for the Value_Source COV notification",
                         BACnetLogName::Property(propertyIdentifier).Text());
    }
    return value;
}

bool BACnetSubscribeCOVProcessorHelper::InsertCOVNotificationValuesForObjectType(
    BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, std::uint16_t objectType, std::uint32_t instance,
    const BACnetObjectBase* value, BACnetCOVNotificationRequest* request) {
    if (value == nullptr) {
        BACNET_LOG_ERROR("subscription value does not exist");
        return false;
    }
    const std::uint32_t object = Raw(objectType, instance);
    const auto entries = [&](std::initializer_list<Entry> list) {
        return AppendEntries(callbacks, device, objectType, instance, *value, request, list, BACNET_LOG_SITE);
    };
    switch (objectType) {
        case ObjectType::kLoop:
            return entries(
                {{Property::kPresentValue, true, nullptr},
                 {Property::kSetpoint, false, "failed to get the setpoint"},
                 {Property::kControlledVariableValue, false, "failed to get the controlled variable value"}});
        case ObjectType::kPulseConverter:
            return entries({{Property::kPresentValue, true, nullptr},
                            {Property::kUpdateTime, false, "failed to get the update time"}});
        case ObjectType::kLoadControl:
            return entries({{Property::kPresentValue, true, nullptr},
                            {Property::kRequestedShedLevel, false, "failed to get the requested shed level"},
                            {Property::kStartTime, false, "failed to get the start time"},
                            {Property::kShedDuration, false, "failed to get the shed duration"},
                            {Property::kDutyWindow, false, "failed to get the duty window"}});
        case ObjectType::kAccessDoor:
            if (device->IsPropertyEnabled(object, Property::kDoorAlarmState)) {
                return entries({{Property::kPresentValue, true, nullptr},
                                {Property::kDoorAlarmState, false, "failed to get the door alarm state"}});
            }
            return entries({{Property::kPresentValue, true, nullptr}});
        case ObjectType::kAccessPoint:
            if (!entries({{Property::kAccessEvent, false, "failed to get the access event"},
                          {Property::kAccessEventTag, false, "failed to get the access event tag"},
                          {Property::kAccessEventTime, true, nullptr},
                          {Property::kAccessEventCredential, false, "failed to get the access event credential"}})) {
                return false;
            }
            if (device->IsPropertyEnabled(object, Property::kAccessEventAuthenticationFactor)) {
                return entries({{Property::kAccessEventAuthenticationFactor, false,
                                 "failed to get the access event authentication factor"}});
            }
            return true;
        case ObjectType::kCredentialDataInput:
            return entries({{Property::kPresentValue, false, "failed to get the present value"},
                            {Property::kUpdateTime, true, nullptr}});
        case ObjectType::kStaging:
            return entries({{Property::kPresentValue, true, nullptr},
                            {Property::kPresentStage, false, "failed to get the present stage"}});
        default: {
            // The copy is the value of the property the type is watched
            // by: Total_Record_Count of a log, Timer_State of a timer.
            const std::int32_t monitored = GetMonitoredPropertyForObjectType(objectType);
            return entries(
                {{monitored >= 0 ? static_cast<std::uint32_t>(monitored) : Property::kPresentValue, true, nullptr}});
        }
    }
}

bool BACnetSubscribeCOVProcessorHelper::InsertValueSourceNotificationValues(BACnetStackCallbackTable* callbacks,
                                                                            BACnetDBDevice* device,
                                                                            std::uint16_t objectType,
                                                                            std::uint32_t instance,
                                                                            BACnetCOVNotificationRequest* request) {
    if (!Append(request, Property::kValueSource,
                GetValueForNotification(callbacks, device, objectType, instance, Property::kValueSource))) {
        return false;
    }
    const std::uint32_t object = Raw(objectType, instance);
    if (!BACnetBusinessLogic::IsPropertyCommandable(device, object, Property::kPresentValue)) {
        return true;
    }
    for (const std::uint32_t property : {Property::kLastCommandTime, Property::kCurrentCommandPriority}) {
        if (device->IsPropertyEnabled(object, property) &&
            !Append(request, property, GetValueForNotification(callbacks, device, objectType, instance, property))) {
            return false;
        }
    }
    return true;
}

bool BACnetSubscribeCOVProcessorHelper::PrepareCOVNotificationPropertyValues(
    BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, const BACnetStackCOVSubscription* subscription,
    std::uint16_t objectType, std::uint32_t instance, std::uint32_t monitoredProperty,
    BACnetCOVNotificationRequest* request) {
    const char* missing = callbacks == nullptr      ? "callbackInterface does not exist"
                          : device == nullptr       ? "device does not exist"
                          : subscription == nullptr ? "subscription does not exist"
                          : request == nullptr      ? "covNotification request does not exist"
                                                    : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return false;
    }
    const bool valueSource = IsValueSourceSubscription(monitoredProperty, subscription);
    if (valueSource) {
        const Owned monitored =
            GetValueForNotification(callbacks, device, objectType, instance, GetCovPropertyForObjectType(objectType));
        if (monitored == nullptr || !InsertCOVNotificationValuesForObjectType(callbacks, device, objectType, instance,
                                                                              monitored.get(), request)) {
            return false;
        }
    } else if (subscription->IsPropertySubscription()) {
        Owned value = Read(callbacks, device, objectType, instance, monitoredProperty, subscription->UsesArrayIndex(),
                           subscription->GetPropertyArrayIndex());
        if (value == nullptr) {
            BACNET_LOG_ERROR("failed to get the value");
            return false;
        }
        if (!Append(request, monitoredProperty, std::move(value), subscription->UsesArrayIndex(),
                    subscription->GetPropertyArrayIndex())) {
            return false;
        }
    } else if (!InsertCOVNotificationValuesForObjectType(callbacks, device, objectType, instance,
                                                         subscription->GetValue(), request)) {
        return false;
    }
    if (device->IsPropertyEnabled(Raw(objectType, instance), Property::kStatusFlags)) {
        const std::uint8_t* stored = subscription->GetStatusFlags();
        std::array<bool, BACnetStackCOVSubscription::kStatusFlagsLength> bits{};
        for (std::size_t i = 0; stored != nullptr && i < bits.size(); ++i) {
            bits[i] = stored[i] != 0;
        }
        auto* flags = new (std::nothrow) BACnetPrimitiveBitSTRING(bits.data(), static_cast<std::uint32_t>(bits.size()));
        Owned holder(flags == nullptr ? nullptr : new (std::nothrow) BACnetAbstractSyntaxType(flags));
        if (holder == nullptr) {
            delete flags;
            BACNET_LOG_ERROR("Failed to create status flags for COV Notification, out of memory");
            return false;
        }
        if (!Append(request, Property::kStatusFlags, std::move(holder))) {
            return false;
        }
    }
    if (valueSource) {
        return InsertValueSourceNotificationValues(callbacks, device, objectType, instance, request);
    }
    return true;
}

}  // namespace ZyrBACnetStack
