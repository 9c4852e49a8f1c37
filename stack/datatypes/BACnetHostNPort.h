#pragma once

#include "stack/datatypes/BACnetHostAddress.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace ZyrBACnetStack {

// BACnetHostNPort: SEQUENCE { host [0] BACnetHostAddress, port [1]
// Unsigned16 }, where a BACnet/SC peer or a BBMD can be reached.
class BACnetHostNPort : public BACnetObjectBase {
    BACNET_LOG_CLASS(BACnetHostNPort)
public:
    static constexpr std::uint8_t kDatatype = BACnetStackDatatype::kHostNPort;
    static constexpr std::uint8_t kHostTag = 0;
    static constexpr std::uint8_t kPortTag = 1;

    // Not valid, host and port reset.
    BACnetHostNPort();
    // Host none.
    explicit BACnetHostNPort(std::uint16_t port);
    BACnetHostNPort(std::string_view name, std::uint16_t port);
    BACnetHostNPort(const std::uint8_t* ipAddress, std::uint8_t length, std::uint16_t port);
    BACnetHostNPort(const BACnetHostNPort& other);
    BACnetHostNPort& operator=(const BACnetHostNPort& other);
    ~BACnetHostNPort() override = default;

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    BACnetObjectBase* Clone() const override;
    std::uint8_t GetDatatype() const override { return kDatatype; }
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "HostNPort"; }
    // "Host" and "Port".
    bool GetElements(RenderableElementList& elements) const override;

    // Set the host; the valid flag of this value stays as it is.
    bool SetHostNone();
    bool SetHostIpAddress(const std::uint8_t* octets, std::uint8_t length);
    bool SetHostName(std::string_view name);
    // Stores the port and makes this value valid.
    bool SetPort(std::uint16_t port);

    const BACnetHostAddress& GetHost() const { return host_; }
    std::uint16_t GetPort() const { return static_cast<std::uint16_t>(port_.GetValue()); }

private:
    BACnetHostAddress host_;
    BACnetPrimitiveUINT port_;
};

}  // namespace ZyrBACnetStack
