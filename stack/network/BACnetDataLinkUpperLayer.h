#pragma once

#include "stack/network/BACnetSCHeaderOption.h"

#include <cstdint>
#include <span>

namespace ZyrBACnetStack {

class BACnetDataLink;
class BACnetNetworkDevice;
class BACnetNetworkParameters;
class BACnetPacket;
class BACnetStackErrorContainer;

// What a data link hands up and what its send path must register: the
// layer above the data links of one stack instance, handed to each of them
// (BACnetDataLink::InitializeServices). Each call is the data link's member
// of the same role, as BACnetDataLink describes it (ProcessAPDU,
// ProcessUndecodedAPDU, HandleProcessingErrors,
// CreateConfirmedRequestTransactionBeforeSend,
// DiscardConfirmedRequestTransaction); `link` is the data link that calls.
// The application layer's entry (BACnetApplicationEntry) implements it.
class BACnetDataLinkUpperLayer {
public:
    virtual ~BACnetDataLinkUpperLayer() = default;

    // A received APDU for the local devices; true once it is taken.
    virtual bool DeliverAPDU(BACnetDataLink& link, BACnetPacket* incoming, BACnetNetworkParameters* networkParameters,
                             BACnetPacket* response, std::span<const BACnetSCHeaderOption> dataOptions,
                             std::uint8_t linkRoute) = 0;
    // A received APDU for the local devices that did not decode: its
    // `length` octets at `apdu`, behind the NPDU `incoming` holds.
    virtual bool DeliverUndecodedAPDU(BACnetDataLink& link, BACnetPacket* incoming, const std::uint8_t* apdu,
                                      std::uint16_t length, BACnetNetworkParameters* networkParameters,
                                      BACnetPacket* response, std::span<const BACnetSCHeaderOption> dataOptions,
                                      std::uint8_t linkRoute) = 0;
    // The answer in `response` to what processing a received packet
    // recorded in `errorContainer`; true when there is one to send.
    virtual bool AnswerProcessingErrors(BACnetDataLink& link, BACnetStackErrorContainer* errorContainer,
                                        BACnetNetworkParameters* networkParameters, BACnetPacket* incoming,
                                        BACnetPacket* response) = 0;
    // Before a packet of `device` goes out as the `encoded` octets: a
    // confirmed request that opens a transaction is tracked; `created` tells
    // whether it was. False: the packet must not be sent.
    virtual bool TrackBeforeSend(BACnetDataLink& link, BACnetNetworkDevice* device,
                                 BACnetNetworkParameters* networkParameters, BACnetPacket* packet,
                                 const std::uint8_t* encoded, std::uint16_t encodedLength, bool* created) = 0;
    // Forgets what TrackBeforeSend tracked for a packet whose send failed.
    virtual void ForgetUnsent(BACnetDataLink& link, BACnetNetworkParameters* networkParameters,
                              BACnetPacket* packet) = 0;

protected:
    BACnetDataLinkUpperLayer() = default;
    BACnetDataLinkUpperLayer(const BACnetDataLinkUpperLayer&) = default;
    BACnetDataLinkUpperLayer& operator=(const BACnetDataLinkUpperLayer&) = default;
};

}  // namespace ZyrBACnetStack
