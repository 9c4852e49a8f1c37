#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetPhysicalRouter.h"
#include "stack/network/BACnetVirtualRouter.h"

#include <cstdint>
#include <vector>

namespace ZyrBACnetStack {

class BACnetDBDevice;
class BACnetDataLinkLayer;
class BACnetDatabase;
class BACnetNPDU;
class BACnetNetworkParameters;
class BACnetPacket;
class BACnetStackErrorContainer;
class BACnetStackNetworkPortBase;
struct BACnetStackCallbackTable;

// Stands between the data links and the application layer. Every received
// NPDU passes through it: its addressing goes into the message's record,
// the network-layer messages a non-routing node answers are answered
// (What-Is-Network-Number, Network-Number-Is), and the APDU is decoded for
// the application layer. Outgoing NPDUs get their header here.
//
// It owns the physical and the virtual router. Neither is ever given ports
// or networks, so every received NPDU is delivered locally or dropped, and
// every other network-layer message is ignored.
class BACnetNetworkLayer {
    BACNET_LOG_CLASS(BACnetNetworkLayer)
public:
    // Results of the receive operations.
    static constexpr std::uint8_t kFailed = 0;    // the error container may say why
    static constexpr std::uint8_t kHandled = 1;   // handled or dropped: nothing more to do
    static constexpr std::uint8_t kContinue = 2;  // an APDU, or an answer in the response packet

    bool InitializeServices(BACnetStackCallbackTable* callbacks, BACnetDatabase* database);
    void SetDataLinkLayer(BACnetDataLinkLayer* dataLinkLayer) { dataLinkLayer_ = dataLinkLayer; }

    // A received NPDU as octets (BACnet/IP, MS/TP): decoded into `incoming`,
    // then processed as ProcessNPDU.
    std::uint8_t ProcessingIncomingNPDU(const std::uint8_t* octets, std::uint16_t length, BACnetPacket* incoming,
                                        BACnetNetworkParameters* networkParameters, BACnetPacket* response,
                                        BACnetStackErrorContainer* errorContainer);
    // An NPDU already decoded into `incoming`; `apdu` are the octets after
    // its header, decoded here for the local devices.
    std::uint8_t ProcessNPDU(BACnetPacket* incoming, BACnetNetworkParameters* networkParameters,
                             const std::uint8_t* apdu, std::uint16_t apduLength, BACnetPacket* response,
                             BACnetStackErrorContainer* errorContainer);
    // As ProcessNPDU for a packet a BACnet/SC manager decoded; the APDU is
    // left to the caller.
    std::uint8_t ProcessNPDUOnly(BACnetPacket* incoming, BACnetNetworkParameters* networkParameters,
                                 BACnetPacket* response, BACnetStackErrorContainer* errorContainer,
                                 const std::uint8_t* apdu, std::uint16_t apduLength);
    // 0 when the NPDU is not routed and is processed locally, which is
    // always so while the router is not active.
    std::uint8_t RouteIncomingNPDU(BACnetPacket* incoming, BACnetNetworkParameters* networkParameters,
                                   const std::uint8_t* apdu, std::uint16_t apduLength);
    std::uint8_t ProcessNetworkLayerMessage(BACnetPacket* incoming, BACnetNetworkParameters* networkParameters,
                                            BACnetPacket* response);

    // The local devices a received NPDU is addressed to: the main device
    // for a local message, every device for a global broadcast, none for a
    // message to a particular network.
    void GetDevicesToRespond(const BACnetNPDU* npdu, const BACnetNetworkParameters* networkParameters,
                             std::vector<BACnetDBDevice*>& devices) const;
    // Fills the header of an outgoing NPDU from its record; an NPDU that is
    // valid already stays as it is.
    bool PrepareOutgoingNPDU(const BACnetNetworkParameters* networkParameters, const BACnetDBDevice* device,
                             BACnetNPDU* npdu) const;
    // Whether, after a failed ProcessNPDUOnly, the response packet holds a
    // Reject-Message-To-Network for an unknown message type to be sent.
    bool HasRejectMessageResponse(const BACnetStackErrorContainer* errorContainer, const BACnetPacket* response) const;

    // Once per stack tick.
    void Loop();

    BACnetPhysicalRouter* GetPhysicalRouter() { return &physicalRouter_; }
    BACnetVirtualRouter* GetVirtualRouter() { return &virtualRouter_; }
    bool IsVirtualDevice(std::uint32_t deviceInstance) const;
    bool UpdateVirtualDeviceInstance(std::uint32_t oldInstance, std::uint32_t newInstance);

private:
    std::uint8_t ProcessDecodedNPDU(BACnetPacket* incoming, BACnetNetworkParameters* networkParameters,
                                    BACnetPacket* response, BACnetStackErrorContainer* errorContainer, bool route,
                                    const std::uint8_t* apdu, std::uint16_t apduLength, bool decodeApdu);
    std::uint8_t ProcessWhatIsNetworkNumber(BACnetPacket* incoming, BACnetNetworkParameters* networkParameters,
                                            BACnetPacket* response);
    std::uint8_t ProcessNetworkNumberIs(BACnetPacket* incoming, BACnetNetworkParameters* networkParameters);
    // The Network Port of the main device that received the message.
    BACnetStackNetworkPortBase* FindReceivingPort(const BACnetNetworkParameters& networkParameters,
                                                  BACnetLogSite site) const;

    BACnetDatabase* database_ = nullptr;
    BACnetStackCallbackTable* callbacks_ = nullptr;
    BACnetVirtualRouter virtualRouter_;
    BACnetPhysicalRouter physicalRouter_;
    BACnetDataLinkLayer* dataLinkLayer_ = nullptr;
    std::uint32_t tickCount_ = 0;
};

}  // namespace ZyrBACnetStack
