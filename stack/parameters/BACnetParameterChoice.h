#pragma once

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableElementList.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace ZyrBACnetStack {

// The CHOICE of a parameter family (BACnetEventParameter,
// BACnetFaultParameter, BACnetNotificationParameters): one owned arm of the
// family's base `Arm`, between the opening and the closing context tag of
// its choice number, or the family's empty alternative, which is that one
// context tag with no content. The choice is the arm's type number; an
// empty value has choice 0 and no arm.
//
// Decode picks the arm by the first tag: the empty alternative, or an
// opening tag whose number the family has an arm for; any other tag is
// refused with reject reason 4. An arm that fails stays held and the value
// is not valid. The value is valid when it holds an arm that was valid when
// it came; Encode also refuses an arm that is no longer valid.
//
// `Derived` supplies, as static members: its log scope and `friend
// Inherited`; `kWord` ("EventParameter"), the word of its messages;
// `kField` ("eventParameters"), the word for its arm's octets; `kNullText`,
// logged when it is handed no arm; `kTagFailureText`, logged when the first
// tag does not decode; `kHasNone` and `kNoneNumber`, its empty alternative;
// `MakeArm(number)` and `HasArm(number)`, its factory; `ArmNumber(arm)`, the
// type number of an arm. It may hide `AcceptsNumber`.
template <class Derived, class Arm, std::uint8_t kDatatype>
class BACnetParameterChoice : public BACnetValue<Derived, kDatatype> {
public:
    using Inherited = BACnetParameterChoice;

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override {
        BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE_OF(Derived::kLogScope));
        if (!decoder.CheckArguments("Invalid parameters")) {
            return 0;
        }
        this->Reset();
        BACnetTag tag;
        const std::uint16_t header = tag.Decode(decoder.Position(), decoder.Remaining(), nullptr);
        if (header == 0) {
            BACNET_LOG_ERROR_AT(decoder.Site(), "%s", Derived::kTagFailureText);
            decoder.Errors()->SetReject(BACnetRejectReasonCode::kOther);
            return 0;
        }
        const std::uint8_t number = tag.GetTagNumber();
        if (Derived::kHasNone && tag.IsContextTag(Derived::kNoneNumber) && !tag.IsOpeningTag() && !tag.IsClosingTag() &&
            tag.GetLengthValueType() == 0) {
            return TakeDecodedArm(decoder, number) ? header : 0;
        }
        if (!tag.IsOpeningTag()) {
            BACNET_LOG_ERROR_AT(decoder.Site(), "Did not receive an opening tag");
            decoder.Errors()->SetReject(BACnetRejectReasonCode::kInvalidTag);
            return 0;
        }
        if (!Derived::AcceptsNumber(decoder, number) || !TakeDecodedArm(decoder, number)) {
            return 0;
        }
        // A tag other than the arm's closing tag after the arm's fields is
        // an invalid tag.
        if (!decoder.Required(*arm_, number, nullptr, BACnetRejectReasonCode::kInvalidTag)) {
            BACNET_LOG_ERROR_AT(decoder.Site(), "Failed to decode the %s", Derived::kField);
            this->SetValid(false);
            return 0;
        }
        this->SetValid(arm_->IsValid());
        return decoder.Consumed();
    }
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override {
        BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE_OF(Derived::kLogScope));
        if (!encoder.CheckArguments(true, nullptr)) {
            return 0;
        }
        if (!this->IsValid() || arm_ == nullptr || !arm_->IsValid()) {
            if (!this->IsValid()) {
                BACNET_LOG_ERROR_AT(encoder.Site(), "Invalid BACnet%s object", Derived::kWord);
            } else if (arm_ == nullptr) {
                BACNET_LOG_ERROR_AT(encoder.Site(), "%s is NULL", Derived::kWord);
            } else {
                BACNET_LOG_ERROR_AT(encoder.Site(), "%s is not valid", Derived::kWord);
            }
            encoder.Errors()->SetAbort(BACnetAbortReasonCode::kOther);
            return 0;
        }
        if (IsNone()) {
            const BACnetTag tag(choice_, BACnetTag::kContextSpecific, 0);
            const bool room = tag.GetEncodedLength() <= encoder.Room();
            if (!room) {
                encoder.Errors()->SetAbort(BACnetAbortReasonCode::kSegmentationNotSupported);
            }
            if (!encoder.Take(room ? tag.Encode(encoder.Position(), encoder.Room(), nullptr) : 0, nullptr,
                              BACnetMemberEncoder::FailureRecord::kKeepMemberRecord)) {
                BACNET_LOG_ERROR_AT(encoder.Site(), "Failed to encode the none %s", Derived::kWord);
                return 0;
            }
            return encoder.Written();
        }
        if (!encoder.Context(*arm_, choice_, nullptr, BACnetMemberEncoder::FailureRecord::kKeepMemberRecord)) {
            BACNET_LOG_ERROR_AT(encoder.Site(), "Failed to encode the %s", Derived::kField);
            return 0;
        }
        return encoder.Written();
    }
    // What Encode writes: the empty alternative's tag, or the arm with its
    // opening and closing tag; 0 without an arm.
    std::uint16_t GetEncodedLength() const override {
        if (arm_ == nullptr) {
            return 0;
        }
        const BACnetTag tag(choice_, BACnetTag::kContextSpecific, 0);
        if (IsNone()) {
            return tag.GetEncodedLength();
        }
        return static_cast<std::uint16_t>(arm_->GetEncodedLength() + 2 * tag.GetEncodedLength());
    }
    void Reset() override {
        BACnetObjectBase::Reset();
        arm_.reset();
        choice_ = 0;
    }
    // The same choice, and equal arms or none in both.
    bool IsEqual(const BACnetObjectBase* other) const override {
        const auto* same = AsSameValue(static_cast<const Derived&>(*this), other);
        return same != nullptr && same->GetChoice() == choice_ && IsSameHeldValue(arm_.get(), same->GetArm());
    }
    // The arm, when there is one, without a name under the choice number.
    bool GetElements(RenderableElementList& elements) const override {
        if (arm_ != nullptr) {
            AddContextElement(elements, *arm_, "", choice_);
        }
        return true;
    }

    std::uint8_t GetChoice() const { return choice_; }
    // Still owned by the value; null when it holds none.
    const Arm* GetArm() const { return arm_.get(); }
    Arm* GetArm() { return arm_.get(); }

protected:
    BACnetParameterChoice() = default;
    // A copy whose arm could not be cloned whole (out of memory) holds none
    // and is not valid.
    BACnetParameterChoice(const BACnetParameterChoice& other)
        : BACnetValue<Derived, kDatatype>(other), choice_(other.choice_) {
        if (other.arm_ != nullptr) {
            arm_.reset(other.arm_->Clone());
            if (arm_ == nullptr || arm_->IsValid() != other.arm_->IsValid()) {
                Reset();
            }
        }
    }
    BACnetParameterChoice& operator=(const BACnetParameterChoice&) = delete;
    ~BACnetParameterChoice() override = default;

    // Holds `arm`, deleting the arm held before; the choice becomes its type
    // number and the value is as valid as the arm. A null arm leaves the
    // value empty (logged `Derived::kNullText`).
    bool TakeArm(Arm* arm) {
        Reset();
        if (arm == nullptr) {
            BACNET_LOG_ERROR_AT(BACNET_LOG_SITE_OF(Derived::kLogScope), "%s", Derived::kNullText);
            return false;
        }
        arm_.reset(arm);
        choice_ = Derived::ArmNumber(*arm);
        this->SetValid(arm->IsValid());
        return true;
    }

    // Whether an opening tag of `number` opens an arm of the family: refused
    // ("Invalid context number=[<number>]", reject reason 4) for the empty
    // alternative's number and for a number without an arm.
    static bool AcceptsNumber(BACnetMemberDecoder& decoder, std::uint8_t number) {
        if ((!Derived::kHasNone || number != Derived::kNoneNumber) && Derived::HasArm(number)) {
            return true;
        }
        BACNET_LOG_ERROR_AT(decoder.Site(), "Invalid context number=[%u]", static_cast<unsigned>(number));
        decoder.Errors()->SetReject(BACnetRejectReasonCode::kInvalidTag);
        return false;
    }

private:
    bool IsNone() const { return Derived::kHasNone && choice_ == Derived::kNoneNumber; }

    // A new empty arm of `number`, held with its number as the choice; the
    // value is as valid as it is. Out of memory: abort reason 9.
    bool TakeDecodedArm(BACnetMemberDecoder& decoder, std::uint8_t number) {
        arm_.reset(Derived::MakeArm(number));
        if (arm_ == nullptr) {
            BACNET_LOG_ERROR_AT(decoder.Site(), "Out of memory when creating the %s for type=[%u]", Derived::kWord,
                                static_cast<unsigned>(number));
            decoder.Errors()->SetAbort(BACnetAbortReasonCode::kOutOfResources);
            return false;
        }
        choice_ = number;
        this->SetValid(arm_->IsValid());
        return true;
    }

    std::uint8_t choice_ = 0;
    std::unique_ptr<Arm> arm_;
};

}  // namespace ZyrBACnetStack
