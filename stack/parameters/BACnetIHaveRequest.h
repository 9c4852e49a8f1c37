#pragma once

#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/parameters/BACnetUnconfirmedServiceRequest.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace ZyrBACnetStack {

// I-Have-Request (ANSI/ASHRAE 135 clause 21, unconfirmed service 1): SEQUENCE
// { deviceIdentifier, objectIdentifier, objectName }, all application-tagged;
// the answer to Who-Has.
class BACnetIHaveRequest
    : public BACnetValue<BACnetIHaveRequest, BACnetStackDatatype::kIHaveRequest, BACnetUnconfirmedServiceRequest> {
    BACNET_LOG_CLASS(BACnetIHaveRequest)
public:
    static constexpr std::uint32_t kServiceChoice = BACnetUnconfirmedServiceChoice::kIHave;

    // Empty and not valid.
    BACnetIHaveRequest();
    // Runs SetIHaveRequest; logs when it refuses.
    BACnetIHaveRequest(std::uint32_t deviceInstance, std::uint16_t objectType, std::uint32_t objectInstance,
                       std::string_view objectName);
    BACnetIHaveRequest(const BACnetIHaveRequest& other) = default;
    BACnetIHaveRequest& operator=(const BACnetIHaveRequest& other) = default;
    ~BACnetIHaveRequest() override = default;

    // The device identifier must be a device's. Octets after the members are
    // left to the caller.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::uint32_t GetServiceChoice() const override { return kServiceChoice; }

    std::string GetName() const override { return "IHaveRequest"; }
    bool GetElements(RenderableElementList& elements) const override;

    // The device `deviceInstance` (refused above 4194303), the object whose
    // type and instance are cut to their 10 and 22 bits, and its name in
    // character set 0 (refused from 256 octets on). Valid when all are
    // stored.
    bool SetIHaveRequest(std::uint32_t deviceInstance, std::uint16_t objectType, std::uint32_t objectInstance,
                         std::string_view objectName);

    std::uint32_t GetDeviceInstance() const { return deviceIdentifier_.GetObjectInstance(); }
    const BACnetPrimitiveObjectIdentifier& GetObjectIdentifier() const { return objectIdentifier_; }
    const BACnetPrimitiveCharSTRING& GetObjectName() const { return objectName_; }

private:
    BACnetPrimitiveObjectIdentifier deviceIdentifier_;
    BACnetPrimitiveObjectIdentifier objectIdentifier_;
    BACnetPrimitiveCharSTRING objectName_;
};

}  // namespace ZyrBACnetStack
