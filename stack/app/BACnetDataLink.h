#pragma once

#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetDBDevice;
class BACnetDatabase;
class BACnetNetworkLayer;
class BACnetNetworkParameters;
class BACnetPacket;
class BACnetRespondingStateMachine;
class BACnetStackErrorContainer;
struct BACnetStackCallbackTable;

// Base of the data links (BACnet/IP, MS/TP, BACnet/SC): the interface the
// data-link layer drives, the send path they share and the entry of
// received APDUs into the application layer.
//
// So far: the services, the shared send path with the DeviceCommunication-
// Control gate, and the stamping of received records. The application
// layer behind ProcessAPDU and HandleProcessingErrors (transactions,
// segmentation, Error, Reject and Abort answers) joins it with the rest of
// the application layer.
class BACnetDataLink {
    BACNET_LOG_CLASS(BACnetDataLink)
public:
    // The most octets of a frame the send path encodes.
    static constexpr std::uint16_t kMaxFrameLength = 1529;

    BACnetDataLink() = default;
    virtual ~BACnetDataLink() = default;
    BACnetDataLink(const BACnetDataLink&) = delete;
    BACnetDataLink& operator=(const BACnetDataLink&) = delete;

    // 0 BACnet/IP, 1 MS/TP, 2 BACnet/SC.
    virtual std::uint8_t GetDataLinkType() const = 0;
    // The Network Port this data link serves; none by default.
    virtual std::uint32_t GetNetworkPortInstance() const;
    // Stores the four services; false when one is missing.
    virtual bool InitializeServices(BACnetStackCallbackTable* callbacks, BACnetDatabase* database,
                                    BACnetNetworkLayer* networkLayer,
                                    BACnetRespondingStateMachine* respondingStateMachine);
    // One received frame from the peer named by the connection string; the
    // second string helps a data link find its side of the connection.
    virtual bool ProcessIncomingPacket(const std::uint8_t* message, std::uint16_t length,
                                       const std::uint8_t* connectionString, std::uint8_t connectionStringLength,
                                       const std::uint8_t* matchString, std::uint8_t matchStringLength) = 0;
    // What every data link does before it sends: the packet's max APDU
    // length from the record, the DeviceCommunicationControl gate and the
    // NPDU header. Sends nothing.
    virtual bool ProcessOutgoingPacket(BACnetDBDevice* device, BACnetNetworkParameters* networkParameters,
                                       BACnetPacket* packet);
    // Encodes the packet (at most kMaxFrameLength octets) and hands it to
    // the host's send callback for the record's peer.
    virtual bool SendOutgoingPacket(BACnetNetworkParameters* networkParameters, BACnetDBDevice* device,
                                    BACnetPacket* packet, bool broadcast);
    // Periodic work; whether anything changed.
    virtual bool Loop() { return false; }
    // Forgets the services and the router port.
    virtual void Reset();

    // Sends an answer to a received request: `direct` through
    // ProcessOutgoingPacket, otherwise through the responding transaction
    // state machine, which segments and tracks it.
    void TransmitOutgoingPacket(BACnetDBDevice* device, BACnetNetworkParameters* networkParameters,
                                BACnetPacket* outgoingPacket, bool direct);
    // The database whose sent-request table the client side uses.
    BACnetDatabase* GetDatabase() const { return database_; }

    // Hands a received APDU to the application layer.
    bool ProcessAPDU(BACnetPacket* incoming, BACnetNetworkParameters* networkParameters, BACnetPacket* response);
    // Turns what processing a received packet recorded into an answer in
    // `response`; true when there is one to send.
    bool HandleProcessingErrors(BACnetStackErrorContainer* errorContainer, BACnetNetworkParameters* networkParameters,
                                BACnetPacket* incoming, BACnetPacket* response);
    // Stamps a received frame's record with this data link's Network Port
    // and, when bound, its router port.
    void SetIngressNetworkParameters(BACnetNetworkParameters& networkParameters) const;

    // The router port of this data link.
    void BindRouterPort(std::uint8_t routerPort);
    void DisableRouterPortAttribution();
    void ClearRouterPort();
    std::uint8_t GetRouterPort() const { return routerPort_; }
    bool IsRouterPortBound() const { return routerPortBound_; }

protected:
    BACnetStackCallbackTable* callbacks_ = nullptr;
    BACnetDatabase* database_ = nullptr;
    BACnetNetworkLayer* networkLayer_ = nullptr;
    BACnetRespondingStateMachine* respondingStateMachine_ = nullptr;

private:
    std::uint8_t routerPort_ = 0;
    bool routerPortBound_ = false;
    bool routerPortAttributionDisabled_ = false;
};

}  // namespace ZyrBACnetStack
