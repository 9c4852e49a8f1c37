// The list reads of ReadRange: a log's Log_Buffer from the log itself,
// every other list through the device's property read.

#include "stack/objects/BACnetListReadRange.h"

#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDBPropertyAccess.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/objects/BACnetStackEventLog.h"
#include "stack/objects/BACnetTrendLogObjects.h"
#include "stack/parameters/BACnetReadRangeACK.h"
#include "stack/parameters/BACnetReadRangeRequest.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace ZyrBACnetStack {

namespace {

using Request = BACnetReadRangeRequest;

// The log object types whose Log_Buffer only the log itself answers, with
// the text logged when the device runs no such log.
const char* MissingLogText(std::uint16_t objectType) {
    switch (objectType) {
        case BACnetObjectType::kTrendLog:
            return "trend log does not exist";
        case BACnetObjectType::kTrendLogMultiple:
            return "trend log multiple does not exist";
        case BACnetObjectType::kEventLog:
            return "event log does not exist";
        default:
            return nullptr;
    }
}

}  // namespace

bool BACnetListReadRange::GetListElementsForReadRange(BACnetDBDevice& device, BACnetStackCallbackTable* callbacks,
                                                      std::uint16_t objectType, std::uint32_t instance,
                                                      std::uint32_t propertyIdentifier, bool useArrayIndex,
                                                      std::uint32_t arrayIndex, std::uint8_t rangeType,
                                                      std::uint32_t reference, const BACnetDateTime* referenceTime,
                                                      std::int16_t count, BACnetStackErrorContainer* errorContainer,
                                                      BACnetReadRangeACK* ack) {
    if (ack == nullptr) {
        BACNET_LOG_ERROR("read range ack to fill out does not exist");
        return false;
    }
    if (rangeType == Request::kByTime && referenceTime == nullptr) {
        BACNET_LOG_ERROR("range type is by time, but reference time does not exist");
        return false;
    }
    if (!device.ObjectAndPropertyExists(objectType, instance, propertyIdentifier, useArrayIndex, arrayIndex, true,
                                        nullptr)) {
        BACNET_LOG_ERROR("object or property are invalid");
        return false;
    }
    if (propertyIdentifier == BACnetPropertyIdentifier::kLogBuffer &&
        (objectType == BACnetObjectType::kTrendLog || objectType == BACnetObjectType::kTrendLogMultiple)) {
        return BACnetTrendLogObjects::GetListElementsForReadRange(device, objectType, instance, rangeType, reference,
                                                                  referenceTime, count, errorContainer, ack);
    }
    if (propertyIdentifier == BACnetPropertyIdentifier::kLogBuffer) {
        if (objectType == BACnetObjectType::kEventLog) {
            if (const auto* log = dynamic_cast<const BACnetStackEventLog*>(device.GetObjectState(
                    BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kEventLog, instance)))) {
                return log->HandleReadRangeRequest(rangeType, reference, referenceTime, count, errorContainer, ack);
            }
        }
        if (const char* missing = MissingLogText(objectType)) {
            // A log's buffer is read only from the log's own state.
            BACNET_LOG_ERROR("%s", missing);
            return false;
        }
    }
    return GetGenericListElementsForReadRange(
        device, callbacks, BACnetDBDevice::MakeObjectIdentifier(objectType, instance), propertyIdentifier,
        useArrayIndex, arrayIndex, rangeType, reference, count, errorContainer, ack);
}

bool BACnetListReadRange::GetGenericListElementsForReadRange(
    BACnetDBDevice& device, BACnetStackCallbackTable* callbacks, std::uint32_t objectIdentifier,
    std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex, std::uint8_t rangeType,
    std::uint32_t reference, std::int16_t count, BACnetStackErrorContainer* errorContainer, BACnetReadRangeACK* ack) {
    if (errorContainer == nullptr || ack == nullptr) {
        BACNET_LOG_ERROR("error or read range ack storage does not exist");
        return false;
    }
    if (rangeType == Request::kBySequenceNumber) {
        errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kListItemNotNumbered);
        return false;
    }
    if (rangeType == Request::kByTime) {
        errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kListItemNotTimestamped);
        return false;
    }
    if (rangeType != Request::kNoRange && rangeType != Request::kByPosition) {
        BACNET_LOG_ERROR("unknown ReadRange range type=[%u]", static_cast<unsigned>(rangeType));
        errorContainer->SetAbort(BACnetAbortReasonCode::kOther);
        return false;
    }
    const std::uint16_t objectType = BACnetDBDevice::ObjectTypeOf(objectIdentifier);
    const std::uint32_t instance = BACnetDBDevice::InstanceOf(objectIdentifier);
    BACnetAbstractSyntaxType list;
    // The device's own subscriptions are listed item by item from its store;
    // a read of the whole property has them encoded only.
    const bool ownSubscriptions = objectType == BACnetObjectType::kDevice && instance == device.GetDeviceInstance() &&
                                  propertyIdentifier == BACnetPropertyIdentifier::kActiveCovSubscriptions;
    const bool read =
        ownSubscriptions
            ? device.BuildActiveCovSubscriptions(callbacks, errorContainer, &list,
                                                 BACnetStackActiveCOVSubscriptions::ListForm::kObjects)
            : device.PropertyAccess().GetProperty(&device, objectType, instance, propertyIdentifier, useArrayIndex,
                                                  arrayIndex, callbacks, errorContainer, &list, nullptr);
    if (!read) {
        BACNET_LOG_ERROR(
            "failed to read the list for ReadRange: objectType=[%s], objectInstance=[%u], propertyIdentifier=[%s]",
            BACnetLogName::ObjectType(objectType).Text(), static_cast<unsigned>(instance),
            BACnetLogName::Property(propertyIdentifier).Text());
        if (!errorContainer->IsSet()) {
            errorContainer->SetAbort(BACnetAbortReasonCode::kOther);
        }
        return false;
    }
    const std::uint32_t total = static_cast<std::uint32_t>(list.GetNumberOfObjects());
    std::uint32_t first = 0;
    std::uint32_t inRange = total;
    if (rangeType == Request::kByPosition) {
        if (reference == 0 || reference > total || count == 0) {
            return ack->SetEmptyResponse();
        }
        const std::uint32_t wanted = static_cast<std::uint32_t>(std::abs(static_cast<int>(count)));
        if (count > 0) {
            first = reference - 1;
            inRange = std::min(wanted, total - first);
        } else {
            inRange = std::min(wanted, reference);
        }
    }
    const std::uint32_t taken = std::min(inRange, kMaxGenericReadRangeItems);
    if (count < 0) {
        first = reference - taken;
    }
    for (std::uint32_t index = first; index < first + taken; ++index) {
        const BACnetObjectBase* item = list.GetObjectAtOffset(index);
        std::unique_ptr<BACnetObjectBase> copy(item != nullptr ? item->Clone() : nullptr);
        if (copy == nullptr || !ack->InsertItemDataAndTakeControl(copy.get(), false, 0)) {
            BACNET_LOG_ERROR("failed to copy list item %u into the ReadRange ACK", static_cast<unsigned>(index));
            errorContainer->SetAbort(BACnetAbortReasonCode::kOutOfResources);
            return false;
        }
        copy.release();
    }
    const bool firstItem = taken > 0 && first == 0;
    const bool lastItem = taken > 0 && first + taken == total;
    if (!ack->SetResultFlags(firstItem, lastItem, taken < inRange) || !ack->SetItemCount(taken)) {
        BACNET_LOG_ERROR("failed to set the ReadRange result flags or item count");
        errorContainer->SetAbort(BACnetAbortReasonCode::kOther);
        return false;
    }
    return true;
}

}  // namespace ZyrBACnetStack
