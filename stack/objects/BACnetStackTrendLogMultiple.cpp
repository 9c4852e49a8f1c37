/*
 * Keeps the list of properties a log monitors and stores samples and status changes as records
 * that carry their data as one `BACnetLogData`. Reads and writes of the list are handled here, and
 * other properties go on to the base class. Both kinds of record end in `Place`, but samples first
 * pass through `InsertUnderStopWhenFull`, which may call back to `InsertStatusRecord` when the
 * buffer is about to fill.
 */
#include "stack/objects/BACnetStackTrendLogMultiple.h"

#include "stack/datatypes/BACnetLogData.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetPropertyIdentifier.h"

#include <ctime>
#include <memory>
#include <new>

namespace ZyrBACnetStack {

namespace {

using Property = BACnetPropertyIdentifier;

}  // namespace

BACnetStackTrendLogMultiple::BACnetStackTrendLogMultiple(const Settings& settings) : BACnetStackTrendLogOf(settings) {}

bool BACnetStackTrendLogMultiple::GetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex,
                                              std::uint32_t arrayIndex, BACnetStackErrorContainer* errorContainer,
                                              BACnetAbstractSyntaxType* value) const {
    // Null arguments also go to the base class, which logs and refuses them, so the code below can
    // use both pointers unchecked.
    if (errorContainer == nullptr || value == nullptr || propertyIdentifier != Property::kLogDeviceObjectProperty) {
        return BACnetStackTrendLogOf::GetProperty(propertyIdentifier, useArrayIndex, arrayIndex, errorContainer, value);
    }
    const auto append = [&](BACnetObjectBase* item) {
        // The item belongs to `value` only after a successful insertion; until then it has to be
        // deleted here.
        if (item == nullptr || !value->InsertObjectAndTakeOwnership(item)) {
            delete item;
            errorContainer->SetAbort(BACnetAbortReasonCode::kOutOfResources);
            return false;
        }
        return true;
    };
    if (useArrayIndex) {
        if (arrayIndex == 0) {
            return append(new (std::nothrow) BACnetPrimitiveUINT(static_cast<std::uint32_t>(references_.size())));
        }
        // Array indexes start at 1, and index 0 was answered above with the size. With three
        // references, index 3 reads `references_[2]` and index 4 is refused.
        if (arrayIndex > references_.size()) {
            errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidArrayIndex);
            return false;
        }
        return append(new (std::nothrow) BACnetDeviceObjectPropertyReference(references_[arrayIndex - 1]));
    }
    for (const BACnetDeviceObjectPropertyReference& reference : references_) {
        if (!append(new (std::nothrow) BACnetDeviceObjectPropertyReference(reference))) {
            return false;
        }
    }
    // An empty array is still an answer.
    value->SetValid(true);
    return true;
}

bool BACnetStackTrendLogMultiple::SetProperty(std::uint32_t propertyIdentifier, const BACnetAbstractSyntaxType* value,
                                              std::uint64_t currentTime, std::int32_t utcOffset,
                                              BACnetStackErrorContainer* errorContainer) {
    if (value == nullptr || propertyIdentifier != Property::kLogDeviceObjectProperty) {
        return BACnetStackTrendLogOf::SetProperty(propertyIdentifier, value, currentTime, utcOffset, errorContainer);
    }
    // The new list is built aside and moved in only when every element has passed, so one bad
    // element leaves the current references unchanged. A write replaces the whole list, and one
    // with no elements empties it.
    std::vector<BACnetDeviceObjectPropertyReference> written;
    written.reserve(value->GetNumberOfObjects());
    for (std::size_t i = 0; i < value->GetNumberOfObjects(); ++i) {
        const auto* reference = dynamic_cast<const BACnetDeviceObjectPropertyReference*>(value->GetObjectAtOffset(i));
        if (reference == nullptr || !reference->IsValid()) {
            BACNET_LOG_ERROR("not a valid value for logDeviceObjectProperty");
            if (errorContainer != nullptr) {
                errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidDataType);
            }
            return false;
        }
        written.push_back(*reference);
    }
    references_ = std::move(written);
    return true;
}

// The monitored object's status flags are not used; the record holds just the three log-status
// bits as they stand at the moment of the call.
bool BACnetStackTrendLogMultiple::InsertStatusRecord(std::uint64_t time, std::int32_t utcOffset,
                                                     const BACnetPrimitiveBitSTRING* /*statusFlags*/) {
    bool bits[kLogStatusBitCount];
    GetLogStatusBits(bits);
    auto* data = new (std::nothrow) BACnetLogData(bits, kLogStatusBitCount);
    if (data == nullptr) {
        return false;
    }
    BACnetLogMultipleRecord record(static_cast<std::time_t>(time), data, utcOffset);
    return Place(record);
}

bool BACnetStackTrendLogMultiple::InsertLogRecordAndTakeControl(std::uint64_t time, BACnetLogData* logData,
                                                                std::int32_t utcOffset) {
    // Takes ownership before anything can fail, so the caller must not use or delete `logData`
    // afterwards, whatever the result.
    std::unique_ptr<BACnetLogData> data(logData);
    if (data == nullptr) {
        BACNET_LOG_ERROR("log data does not exist");
        return false;
    }
    // The callback is not run when the buffer is full or has only the slot for the closing status
    // record left. The data is released inside it for that reason: if it never runs, `data` still
    // owns the object and frees it on return.
    return InsertUnderStopWhenFull(time, utcOffset, nullptr, "failed to insert log record", [&] {
        BACnetLogMultipleRecord record(static_cast<std::time_t>(time), data.release(), utcOffset);
        return Place(record);
    });
}

}  // namespace ZyrBACnetStack
