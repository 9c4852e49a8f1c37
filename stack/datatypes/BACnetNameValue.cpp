#include "stack/datatypes/BACnetNameValue.h"

#include "stack/datatypes/BACnetDateTime.h"
#include "stack/datatypes/BACnetHeldValues.h"
#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetPrimitiveDATE.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableValue.h"

#include <new>

namespace ZyrBACnetStack {

namespace {

// Whether the octets at `buffer` are an application Date directly followed by
// an application Time: the date-time form of the value.
bool IsDateTime(const std::uint8_t* buffer, std::uint16_t length) {
    BACnetPrimitiveDATE date;
    const std::uint16_t dateLength = date.Decode(buffer, length, nullptr);
    BACnetTag next;
    return dateLength != 0 && dateLength < length &&
           next.Decode(buffer + dateLength, length - dateLength, nullptr) != 0 && !next.IsContextSpecific() &&
           next.GetTagNumber() == BACnetStackDatatype::kTime;
}

}  // namespace

BACNET_DEFINE_SEQUENCE_OF(BACnetNameValue);

BACnetNameValue::BACnetNameValue() {
    BACnetNameValue::Reset();
}

BACnetNameValue::BACnetNameValue(const BACnetNameValue& other) : BACnetNameValue() {
    *this = other;
}

BACnetNameValue& BACnetNameValue::operator=(const BACnetNameValue& other) {
    if (this == &other) {
        return *this;
    }
    name_ = other.name_;
    const bool complete = CopyHeldValue(value_, other.value_.get());
    if (!complete) {
        BACNET_LOG_ERROR_IN("operator =", "failed to clone value");
    }
    SetValid(other.IsValid() && complete);
    return *this;
}

std::uint16_t BACnetNameValue::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                      BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    Reset();
    if (!decoder.Required(name_, kNameTag, "Failed to decode name")) {
        return 0;
    }
    BACnetTag tag;
    if (decoder.Remaining() != 0 && !decoder.PeekTag(tag)) {
        BACNET_LOG_ERROR("Failed to decode value tag");
        decoder.Errors()->SetReject(BACnetRejectReasonCode::kOther);
        return 0;
    }
    // No octets left, or a context-class tag: the next entry or the end of
    // the list, and no value.
    if (decoder.Remaining() != 0 && !tag.IsContextSpecific()) {
        const std::uint8_t tagNumber = tag.GetTagNumber();
        if (tagNumber >= BACnetStackDatatype::kPrimitiveCount) {
            BACNET_LOG_ERROR("Unsupported value primitive tag=[%u]", static_cast<unsigned>(tagNumber));
            decoder.Errors()->SetReject(BACnetRejectReasonCode::kInvalidTag);
            return 0;
        }
        if (tagNumber == BACnetStackDatatype::kDate && IsDateTime(decoder.Position(), decoder.Remaining())) {
            value_.reset(new (std::nothrow) BACnetDateTime());
            if (value_ == nullptr) {
                BACNET_LOG_ERROR("Out of memory");
                decoder.Errors()->SetAbort(BACnetAbortReasonCode::kOutOfResources);
                return 0;
            }
            if (!decoder.Plain(*value_, "Failed to decode value")) {
                return 0;
            }
        } else if (!DecodeHeldPrimitive(decoder, tagNumber, value_, "Failed to decode value")) {
            return 0;
        }
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetNameValue::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                      BACnetStackErrorContainer* errorContainer) const {
    using Record = BACnetMemberEncoder::FailureRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetNameValue object") ||
        !encoder.Context(name_, kNameTag, "Failed to encode name", Record::kKeepMemberRecord) ||
        (value_ != nullptr && !encoder.Plain(*value_, "Failed to encode value", Record::kKeepMemberRecord))) {
        return 0;
    }
    return encoder.Written();
}

std::uint16_t BACnetNameValue::GetEncodedLength() const {
    const std::uint16_t value = value_ != nullptr ? value_->GetEncodedLength() : 0;
    return static_cast<std::uint16_t>(name_.GetEncodedLength() + value);
}

void BACnetNameValue::Reset() {
    name_.Reset();
    value_.reset();
    BACnetObjectBase::Reset();
}

bool BACnetNameValue::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && name_.IsEqual(&same->name_) && IsSameHeldValue(value_.get(), same->value_.get());
}

bool BACnetNameValue::GetElements(RenderableElementList& elements) const {
    RenderableValue::AddElement(elements, &name_, "Name", kNoContextTag, "");
    if (value_ != nullptr) {
        RenderableValue::AddElement(elements, value_.get(), "Value", kNoContextTag, "");
    }
    return true;
}

}  // namespace ZyrBACnetStack
