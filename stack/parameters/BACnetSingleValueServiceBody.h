#pragma once

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableValue.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// A service body that is one value in its own application-tagged form
// (ANSI/ASHRAE 135 clause 21): the date-time of the time synchronizations,
// the object identifier of DeleteObject and of the CreateObject-ACK. `Names`
// gives the class name and the texts of its log lines.
template <class Base, class Member, std::uint8_t Datatype, std::uint32_t Choice, class Names>
class BACnetSingleValueServiceBody
    : public BACnetValue<BACnetSingleValueServiceBody<Base, Member, Datatype, Choice, Names>, Datatype, Base> {
    BACNET_LOG_CLASS(BACnetSingleValueServiceBody)
public:
    static constexpr std::uint32_t kServiceChoice = Choice;

    // Empty and not valid.
    BACnetSingleValueServiceBody() = default;
    // Valid when `value` is.
    explicit BACnetSingleValueServiceBody(const Member& value) { SetValue(value); }
    BACnetSingleValueServiceBody(const BACnetSingleValueServiceBody& other) = default;
    BACnetSingleValueServiceBody& operator=(const BACnetSingleValueServiceBody& other) = default;
    ~BACnetSingleValueServiceBody() override = default;

    // A context tag in place of the value is refused with reject reason 4.
    // Octets after the value are left to the caller.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override {
        BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
        if (!decoder.CheckArguments("Invalid parameters")) {
            return 0;
        }
        Reset();
        if (!decoder.Application(value_, Names::kDecodeFailure)) {
            return 0;
        }
        this->SetValid(true);
        return decoder.Consumed();
    }
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override {
        BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
        if (!encoder.CheckArguments(this->IsValid(), Names::kInvalid) ||
            !encoder.Plain(value_, Names::kEncodeFailure, BACnetMemberEncoder::FailureRecord::kKeepMemberRecord)) {
            return 0;
        }
        return encoder.Written();
    }
    std::uint16_t GetEncodedLength() const override { return value_.GetEncodedLength(); }
    void Reset() override {
        BACnetObjectBase::Reset();
        value_.Reset();
    }
    bool IsEqual(const BACnetObjectBase* other) const override {
        const auto* same = AsSameValue(*this, other);
        return same != nullptr && value_.IsEqual(&same->value_);
    }
    std::uint32_t GetServiceChoice() const override { return kServiceChoice; }
    std::string GetName() const override { return Names::kName; }
    bool GetElements(RenderableElementList& elements) const override {
        RenderableValue::AddElement(elements, &value_, "", BACnetObjectBase::kNoContextTag, "context");
        return true;
    }

    // Valid when `value` is.
    bool SetValue(const Member& value) {
        value_ = value;
        this->SetValid(value_.IsValid());
        return this->IsValid();
    }
    const Member& GetValue() const { return value_; }

private:
    Member value_;
};

}  // namespace ZyrBACnetStack
