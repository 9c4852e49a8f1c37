#include "stack/parameters/BACnetSubscribeCOVPropertyMultipleError.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/enums/BACnetServiceNames.h"

namespace ZyrBACnetStack {

namespace {

constexpr std::uint32_t kServiceChoice = BACnetConfirmedServiceChoice::kSubscribeCovPropertyMultiple;
// The opening and closing tag around the valid part.
constexpr std::uint16_t kBrackets = 2;

}  // namespace

BACnetSubscribeCOVPropertyMultipleError::BACnetSubscribeCOVPropertyMultipleError() {
    BACnetSubscribeCOVPropertyMultipleError::Reset();
}

BACnetSubscribeCOVPropertyMultipleError::BACnetSubscribeCOVPropertyMultipleError(std::uint32_t errorClass,
                                                                                 std::uint32_t errorCode)
    : BACnetValue(kServiceChoice, errorClass, errorCode) {}

BACnetSubscribeCOVPropertyMultipleError::BACnetSubscribeCOVPropertyMultipleError(
    const BACnetFirstFailedSubscription& firstFailedSubscription)
    : BACnetSubscribeCOVPropertyMultipleError() {
    SetFirstFailedSubscription(firstFailedSubscription);
}

BACnetSubscribeCOVPropertyMultipleError::BACnetSubscribeCOVPropertyMultipleError(
    const BACnetSubscribeCOVPropertyMultipleError& other)
    : BACnetSubscribeCOVPropertyMultipleError() {
    if (other.GetError().IsValid()) {
        SetError(other.GetError());
    } else if (other.HasFirstFailedSubscription()) {
        SetFirstFailedSubscription(other.firstFailedSubscription_);
    }
    SetValid(other.IsValid());
}

bool BACnetSubscribeCOVPropertyMultipleError::SetFirstFailedSubscription(
    const BACnetFirstFailedSubscription& firstFailedSubscription) {
    BACnetErrorBase::Reset();
    SetErrorChoice(kServiceChoice);
    firstFailedSubscription_.SetFirstFailedSubscription(firstFailedSubscription.GetMonitoredObjectIdentifier(),
                                                        firstFailedSubscription.GetMonitoredPropertyReference(),
                                                        firstFailedSubscription.GetError());
    firstFailedSubscription_.SetValid(firstFailedSubscription.IsValid());
    SetValid(true);
    return true;
}

void BACnetSubscribeCOVPropertyMultipleError::Reset() {
    BACnetErrorBase::Reset();
    firstFailedSubscription_.Reset();
    SetErrorChoice(kServiceChoice);
}

std::uint16_t BACnetSubscribeCOVPropertyMultipleError::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                              BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    Reset();
    BACnetTag tag;
    if (!decoder.PeekTag(tag)) {
        BACNET_LOG_ERROR("Unable to decode the choice tag");
        RecordReject(decoder.Errors(), BACnetRejectReasonCode::kOther);
        return 0;
    }
    if (tag.IsContextTag(kErrorTypeTag)) {
        BACnetError error;
        if (!decoder.Required(error, kErrorTypeTag, "Failed to decode errorType") || !SetError(error)) {
            return 0;
        }
    } else if (tag.IsContextTag(kFirstFailedSubscriptionTag)) {
        if (!decoder.Required(firstFailedSubscription_, kFirstFailedSubscriptionTag,
                              "Failed to decode firstFailedSubscription")) {
            return 0;
        }
    } else {
        BACNET_LOG_ERROR("Invalid context tag choice=[%u]", static_cast<unsigned>(tag.GetTagNumber()));
        RecordReject(decoder.Errors(), BACnetRejectReasonCode::kOther);
        SetValid(false);
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetSubscribeCOVPropertyMultipleError::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                              BACnetStackErrorContainer* errorContainer) const {
    using Record = BACnetMemberEncoder::FailureRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetSubscribeCOVPropertyMultipleError object")) {
        return 0;
    }
    if (GetError().IsValid()) {
        if (!encoder.Context(GetError(), kErrorTypeTag, "Unable to encode the errorType", Record::kAbortOther)) {
            return 0;
        }
    } else if (HasFirstFailedSubscription()) {
        if (!encoder.Context(firstFailedSubscription_, kFirstFailedSubscriptionTag,
                             "Unable to encode the firstFailedSubscription", Record::kAbortOther)) {
            return 0;
        }
    } else {
        BACNET_LOG_ERROR("No choice is valid for encoding");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return 0;
    }
    return encoder.Written();
}

std::uint16_t BACnetSubscribeCOVPropertyMultipleError::GetEncodedLength() const {
    if (GetError().IsValid()) {
        return static_cast<std::uint16_t>(GetError().GetEncodedLength() + kBrackets);
    }
    if (HasFirstFailedSubscription()) {
        return static_cast<std::uint16_t>(firstFailedSubscription_.GetEncodedLength() + kBrackets);
    }
    return 0;
}

bool BACnetSubscribeCOVPropertyMultipleError::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && GetError().IsEqual(&same->GetError()) &&
           firstFailedSubscription_.IsEqual(&same->firstFailedSubscription_);
}

bool BACnetSubscribeCOVPropertyMultipleError::GetElements(RenderableElementList& elements) const {
    if (GetError().IsValid()) {
        AddContextElement(elements, GetError(), "", kErrorTypeTag);
        return true;
    }
    if (HasFirstFailedSubscription()) {
        AddContextElement(elements, firstFailedSubscription_, "", kFirstFailedSubscriptionTag);
        return true;
    }
    return false;
}

}  // namespace ZyrBACnetStack
