#pragma once

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/datatypes/BACnetSequenceField.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace ZyrBACnetStack {

// Base of a value class of datatype `kDatatype` that is a SEQUENCE of
// members, all embedded in the class: it supplies the codec, comparison and
// rendering from the class's list of fields (see BACnetSequenceField).
// `Derived` declares, with BACNET_SEQUENCE_VALUE_MEMBERS:
//   - `Fields() const`: an array of its fields, in the order of the encoding;
//   - `kInvalidText`: logged when a value that is not valid is encoded;
// and where it differs from the defaults below:
//   - `kDecodeArgumentsText`: logged when Decode has no octets (reject reason
//     0); null logs nothing;
//   - `kEncodeArgumentLog`: whether Encode also logs a missing buffer and a
//     lack of room (abort reasons 0 and 4) or only records them;
//   - `CheckDecoded(decoder)`: the checks of the decoded members together
//     (ranges, consistency), which log and record their own refusal.
//
// Decode resets the value first; a refused decode leaves it not valid. The
// value is valid after a decode or a setter, while every required member and
// every list is valid, so a copy cut short by a lack of memory is not. Its
// name is the class name without "BACnet". Copies are member-wise.
template <class Derived, std::uint8_t kDatatype>
class BACnetSequenceValue : public BACnetValue<Derived, kDatatype> {
public:
    static constexpr const char* kDecodeArgumentsText = nullptr;
    static constexpr BACnetMemberEncoder::ArgumentLog kEncodeArgumentLog =
        BACnetMemberEncoder::ArgumentLog::kInvalidOnly;

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override {
        BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE_OF(Derived::kLogScope));
        Self().Reset();
        if (!decoder.CheckArguments(Derived::kDecodeArgumentsText) || !DecodeFields(decoder, Self().Fields()) ||
            !Self().CheckDecoded(decoder)) {
            return 0;
        }
        this->SetValid(true);
        return decoder.Consumed();
    }
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override {
        BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE_OF(Derived::kLogScope));
        if (!encoder.CheckArguments(Self().IsValid(), Derived::kInvalidText, Derived::kEncodeArgumentLog) ||
            !EncodeFields(encoder, Self().Fields())) {
            return 0;
        }
        return encoder.Written();
    }
    std::uint16_t GetEncodedLength() const override { return GetFieldsEncodedLength(Self().Fields()); }
    void Reset() override {
        ResetFields(Self().Fields());
        BACnetObjectBase::Reset();
    }
    bool IsValid() const override { return BACnetObjectBase::IsValid() && AreFieldsWhole(Self().Fields()); }
    bool IsEqual(const BACnetObjectBase* other) const override {
        const Derived* same = AsSameValue(Self(), other);
        return same != nullptr && AreSameFields(Self().Fields(), same->Fields());
    }

    std::string GetName() const override {
        constexpr std::string_view kPrefix = "ZyrBACnetStack::BACnet";
        return std::string(std::string_view(Derived::kLogScope).substr(kPrefix.size()));
    }
    bool GetElements(RenderableElementList& elements) const override {
        AddFieldElements(elements, Self().Fields());
        return true;
    }

protected:
    BACnetSequenceValue() = default;
    BACnetSequenceValue(const BACnetSequenceValue&) = default;
    BACnetSequenceValue& operator=(const BACnetSequenceValue&) = default;
    ~BACnetSequenceValue() override = default;

    // No checks beyond those of the members.
    bool CheckDecoded(BACnetMemberDecoder& /*decoder*/) { return true; }

private:
    Derived& Self() { return static_cast<Derived&>(*this); }
    const Derived& Self() const { return static_cast<const Derived&>(*this); }
};

}  // namespace ZyrBACnetStack

// What every SEQUENCE value declares first: its log scope, under which the
// base logs, and access for the base to its fields and hooks.
#define BACNET_SEQUENCE_VALUE_MEMBERS(Class) \
    BACNET_LOG_CLASS(Class)                  \
    friend BACnetSequenceValue;
