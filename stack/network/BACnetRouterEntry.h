#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveOctSTRING.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// BACnetRouterEntry: SEQUENCE { network-number [0] Unsigned16, mac-address
// [1] OCTET STRING, status [2] ENUMERATED { available (0), busy (1),
// disconnected (2) }, performance-index [3] Unsigned8 OPTIONAL }, an
// element of a Network Port's Routing_Table. The MAC holds at most 7 octets.
class BACnetRouterEntry : public BACnetValue<BACnetRouterEntry, BACnetStackDatatype::kRouterEntry> {
    BACNET_LOG_CLASS(BACnetRouterEntry)
public:
    static constexpr std::uint8_t kMaxMacLength = 7;
    static constexpr std::uint8_t kMaxStatus = 2;

    BACnetRouterEntry();

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    // The same members and the same presence of the performance index.
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "RouterEntry"; }
    bool GetElements(RenderableElementList& elements) const override;
    // "networkNumber" and "status" in decimal.
    bool GetAttributes(RenderableAttributes& attributes) const override;

    // Sets every member; refuses a MAC of more than 7 octets and a status
    // above 2. The entry is valid only when all were set.
    bool SetRouterEntry(std::uint16_t networkNumber, const std::uint8_t* mac, std::uint8_t macLength,
                        std::uint8_t status, bool hasPerformanceIndex, std::uint8_t performanceIndex);

    std::uint16_t GetNetworkNumber() const { return static_cast<std::uint16_t>(networkNumber_.GetValue()); }
    const std::uint8_t* GetMacAddress() const { return macAddress_.GetValue(); }
    std::uint8_t GetMacAddressLength() const { return static_cast<std::uint8_t>(macAddress_.GetLength()); }
    std::uint32_t GetStatus() const { return status_.GetValue(); }
    bool HasPerformanceIndex() const { return performanceIndex_.IsValid(); }
    std::uint8_t GetPerformanceIndex() const { return static_cast<std::uint8_t>(performanceIndex_.GetValue()); }

private:
    BACnetPrimitiveUINT networkNumber_;
    BACnetPrimitiveOctSTRING macAddress_;
    BACnetPrimitiveENUM status_;
    BACnetPrimitiveUINT performanceIndex_;
};

}  // namespace ZyrBACnetStack
