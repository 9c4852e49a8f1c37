#pragma once

#include "stack/datatypes/BACnetAddress.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// BACnetRecipient: a CHOICE of a device [0] (its object identifier) or an
// address [1] (network number and MAC). The arm is the member that is valid;
// the setters keep at most one valid. A recipient with neither is empty and
// equals nothing, not even another empty one.
class BACnetRecipient : public BACnetValue<BACnetRecipient, BACnetStackDatatype::kRecipient> {
    BACNET_LOG_CLASS(BACnetRecipient)
public:
    static constexpr std::uint8_t kDeviceTag = 0;
    static constexpr std::uint8_t kAddressTag = 1;

    BACnetRecipient();
    // The address arm; logs when the address is not valid.
    explicit BACnetRecipient(const BACnetAddress& address);
    BACnetRecipient(const BACnetRecipient& other);
    BACnetRecipient& operator=(const BACnetRecipient& other);
    ~BACnetRecipient() override = default;

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "Recipient"; }
    bool GetElements(RenderableElementList& elements) const override;

    // Each refuses an argument that is not valid and then changes nothing;
    // otherwise it selects its arm and resets the other. The device's object
    // type is not checked.
    bool SetDevice(const BACnetPrimitiveObjectIdentifier& device);
    bool SetAddress(const BACnetAddress& address);

    bool IsDevice() const { return device_.IsValid(); }
    bool IsAddress() const { return !device_.IsValid() && address_.IsValid(); }
    const BACnetPrimitiveObjectIdentifier& GetDevice() const { return device_; }
    const BACnetAddress& GetAddress() const { return address_; }

private:
    BACnetPrimitiveObjectIdentifier device_;
    BACnetAddress address_;
};

}  // namespace ZyrBACnetStack
