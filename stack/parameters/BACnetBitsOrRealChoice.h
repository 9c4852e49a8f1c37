#pragma once

#include "stack/datatypes/BACnetChosenArm.h"
#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveBitSTRING.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableElementList.h"
#include "stack/parameters/BACnetParameterSteps.h"

#include <cstdint>

namespace ZyrBACnetStack {

// The CHOICE of a BIT STRING [0] and a REAL [1] of change-of-value: the COV
// criteria of its event parameters and the new value of its notification
// parameters, both of datatype 157. Both members are held; the chosen one
// is the valid one, [0] when both are. Decode reads one context-tagged
// member and refuses any other tag (reject reason 4). `Derived` names the
// two members, the words of its log lines and render names, in
// `kMembers`, and declares its log scope with BACNET_LOG_CLASS and
// `friend Inherited`.
template <class Derived>
class BACnetBitsOrRealChoice
    : public BACnetValue<Derived, BACnetStackDatatype::kEventParameterChangeOfValueCovCriteria> {
public:
    using Inherited = BACnetBitsOrRealChoice;
    static constexpr std::uint8_t kBitsTag = 0;
    static constexpr std::uint8_t kRealTag = 1;

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override {
        BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE_OF(Derived::kLogScope));
        if (!decoder.CheckArguments("Invalid parameters")) {
            return 0;
        }
        this->Reset();
        BACnetTag tag;
        if (!PeekContextArmTag(decoder, tag, 2)) {
            return 0;
        }
        const std::uint8_t choice = tag.GetTagNumber();
        BACnetObjectBase& member = choice == kBitsTag ? static_cast<BACnetObjectBase&>(bits_) : real_;
        if (!decoder.Required(member, choice, nullptr)) {
            BACNET_LOG_ERROR_AT(decoder.Site(), "Failed to decode %s", Derived::kMembers[choice].name);
            return 0;
        }
        this->SetValid(true);
        return decoder.Consumed();
    }
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override {
        BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE_OF(Derived::kLogScope));
        if (!CheckValueToEncode(encoder, this->IsValid(), ClassName())) {
            return 0;
        }
        return EncodeContextChoice(encoder, Chosen(), Choice(), ClassName()) ? encoder.Written() : 0;
    }
    std::uint16_t GetEncodedLength() const override {
        const BACnetObjectBase* chosen = Chosen();
        return chosen != nullptr ? chosen->GetEncodedLength() : 0;
    }
    void Reset() override {
        BACnetObjectBase::Reset();
        bits_.Reset();
        real_.Reset();
    }
    // The same member chosen, with an equal value.
    bool IsEqual(const BACnetObjectBase* other) const override {
        const auto* same = AsSameValue(static_cast<const Derived&>(*this), other);
        return same != nullptr && IsSameOptionalMember(bits_, same->GetBits()) &&
               IsSameOptionalMember(real_, same->GetReal());
    }
    // The chosen member under its render name and context tag.
    bool GetElements(RenderableElementList& elements) const override {
        if (const BACnetObjectBase* chosen = Chosen()) {
            AddContextElement(elements, *chosen, Derived::kMembers[Choice()].renderName, Choice());
        }
        return true;
    }

    // Choose the bit string (the REAL) with its value.
    bool SetBits(const bool* bits, std::uint32_t count) {
        this->Reset();
        bits_.SetContextTag(kBitsTag);
        this->SetValid(bits_.SetValue(bits, count));
        return this->IsValid();
    }
    bool SetReal(float value) {
        this->Reset();
        real_.SetContextTag(kRealTag);
        this->SetValid(real_.SetValue(value));
        return this->IsValid();
    }

    const BACnetPrimitiveBitSTRING& GetBits() const { return bits_; }
    const BACnetPrimitiveREAL& GetReal() const { return real_; }
    // The chosen member, still owned by the value; null when none is.
    const BACnetObjectBase* Chosen() const {
        return bits_.IsValid() ? static_cast<const BACnetObjectBase*>(&bits_) : real_.IsValid() ? &real_ : nullptr;
    }

protected:
    BACnetBitsOrRealChoice() { BACnetBitsOrRealChoice::Reset(); }

private:
    static const char* ClassName() { return ClassNameOfScope(Derived::kLogScope); }
    std::uint8_t Choice() const { return bits_.IsValid() ? kBitsTag : kRealTag; }

    BACnetPrimitiveBitSTRING bits_;
    BACnetPrimitiveREAL real_;
};

}  // namespace ZyrBACnetStack
