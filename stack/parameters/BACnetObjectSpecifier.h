#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetObjectIdentifier.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetObjectType.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// BACnetObjectSpecifier (ANSI/ASHRAE 135 clause 21): the object a CreateObject
// request creates, CHOICE { objectType [0], objectIdentifier [1] }: the type
// alone (the device picks the instance) or type and instance. At most one
// choice is present.
class BACnetObjectSpecifier : public BACnetValue<BACnetObjectSpecifier, BACnetStackDatatype::kObjectSpecifier> {
    BACNET_LOG_CLASS(BACnetObjectSpecifier)
public:
    static constexpr std::uint8_t kObjectTypeTag = 0;
    static constexpr std::uint8_t kObjectIdentifierTag = 1;
    // What the getters answer for the choice that is absent.
    static constexpr std::uint16_t kNoObjectType = 0xFFFF;
    static constexpr std::uint32_t kNoObjectInstance = 0xFFFFFFFF;

    // Neither choice, not valid.
    BACnetObjectSpecifier();
    // The source's choice through the setters; not valid when it has none.
    BACnetObjectSpecifier(const BACnetObjectSpecifier& other);
    BACnetObjectSpecifier& operator=(const BACnetObjectSpecifier& other);
    ~BACnetObjectSpecifier() override = default;

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    // The same choice with the same value; two empty specifiers differ.
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "ObjectSpecifier"; }
    // The present choice; false when there is none.
    bool GetElements(RenderableElementList& elements) const override;

    // Each replaces the other choice; always true.
    bool SetObjectType(std::uint16_t objectType);
    bool SetObjectIdentifier(BACnetObjectIdentifier objectIdentifier);

    // kNoObjectType unless the object type is the choice.
    std::uint16_t GetObjectType() const;
    // kNoObjectType and kNoObjectInstance unless the identifier is the choice.
    std::uint16_t GetObjectIdentifierType() const;
    std::uint32_t GetObjectIdentifierInstance() const;

private:
    BACnetObjectType objectType_;
    BACnetPrimitiveObjectIdentifier objectIdentifier_;
};

}  // namespace ZyrBACnetStack
