#pragma once

#include "stack/datatypes/BACnetHeldValues.h"
#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveBase.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableValue.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace ZyrBACnetStack {

// Base of a value class of datatype `kDatatype` that is a CHOICE of any
// application-tagged primitive (choice kPrimitiveChoice) or of
// context-tagged arms whose tag is the arm's number (a channel value, a
// timer's state-change value). The value owns what it holds, holds nothing
// until a decode, and is valid after one. `Derived` declares, with
// BACNET_PRIMITIVE_OR_ARM_MEMBERS:
//   - `NewContextArm`: the BACnetContextArmMaker of its arms;
//   - `kArmFailureText`: logged when an arm does not decode;
//   - `kEncodeFailureText`: logged when the value writes nothing;
//   - `kInvalidText`: logged when a value that is not valid is encoded;
//   - `kEncodeArgumentLog`: whether Encode also logs a missing buffer and a
//     lack of room.
// Its name is the class name without "BACnet".
template <class Derived, std::uint8_t kDatatype>
class BACnetPrimitiveOrArmValue : public BACnetValue<Derived, kDatatype> {
public:
    static constexpr std::uint8_t kPrimitive = kPrimitiveChoice;

    // A context tag of no arm and an application tag above 12 are refused
    // with reject reason 4 (see DecodePrimitiveOrContextArm).
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override {
        BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE_OF(Derived::kLogScope));
        if (!decoder.CheckArguments("Invalid parameters")) {
            return 0;
        }
        Reset();
        if (!DecodePrimitiveOrContextArm(decoder, value_, choice_, &Derived::NewContextArm, ClassName().data(),
                                         Derived::kArmFailureText)) {
            return 0;
        }
        this->SetValid(true);
        return decoder.Consumed();
    }
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override {
        BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE_OF(Derived::kLogScope));
        if (!encoder.CheckArguments(this->IsValid() && value_ != nullptr, Derived::kInvalidText,
                                    Derived::kEncodeArgumentLog) ||
            !EncodePrimitiveOrContextArm(encoder, *value_, choice_, Derived::kEncodeFailureText)) {
            return 0;
        }
        return encoder.Written();
    }
    // What Encode writes, the tags of a constructed arm included; 0 without
    // a value.
    std::uint16_t GetEncodedLength() const override {
        if (value_ == nullptr) {
            return 0;
        }
        // A primitive carries its own tag; a constructed arm stands between two.
        const bool bracketed = dynamic_cast<const BACnetPrimitiveBase*>(value_.get()) == nullptr;
        return static_cast<std::uint16_t>(value_->GetEncodedLength() + (bracketed ? 2 : 0));
    }
    // Choice kPrimitive without a value.
    void Reset() override {
        choice_ = kPrimitive;
        value_.reset();
        BACnetObjectBase::Reset();
    }
    // The same choice and equal values, or none in both.
    bool IsEqual(const BACnetObjectBase* other) const override {
        const Derived* same = AsSameValue(static_cast<const Derived&>(*this), other);
        return same != nullptr && same->choice_ == choice_ && IsSameHeldValue(value_.get(), same->value_.get());
    }

    std::string GetName() const override { return std::string(ClassName().substr(std::string_view("BACnet").size())); }
    // "Value" for the value, without a context tag; nothing without one.
    bool GetElements(RenderableElementList& elements) const override {
        if (value_ != nullptr) {
            RenderableValue::AddElement(elements, value_.get(), "Value", BACnetObjectBase::kNoContextTag, "");
        }
        return true;
    }

    std::uint8_t GetChoice() const { return choice_; }
    // Still owned by the value; null when it holds none.
    const BACnetObjectBase* GetValue() const { return value_.get(); }

protected:
    BACnetPrimitiveOrArmValue() = default;
    // A copy with the same choice and a clone of the value; when the value
    // cannot be cloned (logged) the copy holds none and is not valid.
    BACnetPrimitiveOrArmValue(const BACnetPrimitiveOrArmValue& other) : BACnetValue<Derived, kDatatype>() {
        *this = other;
    }
    BACnetPrimitiveOrArmValue& operator=(const BACnetPrimitiveOrArmValue& other) {
        if (this == &other) {
            return *this;
        }
        choice_ = other.choice_;
        const bool complete = CopyHeldValue(value_, other.value_.get());
        if (!complete) {
            BACNET_LOG_ERROR_AT((BACnetLogSite{Derived::kLogScope, "operator ="}), "failed to clone value");
        }
        this->SetValid(other.IsValid() && complete);
        return *this;
    }
    ~BACnetPrimitiveOrArmValue() override = default;

    // "BACnet...", the class name within the log scope "ZyrBACnetStack::BACnet...".
    static std::string_view ClassName() {
        return std::string_view(Derived::kLogScope).substr(std::string_view("ZyrBACnetStack::").size());
    }

    std::uint8_t choice_ = kPrimitive;
    std::unique_ptr<BACnetObjectBase> value_;
};

}  // namespace ZyrBACnetStack

// What every such CHOICE declares first: its log scope, under which the base
// logs, and access for the base to its arms and texts.
#define BACNET_PRIMITIVE_OR_ARM_MEMBERS(Class) \
    BACNET_LOG_CLASS(Class)                    \
    friend BACnetPrimitiveOrArmValue;
