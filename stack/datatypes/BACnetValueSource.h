#pragma once

#include "stack/datatypes/BACnetAddress.h"
#include "stack/datatypes/BACnetDeviceObjectReference.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveNULL.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// BACnetValueSource: who commanded a value, a CHOICE of none [0] (NULL),
// object [1] (the object that wrote it) or address [2] (the network address
// of the requester). All three arm members always exist; only the chosen one
// is encoded, compared and rendered. A new one has no arm and is not valid.
class BACnetValueSource : public BACnetValue<BACnetValueSource, BACnetStackDatatype::kValueSource> {
    BACNET_LOG_CLASS(BACnetValueSource)
public:
    enum Choice : std::int8_t { kNoChoice = -1, kNone = 0, kObject = 1, kAddress = 2 };

    BACnetValueSource();

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    // What Encode writes: the chosen arm with its tags; 0 without an arm.
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    // The same arm holding an equal value; two values without an arm are
    // not equal.
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "ValueSource"; }
    // The chosen arm: "None", "Object" or "Address", without a context tag.
    bool GetElements(RenderableElementList& elements) const override;

    // The none arm. Never refuses.
    bool SetNone();
    // The address arm with a copy of `address`. Never refuses: the value
    // source is valid even when the address is not, and then does not
    // encode.
    bool SetAddress(const BACnetAddress& address);

    Choice GetChoice() const { return choice_; }
    bool IsAddress() const { return choice_ == kAddress; }
    const BACnetPrimitiveNULL& GetNone() const { return none_; }
    const BACnetDeviceObjectReference& GetObject() const { return object_; }
    const BACnetAddress& GetAddress() const { return address_; }

private:
    // The member of `choice`; null for no arm.
    const BACnetObjectBase* Arm(Choice choice) const;

    static constexpr std::uint8_t kNoneTag = 0;
    static constexpr std::uint8_t kObjectTag = 1;
    static constexpr std::uint8_t kAddressTag = 2;

    Choice choice_ = kNoChoice;
    BACnetPrimitiveNULL none_;
    BACnetDeviceObjectReference object_;
    BACnetAddress address_;
};

}  // namespace ZyrBACnetStack
