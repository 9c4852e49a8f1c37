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
#include <string_view>

namespace ZyrBACnetStack {

// BACnetSCDirectConnection: SEQUENCE { uri [0] CharacterString,
// connection-state [1] BACnetSCConnectionState, connect-timestamp [2]
// BACnetDateTime, disconnect-timestamp [3] BACnetDateTime, peer-address [4]
// BACnetHostNPort OPTIONAL, peer-vmac [5] OCTET STRING (SIZE(6)) OPTIONAL,
// peer-uuid [6] OCTET STRING (SIZE(16)) OPTIONAL, error [7] Error OPTIONAL,
// error-details [8] CharacterString OPTIONAL }: the status of one direct
// connection (SC_Direct_Connect_Connection_Status). Error and details
// belong to the states 2 and 3 only.
class BACnetSCDirectConnection
    : public BACnetValue<BACnetSCDirectConnection, BACnetStackDatatype::kSCDirectConnection> {
    BACNET_LOG_CLASS(BACnetSCDirectConnection)
public:
    // Not valid until the URI or the state is set; both time stamps unspecified.
    BACnetSCDirectConnection();
    BACnetSCDirectConnection(const BACnetSCDirectConnection& other) = default;
    BACnetSCDirectConnection& operator=(const BACnetSCDirectConnection& other) = default;
    ~BACnetSCDirectConnection() override = default;

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "SCDirectConnection"; }
    // One element per encoded field, each under its context tag.
    bool GetElements(RenderableElementList& elements) const override;

    bool SetConnectionUri(std::string_view uri);
    // 0 to 3.
    bool SetConnectionState(std::uint32_t state);
    bool SetConnectTimestamp(const BACnetDateTime& timestamp);
    // Exactly 6 and 16 octets.
    bool SetPeerVmac(const std::uint8_t* vmac, std::uint16_t length);
    bool SetPeerUuid(const std::uint8_t* uuid, std::uint16_t length);

    std::string GetConnectionUri() const { return uri_.GetValue(); }
    std::uint32_t GetConnectionState() const { return connectionState_.GetValue(); }
    const BACnetDateTime& GetConnectTimestamp() const { return connectTimestamp_; }
    const BACnetDateTime& GetDisconnectTimestamp() const { return disconnectTimestamp_; }
    // Not valid when absent.
    const BACnetHostNPort& GetPeerAddress() const { return peerAddress_; }
    const std::uint8_t* GetPeerVmac() const { return peerVmac_.IsValid() ? peerVmac_.GetValue() : nullptr; }
    std::uint16_t GetPeerVmacLength() const;
    const std::uint8_t* GetPeerUuid() const { return peerUuid_.IsValid() ? peerUuid_.GetValue() : nullptr; }
    const BACnetError& GetError() const { return error_; }
    const BACnetPrimitiveCharSTRING& GetErrorDetails() const { return errorDetails_; }

private:
    BACnetPrimitiveCharSTRING uri_;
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
