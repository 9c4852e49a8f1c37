#pragma once

#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableElementList.h"

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetMemberDecoder;
class BACnetMemberEncoder;

// What Who-Am-I and You-Are identify a device by (ANSI/ASHRAE 135 clause
// 21): vendor identifier (an Unsigned16), model name and serial number, each
// application-tagged.
class BACnetDeviceIdentity {
    BACNET_LOG_CLASS(BACnetDeviceIdentity)
public:
    static constexpr std::uint32_t kLargestVendorId = 65535;

    BACnetDeviceIdentity() { Reset(); }

    // A vendor identifier above 65535 is refused with reject reason 6, the
    // log line naming `serviceName` ("Who-Am-I", "You-Are").
    bool Decode(BACnetMemberDecoder& decoder, const char* serviceName);
    bool Encode(BACnetMemberEncoder& encoder) const;
    std::uint16_t GetEncodedLength() const;
    void Reset();
    bool IsEqual(const BACnetDeviceIdentity& other) const;
    void AddElements(RenderableElementList& elements) const;

    void Set(std::uint16_t vendorId, const BACnetPrimitiveCharSTRING& modelName,
             const BACnetPrimitiveCharSTRING& serialNumber);

    std::uint32_t GetVendorId() const { return vendorId_.GetValue(); }
    const BACnetPrimitiveCharSTRING& GetModelName() const { return modelName_; }
    const BACnetPrimitiveCharSTRING& GetSerialNumber() const { return serialNumber_; }

private:
    BACnetPrimitiveUINT vendorId_;
    BACnetPrimitiveCharSTRING modelName_;
    BACnetPrimitiveCharSTRING serialNumber_;
};

}  // namespace ZyrBACnetStack
