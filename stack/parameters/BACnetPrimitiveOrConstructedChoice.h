#pragma once

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveBase.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableElementList.h"
#include "stack/encoding/RenderableValue.h"
#include "stack/parameters/BACnetParameterSteps.h"

#include <cstdint>
#include <memory>

namespace ZyrBACnetStack {

// A CHOICE of application-tagged primitives and one constructed
// alternative, a `Constructed` between the opening and the closing context
// tag 0: a parameter of the extended parameters, the new value of
// change-of-discrete-value notifications. It holds one alternative or none:
// an owned primitive, or the constructed member, which counts as held when
// it is valid. The value is valid exactly when it holds one.
//
// Decode reads one alternative from the start of the octets: an application
// tag that `Derived::IsPrimitiveArm` accepts, or the opening tag [0]; any
// other tag is refused with reject reason 4. The setters that take an
// object over delete it when they refuse it and then leave the value as it
// was. `Derived` declares its log scope with BACNET_LOG_CLASS and `friend
// Inherited`, names the value in its log lines (`kWhat`) and names the two
// alternatives, the words of its log lines and the render names, in
// `kMembers`: the primitive first, the constructed member second.
template <class Derived, std::uint8_t kDatatype, class Constructed>
class BACnetPrimitiveOrConstructedChoice : public BACnetValue<Derived, kDatatype> {
public:
    using Inherited = BACnetPrimitiveOrConstructedChoice;
    static constexpr std::uint8_t kConstructedTag = 0;

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override {
        BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE_OF(Derived::kLogScope));
        if (!decoder.CheckArguments("Invalid parameters")) {
            return 0;
        }
        this->Reset();
        BACnetTag tag;
        if (!decoder.PeekTag(tag)) {
            BACNET_LOG_ERROR_AT(decoder.Site(), "Failed to decode the tag of the %s", Derived::kWhat);
            decoder.Errors()->SetReject(BACnetRejectReasonCode::kOther);
            return 0;
        }
        if (tag.IsContextSpecific()) {
            if (!tag.IsOpeningTag(kConstructedTag)) {
                BACNET_LOG_ERROR_AT(decoder.Site(), "Expected the %s [0] opening tag, got context tagNumber=[%u]",
                                    Derived::kMembers[1].name, static_cast<unsigned>(tag.GetTagNumber()));
                decoder.Errors()->SetReject(BACnetRejectReasonCode::kInvalidTag);
                return 0;
            }
            if (!decoder.Required(constructed_, kConstructedTag, nullptr)) {
                LogMemberFailure(decoder.Site(), "decode", 1);
                this->Reset();
                return 0;
            }
        } else if (!DecodePrimitive(decoder, tag.GetTagNumber())) {
            return 0;
        }
        this->SetValid(true);
        return decoder.Consumed();
    }
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override {
        using Record = BACnetMemberEncoder::FailureRecord;
        BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE_OF(Derived::kLogScope));
        if (!CheckValueToEncode(encoder, this->IsValid(), ClassName())) {
            return 0;
        }
        if (HoldsConstructed()) {
            if (!encoder.Context(constructed_, kConstructedTag, nullptr, Record::kKeepMemberRecord)) {
                LogMemberFailure(encoder.Site(), "encode", 1);
                return 0;
            }
        } else if (primitive_ != nullptr) {
            if (!encoder.Plain(*primitive_, nullptr, Record::kKeepMemberRecord)) {
                LogMemberFailure(encoder.Site(), "encode", 0);
                return 0;
            }
        } else {
            BACNET_LOG_ERROR_AT(encoder.Site(), "The %s is valid but holds no CHOICE alternative", Derived::kWhat);
            encoder.Errors()->SetAbort(BACnetAbortReasonCode::kOther);
            return 0;
        }
        return encoder.Written();
    }
    // The constructed member with its two tags, or the primitive; 0 for none.
    std::uint16_t GetEncodedLength() const override {
        if (HoldsConstructed()) {
            return static_cast<std::uint16_t>(constructed_.GetEncodedLength() + 2);
        }
        return primitive_ != nullptr ? primitive_->GetEncodedLength() : 0;
    }
    void Reset() override {
        BACnetObjectBase::Reset();
        primitive_.reset();
        constructed_.Reset();
    }
    // The same alternative with an equal value, or none in both.
    bool IsEqual(const BACnetObjectBase* other) const override {
        const auto* same = AsSameValue(static_cast<const Derived&>(*this), other);
        return same != nullptr && IsSameHeldValue(primitive_.get(), same->GetPrimitive()) &&
               IsSameOptionalMember(constructed_, same->GetConstructed());
    }
    // The held alternative: the constructed member under its render name and
    // context tag 0, or the primitive under its render name.
    bool GetElements(RenderableElementList& elements) const override {
        if (HoldsConstructed()) {
            AddContextElement(elements, constructed_, Derived::kMembers[1].renderName, kConstructedTag);
        } else if (primitive_ != nullptr) {
            RenderableValue::AddElement(elements, primitive_.get(), Derived::kMembers[0].renderName,
                                        BACnetObjectBase::kNoContextTag, "");
        }
        return true;
    }

    // Holds `primitive`, dropping what was held: refused when it is null,
    // not valid or of a datatype that is no alternative.
    bool SetPrimitiveAndTakeControl(BACnetPrimitiveBase* primitive) {
        if (primitive != nullptr && primitive == primitive_.get()) {
            return true;
        }
        std::unique_ptr<BACnetPrimitiveBase> owned(primitive);
        if (owned == nullptr || !owned->IsValid() || !Derived::IsPrimitiveArm(owned->GetDatatype())) {
            BACNET_LOG_ERROR_AT(BACNET_LOG_SITE_OF(Derived::kLogScope), "invalid primitive for the %s", Derived::kWhat);
            return false;
        }
        this->Reset();
        primitive_ = std::move(owned);
        this->SetValid(true);
        return true;
    }

    bool HoldsConstructed() const { return constructed_.IsValid(); }
    // Still owned by the value; null when it holds none.
    const BACnetPrimitiveBase* GetPrimitive() const { return primitive_.get(); }
    const Constructed& GetConstructed() const { return constructed_; }

protected:
    BACnetPrimitiveOrConstructedChoice() { BACnetPrimitiveOrConstructedChoice::Reset(); }
    // A copy whose primitive could not be cloned (out of memory), or whose
    // constructed member could not be copied, holds nothing and is not valid.
    BACnetPrimitiveOrConstructedChoice(const BACnetPrimitiveOrConstructedChoice& other)
        : BACnetValue<Derived, kDatatype>(other), constructed_(other.constructed_) {
        if (other.primitive_ != nullptr) {
            primitive_.reset(static_cast<BACnetPrimitiveBase*>(other.primitive_->Clone()));
        }
        const bool whole = (other.primitive_ == nullptr || primitive_ != nullptr) &&
                           constructed_.IsValid() == other.constructed_.IsValid();
        if (!whole) {
            Reset();
        }
        this->SetValid(whole && other.IsValid());
    }
    BACnetPrimitiveOrConstructedChoice& operator=(const BACnetPrimitiveOrConstructedChoice&) = delete;
    ~BACnetPrimitiveOrConstructedChoice() override = default;

    // Holds a copy of `constructed`, dropping what was held, and deletes it:
    // refused (logged at `site`) when it is null or not valid.
    bool SetConstructedAndTakeControl(Constructed* constructed, BACnetLogSite site) {
        const std::unique_ptr<Constructed> owned(constructed);
        if (owned == nullptr || !owned->IsValid()) {
            BACNET_LOG_ERROR_AT(site, "invalid %s for the %s", Derived::kMembers[1].name, Derived::kWhat);
            return false;
        }
        return SetConstructed(*owned);
    }
    // Holds a copy of `constructed`, dropping what was held; false, holding
    // nothing, when the copy is not valid.
    bool SetConstructed(const Constructed& constructed) {
        this->Reset();
        constructed_ = constructed;
        if (!constructed_.IsValid()) {
            constructed_.Reset();
        }
        this->SetValid(constructed_.IsValid());
        return this->IsValid();
    }

private:
    static const char* ClassName() { return ClassNameOfScope(Derived::kLogScope); }

    void LogMemberFailure(BACnetLogSite site, const char* operation, int member) const {
        BACNET_LOG_ERROR_AT(site, "Failed to %s the %s of the %s", operation, Derived::kMembers[member].name,
                            Derived::kWhat);
    }
    bool DecodePrimitive(BACnetMemberDecoder& decoder, std::uint8_t tagNumber) {
        if (!Derived::IsPrimitiveArm(tagNumber)) {
            BACNET_LOG_ERROR_AT(decoder.Site(), "No alternative of the %s CHOICE for application tagNumber=[%u]",
                                Derived::kWhat, static_cast<unsigned>(tagNumber));
            decoder.Errors()->SetReject(BACnetRejectReasonCode::kInvalidTag);
            return false;
        }
        primitive_.reset(BACnetPrimitiveBase::PrimitiveFactory(tagNumber));
        if (primitive_ == nullptr) {
            BACNET_LOG_ERROR_AT(decoder.Site(), "Out of memory when creating the primitive of the %s", Derived::kWhat);
            decoder.Errors()->SetAbort(BACnetAbortReasonCode::kOutOfResources);
            return false;
        }
        if (!decoder.Plain(*primitive_, nullptr)) {
            LogMemberFailure(decoder.Site(), "decode", 0);
            primitive_.reset();
            return false;
        }
        return true;
    }

    std::unique_ptr<BACnetPrimitiveBase> primitive_;
    Constructed constructed_;
};

}  // namespace ZyrBACnetStack
