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

#include <cstdint>
#include <ctime>
#include <string_view>

namespace ZyrBACnetStack {

// BACnetSCFailedConnectionRequest: SEQUENCE { timestamp [0] BACnetDateTime,
// peer-address [1] BACnetHostNPort, peer-vmac [2] OCTET STRING (SIZE(6))
// OPTIONAL, peer-uuid [3] OCTET STRING (SIZE(16)) OPTIONAL, error [4] Error,
// error-details [5] CharacterString OPTIONAL }: one element of
// SC_Failed_Connection_Requests. An optional member is present when it is
// not empty. The record has no rendering of its own.
class BACnetSCFailedConnectionRequest
    : public BACnetValue<BACnetSCFailedConnectionRequest, BACnetStackDatatype::kSCFailedConnectionRequest> {
    BACNET_LOG_CLASS(BACnetSCFailedConnectionRequest)
public:
    // 1 January 1970 UTC, host none and port 0, error (services, other), valid.
    BACnetSCFailedConnectionRequest();
    BACnetSCFailedConnectionRequest(const BACnetSCFailedConnectionRequest& other) = default;
    BACnetSCFailedConnectionRequest& operator=(const BACnetSCFailedConnectionRequest& other) = default;
    ~BACnetSCFailedConnectionRequest() override = default;

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    // The octets Encode writes.
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;

    // Seconds since 1970, UTC.
    bool SetTimestamp(std::time_t seconds);
    bool SetPeerAddress(const BACnetHostNPort& address);
    // 6 octets, or 0 to leave it out.
    bool SetPeerVmac(const std::uint8_t* vmac, std::uint16_t length);
    // 16 octets, or 0 to leave it out.
    bool SetPeerUuid(const std::uint8_t* uuid, std::uint16_t length);
    bool SetError(std::uint32_t errorClass, std::uint32_t errorCode);
    bool SetErrorDetails(std::string_view details);

    const BACnetDateTime& GetTimestamp() const { return timestamp_; }
    const BACnetHostNPort& GetPeerAddress() const { return peerAddress_; }
    const BACnetPrimitiveOctSTRING& GetPeerVmac() const { return peerVmac_; }
    const BACnetPrimitiveOctSTRING& GetPeerUuid() const { return peerUuid_; }
    const BACnetError& GetError() const { return error_; }
    const BACnetPrimitiveCharSTRING& GetErrorDetails() const { return errorDetails_; }

private:
    BACnetDateTime timestamp_;
    BACnetHostNPort peerAddress_;
    BACnetPrimitiveOctSTRING peerVmac_;
    BACnetPrimitiveOctSTRING peerUuid_;
    BACnetError error_;
    BACnetPrimitiveCharSTRING errorDetails_;
};

}  // namespace ZyrBACnetStack
