#include "stack/datatypes/BACnetCovReference.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

namespace {

// The two octets of the opening and closing tag of the monitored property.
constexpr std::uint16_t kBrackets = 2;

}  // namespace

BACnetCovReference::BACnetCovReference() {
    BACnetCovReference::Reset();
}

bool BACnetCovReference::SetCovReference(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                                         bool hasCovIncrement, float covIncrement, bool timestamped) {
    monitoredProperty_.SetPropertyReference(propertyIdentifier, useArrayIndex, arrayIndex);
    covIncrement_.Reset();
    if (hasCovIncrement) {
        covIncrement_.SetValue(covIncrement);
        covIncrement_.SetContextTag(kCovIncrementTag);
    }
    timestamped_.SetValue(timestamped);
    timestamped_.SetContextTag(kTimestampedTag);
    SetValid(true);
    return true;
}

std::uint16_t BACnetCovReference::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                         BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    Reset();
    if (!decoder.CheckArguments("Invalid parameters ") ||
        !decoder.Required(monitoredProperty_, kMonitoredPropertyTag, "Failed to decode the monitored property") ||
        !decoder.Optional(covIncrement_, kCovIncrementTag, "covIncrement is present but malformed") ||
        !decoder.Required(timestamped_, kTimestampedTag, "Failed to decode the timestamped")) {
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetCovReference::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                         BACnetStackErrorContainer* errorContainer) const {
    using Record = BACnetMemberEncoder::FailureRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetCovReference object") ||
        !encoder.Context(monitoredProperty_, kMonitoredPropertyTag, "Unable to encode the monitored property",
                         Record::kAbortOther) ||
        (HasCovIncrement() && !encoder.Context(covIncrement_, kCovIncrementTag, "Unable to encode the cov increment",
                                               Record::kAbortOther)) ||
        !encoder.Context(timestamped_, kTimestampedTag, "Unable to encode the timestamp", Record::kAbortOther)) {
        return 0;
    }
    return encoder.Written();
}

std::uint16_t BACnetCovReference::GetEncodedLength() const {
    const std::uint16_t increment = HasCovIncrement() ? covIncrement_.GetEncodedLength() : 0;
    return static_cast<std::uint16_t>(monitoredProperty_.GetEncodedLength() + kBrackets +
                                      timestamped_.GetEncodedLength() + increment);
}

void BACnetCovReference::Reset() {
    BACnetObjectBase::Reset();
    monitoredProperty_.Reset();
    covIncrement_.Reset();
    timestamped_.Reset();
}

bool BACnetCovReference::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && monitoredProperty_.IsEqual(&same->monitoredProperty_) &&
           IsSameOptionalMember(covIncrement_, same->covIncrement_) && timestamped_.IsEqual(&same->timestamped_);
}

bool BACnetCovReference::GetElements(RenderableElementList& elements) const {
    AddContextElement(elements, monitoredProperty_, "MonitoredProperty", kMonitoredPropertyTag);
    if (HasCovIncrement()) {
        AddContextElement(elements, covIncrement_, "CovIncrement", kCovIncrementTag);
    }
    AddContextElement(elements, timestamped_, "Timestamped", kTimestampedTag);
    return true;
}

BACNET_DEFINE_SEQUENCE_OF(BACnetCovReference);

}  // namespace ZyrBACnetStack
