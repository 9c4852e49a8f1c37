/*
 * Extends the plain SubscribeCOV request with a monitored property and an optional increment. Each
 * operation first lets the base class handle the four leading members, then deals with the two
 * added here; decoding and encoding pass one shared decoder or encoder along, so the position
 * carries over from the base part. The valid flag is set only once both parts have been read.
 */
#include "stack/parameters/BACnetSubscribeCOVPropertyRequest.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"

namespace ZyrBACnetStack {

namespace {

// Continues the numbering of the base request, whose members use tags 0 to 3.
constexpr std::uint8_t kMonitoredPropertyTag = 4;
constexpr std::uint8_t kCovIncrementTag = 5;

}  // namespace

BACnetSubscribeCOVPropertyRequest::BACnetSubscribeCOVPropertyRequest() {
    BACnetSubscribeCOVPropertyRequest::Reset();
}

// The base version clears the valid flag and the four leading members; without it a reused object
// would keep them.
void BACnetSubscribeCOVPropertyRequest::Reset() {
    BACnetSubscribeCOVRequest::Reset();
    monitoredProperty_.Reset();
    covIncrement_.Reset();
}

std::uint16_t BACnetSubscribeCOVPropertyRequest::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                        BACnetStackErrorContainer* errorContainer) {
    Reset();
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    // After an 11-octet head, 4E 09 55 4F names property 85 and brings the count to 15. A
    // following covIncrement takes 5 more, one tag octet and a four-octet REAL, for 20 in all;
    // without it the request is still accepted.
    if (!decoder.CheckArguments("Invalid parameters") || !DecodeHead(decoder) ||
        !decoder.Required(monitoredProperty_, kMonitoredPropertyTag, "Failed to decode monitoredPropertyIdentifier") ||
        !decoder.Optional(covIncrement_, kCovIncrementTag, "covIncrement is present but malformed")) {
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetSubscribeCOVPropertyRequest::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                        BACnetStackErrorContainer* errorContainer) const {
    constexpr auto kAbort = BACnetMemberEncoder::FailureRecord::kAbortOther;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    // `EncodeHead` has to run before the property, since it writes tags 0 to 3 at the encoder's
    // current position.
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetSubscribeCOVPropertyRequest object") ||
        !EncodeHead(encoder) ||
        !encoder.Context(monitoredProperty_, kMonitoredPropertyTag, "Failed to encode MonitoredPropertyIdentifier",
                         kAbort) ||
        (HasCovIncrement() &&
         !encoder.Context(covIncrement_, kCovIncrementTag, "Failed to encode covIncrement", kAbort))) {
        return 0;
    }
    return encoder.Written();
}

std::uint16_t BACnetSubscribeCOVPropertyRequest::GetEncodedLength() const {
    // The 2 stands for the opening and closing tag 4 around the property reference. The base call
    // must stay qualified: an unqualified one would call this same method without end.
    std::uint32_t length = 2U + BACnetSubscribeCOVRequest::GetEncodedLength() + monitoredProperty_.GetEncodedLength();
    if (HasCovIncrement()) {
        length += covIncrement_.GetEncodedLength();
    }
    return static_cast<std::uint16_t>(length);
}

bool BACnetSubscribeCOVPropertyRequest::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    // `IsSameHead` covers only the inherited members, so the property and the increment are
    // compared here.
    return same != nullptr && IsSameHead(*same) && monitoredProperty_.IsEqual(&same->monitoredProperty_) &&
           IsSameOptionalMember(covIncrement_, same->covIncrement_);
}

bool BACnetSubscribeCOVPropertyRequest::GetElements(RenderableElementList& elements) const {
    // The base result can be ignored because that method returns true on every path.
    BACnetSubscribeCOVRequest::GetElements(elements);
    AddContextElement(elements, monitoredProperty_, "MonitoredPropertyIdentifier", kMonitoredPropertyTag);
    if (HasCovIncrement()) {
        AddContextElement(elements, covIncrement_, "CovIncrement", kCovIncrementTag);
    }
    return true;
}

}  // namespace ZyrBACnetStack
