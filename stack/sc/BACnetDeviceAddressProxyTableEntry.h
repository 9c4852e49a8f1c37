#pragma once

#include "stack/datatypes/BACnetAddress.h"
#include "stack/datatypes/BACnetDateTime.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/parameters/BACnetIAmRequest.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// BACnetDeviceAddressProxyTableEntry: SEQUENCE { address [0] BACnetAddress,
// i-am [1] I-Am-Request, last-i-am-time [2] BACnetDateTime }: one entry of a
// Network Port's Device_Address_Proxy_Table. Nothing in this system fills
// such a table; the entry decodes, encodes, copies and compares. Its members
// are reached directly.
class BACnetDeviceAddressProxyTableEntry
    : public BACnetValue<BACnetDeviceAddressProxyTableEntry, BACnetStackDatatype::kDeviceAddressProxyTableEntry> {
    BACNET_LOG_CLASS(BACnetDeviceAddressProxyTableEntry)
public:
    BACnetDeviceAddressProxyTableEntry();

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "DeviceAddressProxyTableEntry"; }
    // "Address", "IAm" and "LastIAmTime".
    bool GetElements(RenderableElementList& elements) const override;

    BACnetAddress& GetAddress() { return address_; }
    const BACnetAddress& GetAddress() const { return address_; }
    BACnetIAmRequest& GetIAm() { return iAm_; }
    const BACnetIAmRequest& GetIAm() const { return iAm_; }
    BACnetDateTime& GetLastIAmTime() { return lastIAmTime_; }
    const BACnetDateTime& GetLastIAmTime() const { return lastIAmTime_; }

private:
    BACnetAddress address_;
    BACnetIAmRequest iAm_;
    BACnetDateTime lastIAmTime_;
};

}  // namespace ZyrBACnetStack
