#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetSCHeaderOption.h"

#include <cstdint>
#include <span>

namespace ZyrBACnetStack {

class BACnetDBDevice;
class BACnetDataLink;
class BACnetDatabase;
class BACnetNetworkDatabase;
class BACnetNetworkDevice;
class BACnetNetworkParameters;
class BACnetPacket;
class BACnetStackErrorContainer;
struct BACnetStackCallbackTable;

// The application layer as a data link sees it: what becomes of a received
// APDU and of a request that did not decode, the transactions of the
// confirmed requests the stack sends and the answers that come back to them,
// and the device database's devices and the database itself, which a data
// link holds without looking into them, as the network layer sees them. Each
// call works on `link`'s services and answers as the data link's member of
// the same name describes. The application layer implements it
// (BACnetApplicationEntry) and registers it once, when the stack is loaded
// and again from its initialisation. Until one is registered every call
// refuses (logged).
class BACnetDataLinkApplication {
    BACNET_LOG_CLASS(BACnetDataLinkApplication)
public:
    // Records the application layer. Refused (logged, false) for a missing
    // one and when another one is registered already; the same one again is
    // accepted.
    static bool Register(const BACnetDataLinkApplication* application);
    // The registered application layer, or one that refuses every call.
    static const BACnetDataLinkApplication& Get();

    // --- received APDUs and the answers of the application layer ---------
    virtual bool ProcessAPDU(BACnetDataLink& link, BACnetPacket* incoming, BACnetNetworkParameters* networkParameters,
                             BACnetPacket* response, std::span<const BACnetSCHeaderOption> dataOptions,
                             std::uint8_t linkRoute) const = 0;
    virtual bool ProcessUndecodedAPDU(BACnetDataLink& link, BACnetPacket* incoming, const std::uint8_t* apdu,
                                      std::uint16_t length, BACnetNetworkParameters* networkParameters,
                                      BACnetPacket* response, std::span<const BACnetSCHeaderOption> dataOptions,
                                      std::uint8_t linkRoute) const = 0;
    virtual bool HandleProcessingErrors(BACnetDataLink& link, BACnetStackErrorContainer* errorContainer,
                                        BACnetNetworkParameters* networkParameters, BACnetPacket* incoming,
                                        BACnetPacket* response) const = 0;
    virtual void TransmitOutgoingPacket(BACnetDataLink& link, BACnetDBDevice* device,
                                        BACnetNetworkParameters* networkParameters, BACnetPacket* outgoing,
                                        bool direct) const = 0;

    // --- the client side: the confirmed requests the stack sends ---------
    virtual bool NextInvokeId(BACnetDataLink& link, const BACnetNetworkParameters& networkParameters,
                              std::uint8_t* invokeId) const = 0;
    virtual bool CreateConfirmedRequestTransactionBeforeSend(BACnetDataLink& link, BACnetDBDevice* device,
                                                             BACnetNetworkParameters* networkParameters,
                                                             BACnetPacket* packet, const std::uint8_t* encoded,
                                                             std::uint16_t encodedLength, bool* created) const = 0;
    virtual bool HandleConfirmedRequest(BACnetDataLink& link, BACnetStackCallbackTable* callbacks,
                                        BACnetDBDevice* device, BACnetNetworkParameters* networkParameters,
                                        BACnetPacket* packet, const std::uint8_t* encoded, std::uint16_t encodedLength,
                                        std::uint32_t* resultCode) const = 0;
    virtual void DiscardConfirmedRequestTransaction(BACnetDataLink& link, BACnetNetworkParameters* networkParameters,
                                                    BACnetPacket* packet) const = 0;
    virtual bool HandleUnexpectedPDUForSegmentingClient(BACnetDataLink& link, std::uint8_t invokeId,
                                                        BACnetNetworkParameters* networkParameters,
                                                        BACnetPacket* response, bool segmentedComplexAck,
                                                        bool isReject) const = 0;
    virtual void ReportClientAbort(const BACnetDataLink& link, std::uint8_t invokeId, std::uint8_t reason,
                                   const BACnetNetworkParameters& networkParameters) const = 0;

    // --- the device database as the network layer sees it ----------------
    // The same device and database; null for null.
    virtual BACnetNetworkDevice* NetworkDevice(BACnetDBDevice* device) const = 0;
    virtual BACnetNetworkDatabase* NetworkDatabase(BACnetDatabase* database) const = 0;

protected:
    BACnetDataLinkApplication() = default;
    BACnetDataLinkApplication(const BACnetDataLinkApplication&) = default;
    BACnetDataLinkApplication& operator=(const BACnetDataLinkApplication&) = default;
    ~BACnetDataLinkApplication() = default;
};

}  // namespace ZyrBACnetStack
