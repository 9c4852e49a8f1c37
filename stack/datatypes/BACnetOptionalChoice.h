#pragma once

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/datatypes/BACnetOptionalArms.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveNULL.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableValue.h"

#include <cstdint>

namespace ZyrBACnetStack {

// A NULL-or-value wrapper whose two arms are both application-tagged: an
// application NULL, or a `Value` under application tag `kValueTag`. The arm
// is chosen by the tag number alone; the member's own decoder checks the
// rest. A wrapper is filled by Decode, copied by Clone and written by
// Encode; a new one holds no arm and is not valid.
//
// `Derived` supplies, through BACNET_OPTIONAL_WRAPPER_MEMBERS, its class name
// (in its log scope and its messages), the element name of the value arm
// and the message logged when the value arm does not decode.
template <class Derived, std::uint8_t kDatatype, class Value, std::uint8_t kValueTag>
class BACnetOptionalChoice : public BACnetOptionalArms<Derived, kDatatype, Value, 0> {
public:
    using Arms = BACnetOptionalArms<Derived, kDatatype, Value, 0>;
    using Inherited = BACnetOptionalChoice;
    using Arms::kNone;
    using Arms::kNull;
    using Arms::kValue;
    using typename Arms::Choice;

    // One arm from the start of the octets; what follows it is the caller's.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override {
        BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE_OF(Derived::kLogScope));
        if (!decoder.CheckArguments("Invalid parameters")) {
            return 0;
        }
        this->Reset();
        BACnetTag tag;
        if (!decoder.PeekTag(tag)) {
            BACNET_LOG_ERROR_AT(decoder.Site(), "Failed to decode the choice tag");
            decoder.Errors()->SetReject(BACnetRejectReasonCode::kOther);
            return 0;
        }
        if (tag.IsContextSpecific()) {
            BACNET_LOG_ERROR_AT(decoder.Site(), "%s variants are application-tagged, got a context tag", ClassName());
            decoder.Errors()->SetReject(BACnetRejectReasonCode::kInvalidTag);
            return 0;
        }
        if (tag.GetTagNumber() == BACnetStackDatatype::kNull) {
            if (!decoder.Plain(null_, "Failed to decode null")) {
                return 0;
            }
            choice_ = kNull;
        } else if (tag.GetTagNumber() == kValueTag) {
            if (!decoder.Plain(value_, Derived::kValueDecodeFailureText)) {
                return 0;
            }
            choice_ = kValue;
        } else {
            BACNET_LOG_ERROR_AT(decoder.Site(), "Invalid %s application tag=[%u]", ClassName(),
                                static_cast<unsigned>(tag.GetTagNumber()));
            decoder.Errors()->SetReject(BACnetRejectReasonCode::kInvalidTag);
            return 0;
        }
        this->SetValid(true);
        return decoder.Consumed();
    }
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override {
        using Record = BACnetMemberEncoder::FailureRecord;
        BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE_OF(Derived::kLogScope));
        if (!encoder.CheckArguments(true, nullptr)) {
            return 0;
        }
        if (!this->IsValid()) {
            BACNET_LOG_ERROR_AT(encoder.Site(), "Invalid %s object", ClassName());
            encoder.Errors()->SetAbort(BACnetAbortReasonCode::kOther);
            return 0;
        }
        if (choice_ != kNull && choice_ != kValue) {
            BACNET_LOG_ERROR_AT(encoder.Site(), "No %s choice selected", ClassName());
            encoder.Errors()->SetAbort(BACnetAbortReasonCode::kOther);
            return 0;
        }
        const BACnetObjectBase& arm = choice_ == kNull ? static_cast<const BACnetObjectBase&>(null_) : value_;
        if (!encoder.Plain(arm, nullptr, Record::kKeepMemberRecord)) {
            BACNET_LOG_ERROR_AT(encoder.Site(), "Failed to encode the %s choice", ClassName());
            return 0;
        }
        return encoder.Written();
    }
    // The same arm, and for the value arm equal values; two wrappers
    // without an arm are not equal.
    bool IsEqual(const BACnetObjectBase* other) const override {
        const auto* same = AsSameValue(static_cast<const Derived&>(*this), other);
        if (same == nullptr || same->choice_ != choice_) {
            return false;
        }
        if (choice_ == kNull) {
            return true;
        }
        return choice_ == kValue && value_.IsEqual(&same->value_);
    }

    // The chosen arm ("Null" or the value arm's name), without a context tag.
    bool GetElements(RenderableElementList& elements) const override {
        if (choice_ == kNull) {
            RenderableValue::AddElement(elements, &null_, "Null", BACnetObjectBase::kNoContextTag, "");
        } else if (choice_ == kValue) {
            RenderableValue::AddElement(elements, &value_, Derived::kValueElementName, BACnetObjectBase::kNoContextTag,
                                        "");
        }
        return true;
    }

private:
    using Arms::choice_;
    using Arms::ClassName;
    using Arms::null_;
    using Arms::value_;
};

}  // namespace ZyrBACnetStack
