/*
 * Carries the answer to a read of several properties as a thin shell around one list of results.
 * Decoding and encoding are handed to the list service base, with this class adding its log site
 * and texts. The insert methods put an entry into the list first and mark the ACK valid once that
 * has worked, so a refused entry leaves the validity as it was.
 */
#include "stack/parameters/BACnetReadPropertyMultipleACK.h"

#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/DebugMessage.h"

#include <memory>
#include <new>

namespace ZyrBACnetStack {

namespace {

// One table serves both directions, so that decoding and encoding hand the shared base the same
// settings.
constexpr BACnetReadPropertyMultipleACK::Texts kTexts = {
    "Failed to decode listOfReadAccessResults",
    "Invalid BACnetReadPropertyMultipleACK object",
    "Failed to encode listOfReadAccessResults",
    true,
};

}  // namespace

BACnetReadPropertyMultipleACK::BACnetReadPropertyMultipleACK() {
    BACnetReadPropertyMultipleACK::Reset();
}

std::uint16_t BACnetReadPropertyMultipleACK::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                    BACnetStackErrorContainer* errorContainer) {
    return DecodeList(buffer, length, errorContainer, BACNET_LOG_SITE, kTexts);
}

std::uint16_t BACnetReadPropertyMultipleACK::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                    BACnetStackErrorContainer* errorContainer) const {
    return EncodeList(buffer, capacity, errorContainer, BACNET_LOG_SITE, kTexts);
}

BACnetObjectBase* BACnetReadPropertyMultipleACK::Clone() const {
    std::unique_ptr<BACnetReadPropertyMultipleACK> copy(new (std::nothrow) BACnetReadPropertyMultipleACK());
    if (copy == nullptr) {
        return nullptr;
    }
    for (std::size_t i = 0; i < GetNumberOfReadAccessResults(); ++i) {
        // A clone that fails gives null, the cast keeps it null, and the insert below refuses
        // null, so one check covers both failures.
        auto* result = static_cast<BACnetReadAccessResult*>(GetReadAccessResult(i)->Clone());
        if (!copy->InsertReadAccessResultAndTakeControl(result)) {
            return nullptr;
        }
    }
    // Must come last: each insert above has marked the copy valid, which would be wrong for a
    // source that holds entries but is not valid. It also carries over the flag of an empty ACK,
    // for which the loop does nothing.
    copy->SetValid(IsValid());
    return copy.release();
}

bool BACnetReadPropertyMultipleACK::InsertReadAccessResult(std::uint16_t objectType, std::uint32_t objectInstance,
                                                           std::uint32_t propertyIdentifier, const BACnetError& error,
                                                           bool useArrayIndex, std::uint32_t arrayIndex) {
    // The overload is chosen by the fourth argument: a `BACnetError` reference records a failed
    // read, a value pointer a successful one.
    if (!list_.Insert(objectType, objectInstance, propertyIdentifier, error, useArrayIndex, arrayIndex)) {
        BACNET_LOG_ERROR("Failed to insert read access result with error into list");
        return false;
    }
    SetValid(true);
    return true;
}

bool BACnetReadPropertyMultipleACK::InsertReadAccessResult(std::uint16_t objectType, std::uint32_t objectInstance,
                                                           std::uint32_t propertyIdentifier,
                                                           BACnetAbstractSyntaxType* value, bool useArrayIndex,
                                                           std::uint32_t arrayIndex) {
    if (!list_.Insert(objectType, objectInstance, propertyIdentifier, value, useArrayIndex, arrayIndex)) {
        BACNET_LOG_ERROR("Failed to insert read access result with value into list");
        return false;
    }
    SetValid(true);
    return true;
}

bool BACnetReadPropertyMultipleACK::InsertReadAccessResultAndTakeControl(BACnetReadAccessResult* result) {
    // Logs nothing here, unlike the two inserts above.
    if (!list_.InsertAndTakeControl(result)) {
        return false;
    }
    SetValid(true);
    return true;
}

}  // namespace ZyrBACnetStack
