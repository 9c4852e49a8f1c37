#pragma once

#include "stack/encoding/BACnetObjectIdentifier.h"
#include "stack/encoding/BACnetPrimitiveBase.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/BACnetValueNameMap.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// BACnet Object Identifier (application tag 12): a 10-bit object type and a
// 22-bit instance packed into four octets. Renders its type by the names
// that the enumeration of object types registers (UseObjectTypeNames).
class BACnetPrimitiveObjectIdentifier
    : public BACnetValue<BACnetPrimitiveObjectIdentifier, BACnetStackDatatype::kObjectIdentifier, BACnetPrimitiveBase> {
    BACNET_LOG_CLASS(BACnetPrimitiveObjectIdentifier)
public:
    BACnetPrimitiveObjectIdentifier();
    BACnetPrimitiveObjectIdentifier(std::uint16_t objectType, std::uint32_t instance);

    // Stores a type of at most 1023 and an instance of at most 4194303 and
    // marks the value valid; anything else resets the value and gives false.
    bool SetValue(std::uint16_t objectType, std::uint32_t instance);
    std::uint16_t GetObjectType() const { return GetObjectType(rawValue_); }
    std::uint32_t GetObjectInstance() const { return GetObjectInstance(rawValue_); }
    BACnetObjectIdentifier GetObjectIdentifier() const { return BACnetObjectIdentifier(rawValue_); }

    static std::uint16_t GetObjectType(std::uint32_t rawValue) { return BACnetObjectIdentifier(rawValue).GetObjectType(); }
    static std::uint32_t GetObjectInstance(std::uint32_t rawValue) {
        return BACnetObjectIdentifier(rawValue).GetObjectInstance();
    }
    // Packs the two fields without checking them: bits beyond each field are
    // dropped. Callers that need the range check use SetValue or
    // BACnetObjectIdentifier::Make.
    static constexpr std::uint32_t MakeRawValue(std::uint16_t objectType, std::uint32_t instance) {
        return (std::uint32_t{objectType} & BACnetObjectIdentifier::kMaxObjectType) << 22 |
               (instance & BACnetObjectIdentifier::kMaxInstance);
    }

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override { return GetNumericEncodedLength(); }
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "ObjectIdentifier"; }
    // "analogInput, 1"; a type without a name shows as an unknown value.
    std::string GetValueText() const override;
    bool GetAttributes(RenderableAttributes& attributes) const override;

    // The names of the object types, built on first use.
    using ObjectTypeNames = const BACnetValueNameMap& (*)();
    // Records the names that GetValueText renders the type by; meant for a
    // global of the enumeration's source. Before it runs, and for a missing
    // function (refused, false), every type shows as an unknown value.
    static bool UseObjectTypeNames(ObjectTypeNames names);

private:
    static constexpr std::uint32_t kContentLength = 4;

    std::uint32_t rawValue_ = 0;
};

}  // namespace ZyrBACnetStack
