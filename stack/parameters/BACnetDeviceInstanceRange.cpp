#include "stack/parameters/BACnetDeviceInstanceRange.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetObjectIdentifier.h"

namespace ZyrBACnetStack {

namespace {

constexpr std::uint32_t kMaxDeviceInstance = BACnetObjectIdentifier::kMaxInstance;

}  // namespace

BACnetDeviceInstanceRange::BACnetDeviceInstanceRange() {
    Reset();
}

void BACnetDeviceInstanceRange::Reset() {
    lowLimit_.Reset();
    highLimit_.Reset();
}

bool BACnetDeviceInstanceRange::Set(std::uint32_t lowLimit, std::uint32_t highLimit, const char* scope) {
    const BACnetLogSite site{scope, "SetDeviceInstanceRangeLimits"};
    if (lowLimit > highLimit) {
        BACNET_LOG_ERROR_AT(site, "device instance range low limit is greater than device instance high range limit");
        return false;
    }
    if (lowLimit > kMaxDeviceInstance) {
        BACNET_LOG_ERROR_AT((BACnetLogSite{scope, "SetDeviceInstanceRangeLowLimit"}),
                            "Invalid device instance range low limit=[%u]. Must be between 0 and %u inclusively",
                            lowLimit, kMaxDeviceInstance);
        BACNET_LOG_ERROR_AT(site, "Failed to set the device instance range low limit");
        lowLimit_.Reset();
        return false;
    }
    SetOptionalUnsigned(lowLimit_, true, lowLimit, kLowLimitTag);
    if (highLimit > kMaxDeviceInstance) {
        BACNET_LOG_ERROR_AT((BACnetLogSite{scope, "SetDeviceInstanceRangeHighLimit"}),
                            "Invalid device instance range high limit=[%u]. Must be between 0 and %u inclusively",
                            highLimit, kMaxDeviceInstance);
        BACNET_LOG_ERROR_AT(site, "Failed to set the device instance range high limit");
        highLimit_.Reset();
        return false;
    }
    SetOptionalUnsigned(highLimit_, true, highLimit, kHighLimitTag);
    return true;
}

bool BACnetDeviceInstanceRange::Get(std::uint32_t& lowLimit, std::uint32_t& highLimit) const {
    if (!HasBoth()) {
        return false;
    }
    lowLimit = lowLimit_.GetValue();
    highLimit = highLimit_.GetValue();
    return true;
}

bool BACnetDeviceInstanceRange::Includes(std::uint32_t deviceInstance) const {
    return !HasBoth() || (deviceInstance >= lowLimit_.GetValue() && deviceInstance <= highLimit_.GetValue());
}

bool BACnetDeviceInstanceRange::Decode(BACnetMemberDecoder& decoder) {
    return decoder.Optional(lowLimit_, kLowLimitTag, nullptr) && decoder.Optional(highLimit_, kHighLimitTag, nullptr);
}

bool BACnetDeviceInstanceRange::AcceptDecoded(BACnetLogSite site, const RefusalTexts& texts) const {
    const char* refusal = nullptr;
    if (lowLimit_.IsValid() != highLimit_.IsValid()) {
        refusal = texts.onlyOne;
    } else if (HasBoth() && (lowLimit_.GetValue() > kMaxDeviceInstance || highLimit_.GetValue() > kMaxDeviceInstance)) {
        refusal = texts.aboveMaximum;
    } else if (HasBoth() && lowLimit_.GetValue() > highLimit_.GetValue()) {
        refusal = texts.reversed;
    }
    if (refusal != nullptr) {
        BACNET_LOG_ERROR_AT(site, "%s", refusal);
        return false;
    }
    return true;
}

bool BACnetDeviceInstanceRange::Encode(BACnetMemberEncoder& encoder) const {
    using Record = BACnetMemberEncoder::FailureRecord;
    return !HasBoth() ||
           (encoder.Context(lowLimit_, kLowLimitTag,
                            "Unable to encode device instance range low limit with context=[0]", Record::kAbortOther) &&
            encoder.Context(highLimit_, kHighLimitTag,
                            "Unable to encode device instance range high limit with context=[1]", Record::kAbortOther));
}

std::uint16_t BACnetDeviceInstanceRange::GetEncodedLength() const {
    return HasBoth() ? static_cast<std::uint16_t>(lowLimit_.GetEncodedLength() + highLimit_.GetEncodedLength()) : 0;
}

bool BACnetDeviceInstanceRange::IsEqual(const BACnetDeviceInstanceRange& other) const {
    return IsSameOptionalMember(lowLimit_, other.lowLimit_) && IsSameOptionalMember(highLimit_, other.highLimit_);
}

void BACnetDeviceInstanceRange::AddElements(RenderableElementList& elements) const {
    if (HasBoth()) {
        AddContextElement(elements, lowLimit_, "DeviceInstanceRangeLowLimit", kLowLimitTag);
        AddContextElement(elements, highLimit_, "DeviceInstanceRangeHighLimit", kHighLimitTag);
    }
}

}  // namespace ZyrBACnetStack
