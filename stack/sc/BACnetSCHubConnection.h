#pragma once

#include "stack/datatypes/BACnetDateTime.h"
#include "stack/datatypes/BACnetError.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetNetworkEnumerations.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace ZyrBACnetStack {

// BACnetSCHubConnection: SEQUENCE { connection-state [0]
// BACnetSCConnectionState, connect-timestamp [1] BACnetDateTime,
// disconnect-timestamp [2] BACnetDateTime, error [3] Error OPTIONAL,
// error-details [4] CharacterString OPTIONAL }: the value of
// SC_Primary_Hub_Connection_Status and SC_Failover_Hub_Connection_Status.
// Error and details belong to the states 2 (disconnected with errors) and 3
// (failed to connect) only.
class BACnetSCHubConnection : public BACnetValue<BACnetSCHubConnection, BACnetStackDatatype::kSCHubConnection> {
    BACNET_LOG_CLASS(BACnetSCHubConnection)
public:
    // Not connected, both time stamps unspecified, valid.
    BACnetSCHubConnection();
    BACnetSCHubConnection(const BACnetSCHubConnection& other) = default;
    BACnetSCHubConnection& operator=(const BACnetSCHubConnection& other) = default;
    ~BACnetSCHubConnection() override = default;

    // An error or details in another state are dropped (logged); the value
    // is still taken.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "SCHubConnection"; }
    bool GetElements(RenderableElementList& elements) const override;

    // 0 to 3; a state without error drops the error and the details.
    bool SetConnectionState(std::uint32_t state);
    bool SetConnectTimestamp(const BACnetDateTime& timestamp);
    bool SetDisconnectTimestamp(const BACnetDateTime& timestamp);
    bool SetError(std::uint32_t errorClass, std::uint32_t errorCode);
    bool SetErrorDetails(std::string_view details);

    std::uint32_t GetConnectionState() const { return connectionState_.GetValue(); }
    const BACnetDateTime& GetConnectTimestamp() const { return connectTimestamp_; }
    const BACnetDateTime& GetDisconnectTimestamp() const { return disconnectTimestamp_; }
    // Not valid when absent.
    const BACnetError& GetError() const { return error_; }
    const BACnetPrimitiveCharSTRING& GetErrorDetails() const { return errorDetails_; }

private:
    void DropError();

    BACnetSCConnectionState connectionState_;
    BACnetDateTime connectTimestamp_;
    BACnetDateTime disconnectTimestamp_;
    BACnetError error_;
    BACnetPrimitiveCharSTRING errorDetails_;
};

}  // namespace ZyrBACnetStack
