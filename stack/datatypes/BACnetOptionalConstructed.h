#pragma once

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/datatypes/BACnetOptionalArms.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveNULL.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableValue.h"

#include <cstdint>
#include <type_traits>

namespace ZyrBACnetStack {

// A NULL-or-value wrapper whose value arm is a constructed `Value` between an
// opening and a closing context tag `kArmTag`; the NULL arm is an
// application NULL. Any context tag `kArmTag` selects the value arm (which
// refuses one that does not open it), any application tag the NULL arm.
// Filled by Decode, copied by Clone, written by Encode; a new one holds no
// arm and is not valid.
//
// A wrapper of a value of any datatype (`Value` the holder) writes every arm
// but the value arm as NULL; the others refuse to write without an arm.
// `Derived` supplies what BACNET_OPTIONAL_WRAPPER_MEMBERS declares.
template <class Derived, std::uint8_t kDatatype, class Value, std::uint8_t kArmTag>
class BACnetOptionalConstructed : public BACnetOptionalArms<Derived, kDatatype, Value, 2> {
public:
    using Arms = BACnetOptionalArms<Derived, kDatatype, Value, 2>;
    using Inherited = BACnetOptionalConstructed;
    using Arms::kNone;
    using Arms::kNull;
    using Arms::kValue;

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override {
        BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE_OF(Derived::kLogScope));
        if (!decoder.CheckArguments(nullptr)) {
            return 0;
        }
        this->Reset();
        BACnetTag tag;
        if (!decoder.PeekTag(tag)) {
            decoder.Errors()->SetReject(BACnetRejectReasonCode::kOther);
            return 0;
        }
        if (tag.IsContextTag(kArmTag)) {
            if (!decoder.Required(value_, kArmTag, Derived::kValueDecodeFailureText)) {
                return 0;
            }
            if constexpr (!kHoldsAnyValue) {
                value_.SetContextTag(kArmTag);
            }
            choice_ = kValue;
        } else if (tag.IsContextSpecific()) {
            decoder.Errors()->SetReject(BACnetRejectReasonCode::kInvalidTag);
            return 0;
        } else {
            if (!decoder.Plain(null_, "decode null")) {
                return 0;
            }
            choice_ = kNull;
        }
        this->SetValid(true);
        return decoder.Consumed();
    }
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override {
        using Record = BACnetMemberEncoder::FailureRecord;
        BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE_OF(Derived::kLogScope));
        if (!encoder.CheckArguments(true, nullptr, BACnetMemberEncoder::ArgumentLog::kInvalidOnly)) {
            return 0;
        }
        if (!this->IsValid()) {
            BACNET_LOG_ERROR_AT(encoder.Site(), "Invalid %s", ClassName());
            encoder.Errors()->SetAbort(BACnetAbortReasonCode::kOther);
            return 0;
        }
        if (choice_ == kValue) {
            return encoder.Context(value_, kArmTag, nullptr, Record::kKeepMemberRecord) ? encoder.Written() : 0;
        }
        if (choice_ != kNull && !kHoldsAnyValue) {
            BACNET_LOG_ERROR_AT(encoder.Site(), "No %s choice selected", ClassName());
            encoder.Errors()->SetAbort(BACnetAbortReasonCode::kOther);
            return 0;
        }
        return encoder.Plain(null_, nullptr, Record::kKeepMemberRecord) ? encoder.Written() : 0;
    }
    // The same arm; for the value arm, and for two wrappers without an arm,
    // equal values.
    bool IsEqual(const BACnetObjectBase* other) const override {
        const auto* same = AsSameValue(static_cast<const Derived&>(*this), other);
        if (same == nullptr || same->choice_ != choice_) {
            return false;
        }
        return choice_ == kNull || value_.IsEqual(&same->value_);
    }

    // The value arm under its element name; any other choice as "Null".
    bool GetElements(RenderableElementList& elements) const override {
        if (choice_ == kValue) {
            RenderableValue::AddElement(elements, &value_, Derived::kValueElementName, BACnetObjectBase::kNoContextTag,
                                        "");
        } else {
            RenderableValue::AddElement(elements, &null_, "Null", BACnetObjectBase::kNoContextTag, "");
        }
        return true;
    }

private:
    static constexpr bool kHoldsAnyValue = std::is_same_v<Value, BACnetAbstractSyntaxType>;

    using Arms::choice_;
    using Arms::ClassName;
    using Arms::null_;
    using Arms::value_;
};

}  // namespace ZyrBACnetStack
