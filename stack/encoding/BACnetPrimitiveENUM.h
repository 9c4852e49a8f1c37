#pragma once

#include "stack/encoding/BACnetPrimitiveBase.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/BACnetValueNameMap.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace ZyrBACnetStack {

// The BACnet Enumerated primitive (application tag 9, ANSI/ASHRAE 135 clause
// 20.2.11): one unsigned 32-bit value in the fewest octets that hold it, in
// application or context-tagged form. The base of every enumeration class,
// which adds the names of its values and, in a few classes, a range check.
class BACnetPrimitiveENUM
    : public BACnetValue<BACnetPrimitiveENUM, BACnetStackDatatype::kEnumerated, BACnetPrimitiveBase> {
    BACNET_LOG_CLASS(BACnetPrimitiveENUM)
public:
    // Not valid until a value is set or decoded.
    BACnetPrimitiveENUM();
    // Valid, with no range check whatever the class.
    explicit BACnetPrimitiveENUM(std::uint32_t value);
    // Copies value, validity and tag; no range check.
    BACnetPrimitiveENUM(const BACnetPrimitiveENUM& other);
    // Stores the value through the target's own SetValue; a value it refuses
    // leaves the target not valid and copies nothing else.
    BACnetPrimitiveENUM& operator=(const BACnetPrimitiveENUM& other);
    ~BACnetPrimitiveENUM() override = default;

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    // Same datatype and value; the class, validity and tags are not compared.
    bool IsEqual(const BACnetObjectBase* other) const override;

    // Stores the value in the fewest octets and marks the object valid.
    virtual bool SetValue(std::uint32_t value);
    // The names of this class's values; empty for the plain primitive.
    virtual const BACnetValueNameMap& GetValueNames() const;
    std::uint32_t GetValue() const { return value_; }

    std::string GetName() const override;
    // The value's name, or the text for a value without a name.
    std::string GetValueText() const override;
    // The primitive's attributes and "value" in decimal.
    bool GetAttributes(RenderableAttributes& attributes) const override;

    // The name of `value` in `names`, or "Unknown Enumeration Value (<value>)".
    static std::string EnumValueToString(std::uint32_t value, const BACnetValueNameMap& names);

    // A new object, in its default state, of the enumeration class that the
    // property holds in objects of that type; null for a property that is not
    // an enumeration there (logged). The caller owns the object. Made by the
    // factory the value library's registration hands in
    // (BACnetObjectFactoryRegistry::RegisterEnumerationFactory); null, logged,
    // before it.
    static BACnetPrimitiveENUM* EnumerationFactory(std::uint16_t objectType, std::uint32_t propertyIdentifier);

private:
    std::uint32_t value_ = 0;
};

// Reads an unsigned decimal number that fills the whole text, with an
// optional leading plus sign and nothing else; at most 4294967295. On failure
// returns false and leaves 0 in `value`.
bool StringToUInt(std::string_view text, std::uint32_t& value);

}  // namespace ZyrBACnetStack
