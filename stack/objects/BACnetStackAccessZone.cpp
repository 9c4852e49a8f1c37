/*
 * Keeps the occupancy figures of an Access Zone object and answers reads of its properties.
 * SetAdjustValue turns a written adjustment into a new count, and GetOccupancyState derives the
 * state from that count and the limits each time it is asked, so no stored state can fall behind.
 * GetProperty wraps scalars in new value objects and sends the reference lists through the shared
 * array reader.
 */
#include "stack/objects/BACnetStackAccessZone.h"

#include "stack/api/BACnetStackConstants.h"
#include "stack/db/BACnetPropertyAnswer.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveINT.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetAccessControlEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/objects/BACnetStackArrayPropertyReader.h"

#include <limits>
#include <new>
#include <span>

namespace ZyrBACnetStack {

namespace {

using Property = BACnetPropertyIdentifier;
using OccupancyState = BACnetAccessZoneOccupancyState;

}  // namespace

// passbackMode_ has no initializer in the class, so it has to be set here; the other scalars get
// their starting values in the header.
BACnetStackAccessZone::BACnetStackAccessZone()
    : lastCredentialAdded_(false, 0, BACnetObjectType::kAccessCredential, BACnetStackConstants::kNoInstance),
      lastCredentialAddedTime_(BACnetDateTime::Unspecified()),
      lastCredentialRemoved_(false, 0, BACnetObjectType::kAccessCredential, BACnetStackConstants::kNoInstance),
      lastCredentialRemovedTime_(BACnetDateTime::Unspecified()),
      passbackMode_(BACnetAccessPassbackMode::kPassbackOff) {}

bool BACnetStackAccessZone::GetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                                        BACnetStackErrorContainer* errorContainer,
                                        BACnetAbstractSyntaxType* value) const {
    if (value == nullptr) {
        BACNET_LOG_ERROR("AbstractSyntaxType to store the value does not exist");
        return false;
    }
    // Taken once in the function body, so the appends made through the lambdas below share one log
    // site.
    const BACnetLogSite site = BACNET_LOG_SITE;
    const auto append = [&](BACnetObjectBase* object) {
        return BACnetPropertyAnswer::Append(*value, object, errorContainer, site);
    };
    const auto appendUnsigned = [&](std::uint32_t number) {
        return append(new (std::nothrow) BACnetPrimitiveUINT(number));
    };
    // Only the three lists read through this lambda use the array index; for the other properties
    // it is ignored.
    const auto references = [&](const References& list) {
        return BACnetStackArrayPropertyReader::ReadCopies(
            useArrayIndex, arrayIndex, std::span<const BACnetDeviceObjectReference>(list), errorContainer, value);
    };
    switch (propertyIdentifier) {
        case Property::kAdjustValue:
            return append(new (std::nothrow) BACnetPrimitiveINT(adjustValue_));
        case Property::kCredentialsInZone:
            return references(credentialsInZone_);
        case Property::kEntryPoints:
            return references(entryPoints_);
        case Property::kExitPoints:
            return references(exitPoints_);
        case Property::kLastCredentialAdded:
            return append(new (std::nothrow) BACnetDeviceObjectReference(lastCredentialAdded_));
        case Property::kLastCredentialRemoved:
            return append(new (std::nothrow) BACnetDeviceObjectReference(lastCredentialRemoved_));
        case Property::kLastCredentialAddedTime:
            return append(new (std::nothrow) BACnetDateTime(lastCredentialAddedTime_));
        case Property::kLastCredentialRemovedTime:
            return append(new (std::nothrow) BACnetDateTime(lastCredentialRemovedTime_));
        case Property::kOccupancyCount:
            return appendUnsigned(occupancyCount_);
        case Property::kOccupancyCountEnable:
            return append(new (std::nothrow) BACnetPrimitiveBOOL(occupancyCountEnable_));
        case Property::kOccupancyLowerLimit:
            return appendUnsigned(occupancyLowerLimit_);
        case Property::kOccupancyUpperLimit:
            return appendUnsigned(occupancyUpperLimit_);
        // Computed at the time of the read, so a changed limit, count or enable flag shows in the
        // next answer.
        case Property::kOccupancyState:
            return append(new (std::nothrow) BACnetPrimitiveENUM(GetOccupancyState()));
        case Property::kPassbackMode:
            return append(new (std::nothrow) BACnetPrimitiveENUM(passbackMode_));
        case Property::kPassbackTimeout:
            return appendUnsigned(passbackTimeout_);
        default:
            return false;
    }
}

// Works out the new count in a local and stores it together with the adjustment only after the
// range check, so a refused write changes neither. Out of service, the adjustment is stored but
// the count stays as it is.
bool BACnetStackAccessZone::SetAdjustValue(std::int32_t value, bool outOfService) {
    // The count itself is kept here, so it is still there if counting is enabled again.
    if (!occupancyCountEnable_) {
        adjustValue_ = 0;
        return true;
    }
    std::uint32_t count = occupancyCount_;
    if (!outOfService) {
        // Summed in 64 bits because the count is unsigned and the adjustment signed: 4294967295 +
        // 1 gives 4294967296 and is refused instead of wrapping to 0.
        const std::int64_t sum = std::int64_t{occupancyCount_} + value;
        if (sum > std::int64_t{std::numeric_limits<std::uint32_t>::max()}) {
            return false;
        }
        // Zero is a reset, not an addition of nothing. From a count of 3, writing 2 gives 5,
        // writing -5 gives a sum of -2 and so 0, and writing 0 gives 0.
        count = value == 0 || sum < 0 ? 0 : static_cast<std::uint32_t>(sum);
    }
    adjustValue_ = value;
    occupancyCount_ = count;
    return true;
}

// The order of the tests sets the precedence: disabled counting hides the limits, and the upper
// limit is tested before the lower. If the lower limit is 8 and the upper 5, a count of 6 is above
// the upper limit, although it is also below the lower.
std::uint32_t BACnetStackAccessZone::GetOccupancyState() const {
    if (!occupancyCountEnable_) {
        return OccupancyState::kDisabled;
    }
    // A limit of 0 is skipped, otherwise a count of 0 would already be at the limit. With an upper
    // limit of 10, a count of 10 is at it and 11 above it.
    if (occupancyUpperLimit_ != 0 && occupancyCount_ >= occupancyUpperLimit_) {
        return occupancyCount_ > occupancyUpperLimit_ ? OccupancyState::kAboveUpperLimit
                                                      : OccupancyState::kAtUpperLimit;
    }
    // Mirrors the upper test: with a lower limit of 2, a count of 2 is at it, 1 is below it and 3
    // falls through to normal.
    if (occupancyLowerLimit_ != 0 && occupancyCount_ <= occupancyLowerLimit_) {
        return occupancyCount_ < occupancyLowerLimit_ ? OccupancyState::kBelowLowerLimit
                                                      : OccupancyState::kAtLowerLimit;
    }
    return OccupancyState::kNormal;
}

}  // namespace ZyrBACnetStack
