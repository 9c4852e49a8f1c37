#pragma once

#include "stack/datatypes/BACnetDateTime.h"
#include "stack/datatypes/BACnetError.h"
#include "stack/datatypes/BACnetHostNPort.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetPrimitiveOctSTRING.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetNetworkEnumerations.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// BACnetSCHubFunctionConnection: SEQUENCE { connection-state [0]
// BACnetSCConnectionState, connect-timestamp [1] BACnetDateTime,
// disconnect-timestamp [2] BACnetDateTime, peer-address [3]
// BACnetHostNPort, peer-vmac [4] OCTET STRING, peer-uuid [5] OCTET STRING,
// error [6] Error OPTIONAL, error-details [7] CharacterString OPTIONAL }: one
// element of SC_Hub_Function_Connection_Status, a peer of the hub function.
// Error and details belong to the states 2 and 3 only.
class BACnetSCHubFunctionConnection
    : public BACnetValue<BACnetSCHubFunctionConnection, BACnetStackDatatype::kSCHubFunctionConnection> {
    BACNET_LOG_CLASS(BACnetSCHubFunctionConnection)
public:
    BACnetSCHubFunctionConnection();
    BACnetSCHubFunctionConnection(const BACnetSCHubFunctionConnection& other) = default;
    BACnetSCHubFunctionConnection& operator=(const BACnetSCHubFunctionConnection& other) = default;
    ~BACnetSCHubFunctionConnection() override = default;

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    // Every member reset, not valid.
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "SCHubFunctionConnection"; }
    bool GetElements(RenderableElementList& elements) const override;

    // Each copies the value with its validity; SetValid(true) then marks
    // the whole value valid. The hub function reports connected peers only,
    // so error and details have no setter.
    bool SetConnectionState(std::uint32_t state);
    bool SetConnectTimestamp(const BACnetDateTime& timestamp);
    bool SetDisconnectTimestamp(const BACnetDateTime& timestamp);
    bool SetPeerAddress(const BACnetHostNPort& address);
    bool SetPeerVmac(const std::uint8_t* vmac, std::uint16_t length);
    bool SetPeerUuid(const std::uint8_t* uuid, std::uint16_t length);

    std::uint32_t GetConnectionState() const { return connectionState_.GetValue(); }
    const BACnetDateTime& GetConnectTimestamp() const { return connectTimestamp_; }
    const BACnetDateTime& GetDisconnectTimestamp() const { return disconnectTimestamp_; }
    const BACnetHostNPort& GetPeerAddress() const { return peerAddress_; }
    const BACnetPrimitiveOctSTRING& GetPeerVmac() const { return peerVmac_; }
    const BACnetPrimitiveOctSTRING& GetPeerUuid() const { return peerUuid_; }
    const BACnetError& GetError() const { return error_; }
    const BACnetPrimitiveCharSTRING& GetErrorDetails() const { return errorDetails_; }

private:
    BACnetSCConnectionState connectionState_;
    BACnetDateTime connectTimestamp_;
    BACnetDateTime disconnectTimestamp_;
    BACnetHostNPort peerAddress_;
    BACnetPrimitiveOctSTRING peerVmac_;
    BACnetPrimitiveOctSTRING peerUuid_;
    BACnetError error_;
    BACnetPrimitiveCharSTRING errorDetails_;
};

}  // namespace ZyrBACnetStack
