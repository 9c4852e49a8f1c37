#include "stack/parameters/BACnetWhoHasRequest.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"

#include <new>

namespace ZyrBACnetStack {

namespace {

constexpr BACnetDeviceInstanceRange::RefusalTexts kRangeRefusals = {
    "only one limit was provided.  Either both must be provided or neither.",
    "Who-Has limit exceeds the 22-bit device instance maximum",
    "Who-Has low limit exceeds high limit",
};

}  // namespace

BACnetWhoHasRequest::BACnetWhoHasRequest() {
    BACnetWhoHasRequest::Reset();
}

BACnetWhoHasRequest::BACnetWhoHasRequest(const BACnetWhoHasRequest& other) : BACnetWhoHasRequest() {
    *this = other;
}

BACnetWhoHasRequest& BACnetWhoHasRequest::operator=(const BACnetWhoHasRequest& other) {
    if (this == &other) {
        return *this;
    }
    Reset();
    std::uint32_t lowLimit = 0;
    std::uint32_t highLimit = 0;
    if (other.GetDeviceInstanceRangeLimits(lowLimit, highLimit) && !SetDeviceInstanceRangeLimits(lowLimit, highLimit)) {
        BACNET_LOG_ERROR_IN("operator =", "Failed to set the device ranged limits");
    }
    if (const BACnetPrimitiveObjectIdentifier* identifier = other.GetObjectIdentifier()) {
        object_.reset(new (std::nothrow) BACnetPrimitiveObjectIdentifier(*identifier));
        objectChoice_ = kObjectIdentifierChoice;
    } else if (const BACnetPrimitiveCharSTRING* name = other.GetObjectName()) {
        object_.reset(new (std::nothrow) BACnetPrimitiveCharSTRING(*name));
        objectChoice_ = kObjectNameChoice;
    }
    if (object_ == nullptr) {
        // No object, or no memory for its copy.
        objectChoice_ = kNoObject;
    }
    SetValid(other.IsValid() && (object_ != nullptr || other.object_ == nullptr));
    return *this;
}

bool BACnetWhoHasRequest::SetDeviceInstanceRangeLimits(std::uint32_t lowLimit, std::uint32_t highLimit) {
    if (!range_.Set(lowLimit, highLimit, kLogScope)) {
        return false;
    }
    SetValid(true);
    return true;
}

const BACnetPrimitiveObjectIdentifier* BACnetWhoHasRequest::GetObjectIdentifier() const {
    return UsesObjectIdentifier() ? static_cast<const BACnetPrimitiveObjectIdentifier*>(object_.get()) : nullptr;
}

const BACnetPrimitiveCharSTRING* BACnetWhoHasRequest::GetObjectName() const {
    return UsesObjectName() ? static_cast<const BACnetPrimitiveCharSTRING*>(object_.get()) : nullptr;
}

void BACnetWhoHasRequest::Reset() {
    BACnetObjectBase::Reset();
    range_.Reset();
    object_.reset();
    objectChoice_ = kNoObject;
}

template <class Object>
bool BACnetWhoHasRequest::DecodeObject(BACnetMemberDecoder& decoder, std::uint8_t tagNumber, const char* failureText) {
    auto* object = new (std::nothrow) Object();
    if (object == nullptr) {
        BACNET_LOG_ERROR("Out of memory for the object of the WhoHasRequest");
        RecordAbort(decoder.Errors(), BACnetAbortReasonCode::kOutOfResources);
        return false;
    }
    object_.reset(object);
    if (!decoder.Required(*object, tagNumber, failureText)) {
        object_.reset();
        return false;
    }
    objectChoice_ = tagNumber;
    return true;
}

std::uint16_t BACnetWhoHasRequest::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                          BACnetStackErrorContainer* errorContainer) {
    if (buffer == nullptr) {
        BACNET_LOG_ERROR("Invalid parameters");
        RecordReject(errorContainer, BACnetRejectReasonCode::kOther);
        return 0;
    }
    Reset();
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Who-Has requires the mandatory object identifier or object name") ||
        !range_.Decode(decoder)) {
        return 0;
    }
    BACnetTag tag;
    if (!decoder.PeekTag(tag)) {
        BACNET_LOG_ERROR("Error decoding the tag for the object choice part of the WhoHas");
        return 0;
    }
    if (tag.IsContextTag(kObjectIdentifierChoice)) {
        constexpr const char* kFailure = "Error decoding the object identifier for the WhoHasRequest";
        if (!DecodeObject<BACnetPrimitiveObjectIdentifier>(decoder, kObjectIdentifierChoice, kFailure)) {
            return 0;
        }
    } else if (tag.IsContextTag(kObjectNameChoice)) {
        constexpr const char* kFailure = "Error decoding the object name for the WhoHasRequest";
        if (!DecodeObject<BACnetPrimitiveCharSTRING>(decoder, kObjectNameChoice, kFailure)) {
            return 0;
        }
    } else {
        BACNET_LOG_ERROR("Invalid Context Tag for the WhoHas object = [%u]", static_cast<unsigned>(tag.GetTagNumber()));
        RecordReject(decoder.Errors(), BACnetRejectReasonCode::kInvalidTag);
        return 0;
    }
    if (!range_.AcceptDecoded(BACNET_LOG_SITE, kRangeRefusals)) {
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetWhoHasRequest::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                          BACnetStackErrorContainer* errorContainer) const {
    using Record = BACnetMemberEncoder::FailureRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid() && object_ != nullptr, "Invalid BACnetWhoHasRequest object") ||
        !range_.Encode(encoder)) {
        return 0;
    }
    if (!encoder.Context(*object_, static_cast<std::uint8_t>(objectChoice_), nullptr, Record::kAbortOther)) {
        BACNET_LOG_ERROR("Unable to encode WhoHasRequest objectChoice with context=[%u]", objectChoice_);
        return 0;
    }
    return encoder.Written();
}

std::uint16_t BACnetWhoHasRequest::GetEncodedLength() const {
    const std::uint16_t object = object_ != nullptr && object_->IsValid() ? object_->GetEncodedLength() : 0;
    return static_cast<std::uint16_t>(object + range_.GetEncodedLength());
}

bool BACnetWhoHasRequest::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && range_.IsEqual(same->range_) && IsSameHeldValue(object_.get(), same->object_.get());
}

bool BACnetWhoHasRequest::GetElements(RenderableElementList& elements) const {
    range_.AddElements(elements);
    if (object_ != nullptr) {
        AddContextElement(elements, *object_, UsesObjectIdentifier() ? "ObjectIdentifier" : "ObjectName",
                          static_cast<std::uint8_t>(objectChoice_));
    }
    return true;
}

}  // namespace ZyrBACnetStack
