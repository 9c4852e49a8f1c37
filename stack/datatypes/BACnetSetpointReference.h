#pragma once

#include "stack/datatypes/BACnetObjectPropertyReference.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// BACnetSetpointReference: the Loop's reference to the property that holds
// its setpoint, a SEQUENCE of one optional reference [0]. A valid value may
// hold no reference; it then takes and writes no octets, so Decode and
// Encode answer 0 for it without refusing.
class BACnetSetpointReference : public BACnetValue<BACnetSetpointReference, BACnetStackDatatype::kSetpointReference> {
    BACNET_LOG_CLASS(BACnetSetpointReference)
public:
    BACnetSetpointReference();

    // No octets, or octets that do not start with context tag [0], give a
    // value without a reference (nothing consumed, nothing recorded).
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    // Between an opening and a closing tag `tagNumber`, which are all that
    // a value without a reference writes.
    std::uint16_t EncodeWithContext(std::uint8_t* buffer, std::uint16_t capacity,
                                    BACnetStackErrorContainer* errorContainer, std::uint8_t tagNumber) const override;
    // The reference with its two tags; 0 without a reference.
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    // Both without a reference, or equal references.
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "SetpointReference"; }
    // "SetpointReference" when a reference is held, without a context tag.
    bool GetElements(RenderableElementList& elements) const override;

    bool HasReference() const { return reference_.IsValid(); }
    const BACnetObjectPropertyReference& GetReference() const { return reference_; }

private:
    static constexpr std::uint8_t kReferenceTag = 0;

    BACnetObjectPropertyReference reference_;
};

}  // namespace ZyrBACnetStack
