#include "stack/datatypes/BACnetTimerStateChangeValue.h"

#include "stack/datatypes/BACnetChosenArm.h"
#include "stack/datatypes/BACnetDateTime.h"
#include "stack/datatypes/BACnetHeldValues.h"
#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetObjectFactoryRegistry.h"
#include "stack/encoding/BACnetPrimitiveNULL.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableValue.h"

#include <new>

namespace ZyrBACnetStack {

namespace {

const BACnetObjectFactoryRegistration<BACnetTimerStateChangeValue> kRegistration{
    BACnetStackDatatype::kTimerStateChangeValue};

// A new, empty object for the context-tagged arm `choice`; null for a
// number that names no arm or when memory runs out (`known` tells which).
BACnetObjectBase* NewContextArm(std::uint8_t choice, bool& known) {
    known = true;
    switch (choice) {
        case BACnetTimerStateChangeValue::kNoValue:
            return new (std::nothrow) BACnetPrimitiveNULL();
        case BACnetTimerStateChangeValue::kConstructedValue:
        case BACnetTimerStateChangeValue::kLightingCommand:
            return new (std::nothrow) BACnetAbstractSyntaxType();
        case BACnetTimerStateChangeValue::kDatetime:
            return new (std::nothrow) BACnetDateTime();
        default:
            known = false;
            return nullptr;
    }
}

}  // namespace

BACnetTimerStateChangeValue::BACnetTimerStateChangeValue(const BACnetTimerStateChangeValue& other)
    : BACnetTimerStateChangeValue() {
    *this = other;
}

BACnetTimerStateChangeValue& BACnetTimerStateChangeValue::operator=(const BACnetTimerStateChangeValue& other) {
    if (this == &other) {
        return *this;
    }
    choice_ = other.choice_;
    const bool complete = CopyHeldValue(value_, other.value_.get());
    if (!complete) {
        BACNET_LOG_ERROR_IN("operator =", "failed to clone value");
    }
    SetValid(other.IsValid() && complete);
    return *this;
}

bool BACnetTimerStateChangeValue::SetNoValue() {
    auto* null = new (std::nothrow) BACnetPrimitiveNULL();
    if (null == nullptr) {
        BACNET_LOG_ERROR("failed to allocate the no-value Null");
        return false;
    }
    null->SetContextTag(kNoValue);
    null->SetValid(true);
    value_.reset(null);
    choice_ = kNoValue;
    SetValid(true);
    return true;
}

std::uint16_t BACnetTimerStateChangeValue::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                  BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    Reset();
    BACnetTag tag;
    if (!PeekChoiceTag(decoder, tag, "Failed to decode the choice tag", BACnetRejectReasonCode::kOther)) {
        return 0;
    }
    const std::uint8_t tagNumber = tag.GetTagNumber();
    if (tag.IsContextSpecific()) {
        bool known = false;
        value_.reset(NewContextArm(tagNumber, known));
        if (!known) {
            BACNET_LOG_ERROR("Invalid BACnetTimerStateChangeValue context tag=[%u]", static_cast<unsigned>(tagNumber));
            decoder.Errors()->SetReject(BACnetRejectReasonCode::kInvalidTag);
            return 0;
        }
        if (value_ == nullptr) {
            decoder.Errors()->SetAbort(BACnetAbortReasonCode::kOutOfResources);
            return 0;
        }
        choice_ = tagNumber;
        if (!decoder.Required(*value_, tagNumber, "Failed to decode context-tagged value")) {
            return 0;
        }
    } else {
        if (tagNumber >= BACnetStackDatatype::kPrimitiveCount) {
            BACNET_LOG_ERROR("Unsupported application primitive tag=[%u]", static_cast<unsigned>(tagNumber));
            decoder.Errors()->SetReject(BACnetRejectReasonCode::kInvalidTag);
            return 0;
        }
        if (!DecodeHeldPrimitive(decoder, tagNumber, value_, "Failed to decode application value")) {
            return 0;
        }
        choice_ = kPrimitive;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetTimerStateChangeValue::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                  BACnetStackErrorContainer* errorContainer) const {
    using Record = BACnetMemberEncoder::FailureRecord;
    static constexpr const char* kFailureText = "Failed to encode the BACnetTimerStateChangeValue";
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid() && value_ != nullptr, "Invalid BACnetTimerStateChangeValue object",
                                BACnetMemberEncoder::ArgumentLog::kInvalidOnly)) {
        return 0;
    }
    const bool encoded = choice_ == kPrimitive
                             ? encoder.Plain(*value_, kFailureText, Record::kKeepMemberRecord)
                             : encoder.Context(*value_, choice_, kFailureText, Record::kKeepMemberRecord);
    return encoded ? encoder.Written() : 0;
}

std::uint16_t BACnetTimerStateChangeValue::GetEncodedLength() const {
    if (value_ == nullptr) {
        return 0;
    }
    // A primitive carries its own tag; the constructed arms stand between two.
    const bool bracketed = choice_ != kPrimitive && choice_ != kNoValue;
    return static_cast<std::uint16_t>(value_->GetEncodedLength() + (bracketed ? 2 : 0));
}

void BACnetTimerStateChangeValue::Reset() {
    choice_ = kPrimitive;
    value_.reset();
    BACnetObjectBase::Reset();
}

bool BACnetTimerStateChangeValue::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && same->choice_ == choice_ && IsSameHeldValue(value_.get(), same->value_.get());
}

bool BACnetTimerStateChangeValue::GetElements(RenderableElementList& elements) const {
    if (value_ != nullptr) {
        RenderableValue::AddElement(elements, value_.get(), "Value", kNoContextTag, "");
    }
    return true;
}

}  // namespace ZyrBACnetStack
