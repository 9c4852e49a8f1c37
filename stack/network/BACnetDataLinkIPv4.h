#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetBBMD.h"
#include "stack/network/BACnetBipAddress.h"
#include "stack/network/BACnetDataLink.h"
#include "stack/network/BACnetNetworkPortBinding.h"

#include <array>
#include <cstdint>

namespace ZyrBACnetStack {

class BACnetBVLL;
class BACnetIAmSource;
class BACnetIPPacket;
class BACnetNPDU;
class BACnetPDU;

// The data link of a BACnet/IP port (Annex J). It never touches a socket:
// each UDP payload the host received reaches it with the sender's 6-octet
// B/IP address as connection string, each frame it sends leaves through the
// host's send callback with the destination's. It decodes the BVLL of a
// received frame and dispatches it by BVLC function, answers the BVLL
// control functions itself (the BBMD functions through its BBMD, which
// answers with NAKs while off), hands each carried NPDU to the network
// layer, chooses the BVLC function of every outgoing message (unicast,
// broadcast, or Distribute-Broadcast-To-Network while registered as a
// foreign device) and keeps the state of a foreign-device registration.
class BACnetDataLinkIPv4 : public BACnetDataLink, public BACnetNetworkPortBinding {
    BACNET_LOG_CLASS(BACnetDataLinkIPv4)
public:
    static constexpr std::uint8_t kAddressLength = kBipAddressLength;

    // Where the I-Am a foreign device announces itself with comes from;
    // null: none is sent.
    void SetIAmSource(const BACnetIAmSource* iAmSource) { iAmSource_ = iAmSource; }

    // What ProcessBVLL leaves to the receive path.
    enum BvllResult : std::uint8_t {
        kBvllFailed = 0,
        kBvllRegistrationRefused = 1,  // the BBMD refused this data link's registration
        kBvllReply = 2,                // a reply is ready in the outgoing packet
        kBvllHandled = 3,              // nothing more to do
        kBvllApdu = 4,                 // the NPDU carries an APDU for this stack
    };

    std::uint8_t GetDataLinkType() const override { return 0; }
    std::uint32_t GetNetworkPortInstance() const override { return BoundNetworkPortOrNone(); }
    // The base's services, then the BBMD's.
    bool InitializeServices(BACnetStackCallbackTable* callbacks, BACnetNetworkDatabase* networkDatabase,
                            BACnetNetworkLayer* networkLayer, BACnetDataLinkUpperLayer* upperLayer,
                            BACnetPacket::APDUFactory apduFactory) override;
    // One received UDP payload from the 6-octet B/IP address
    // `connectionString`; the match string is not used.
    bool ProcessIncomingPacket(const std::uint8_t* message, std::uint16_t length, const std::uint8_t* connectionString,
                               std::uint8_t connectionStringLength, const std::uint8_t* matchString,
                               std::uint8_t matchStringLength) override;
    // The base's preparation, the BVLL of the message, then the send.
    bool ProcessOutgoingPacket(BACnetNetworkDevice* device, BACnetNetworkParameters* networkParameters,
                               BACnetPacket* packet) override;
    // An Original-Broadcast-NPDU to this port's subnet (through the BBMD
    // while registered as a foreign device).
    void AddressLocalBroadcast(BACnetNetworkParameters& record) const override;
    // Encodes the packet and sends it: a Distribute-Broadcast-To-Network to
    // the BBMD while registered as a foreign device, everything else to the
    // record's B/IP address. A local broadcast this node originates while
    // its BBMD is on goes on to the peers and foreign devices.
    bool SendOutgoingPacket(BACnetNetworkParameters* networkParameters, BACnetNetworkDevice* device,
                            BACnetPacket* packet, bool broadcast) override;
    // Ages the foreign device table, renews this data link's own
    // registration when half its time-to-live has passed and ends it once
    // it lapsed; true when it lapsed in this pass. While the host wants the
    // registration, one that lapsed or was refused is tried again.
    bool Loop() override;
    // Unbound, no local address, no registration; the BBMD keeps its tables.
    void Reset() override;

    // Binds the data link and its BBMD to the Network Port.
    void BindToNetworkPort(std::uint32_t deviceInstance, std::uint32_t networkPortInstance);

    // This port's own B/IP address: the IPv4 address and the UDP port.
    bool SetLocalAddress(const std::uint8_t* address, std::uint8_t length);
    bool HasLocalAddress() const { return localAddressSet_; }
    const std::uint8_t* GetLocalAddress() const { return localAddress_.data(); }
    // The mask of this port's IPv4 subnet (4 octets).
    bool SetSubnetMask(const std::uint8_t* mask, std::uint8_t length);
    // Where every local broadcast of this port goes, whatever part of the
    // stack sends it: the broadcast address of the port's subnet on the
    // port's own UDP port; 255.255.255.255 while the address or the mask
    // is not known, on UDP port 47808 while the address is not.
    BipAddress GetBroadcastAddress() const;

    BACnetBBMD* GetBBMD() { return &bbmd_; }
    const BACnetBBMD* GetBBMD() const { return &bbmd_; }
    bool IsBBMD() const { return bbmd_.GetEnabled(); }

    // --- foreign-device registration ------------------------------------------------
    // Registers this port as a foreign device with the BBMD at `bbmdAddress`
    // (6 octets) for `timeToLive` seconds (1 to 65535): sends the
    // Register-Foreign-Device and waits for its BVLC-Result. Needs the
    // host's clock. A registration with another BBMD ends first.
    // The host wants the registration from then on: one that lapses or is
    // refused is tried again (see RetryInterval) until
    // EndForeignDeviceRegistration.
    bool RegisterAsForeignDevice(const std::uint8_t* bbmdAddress, std::uint8_t length, std::uint16_t timeToLive);
    // The host no longer wants a registration: it ends here, and no more
    // Register-Foreign-Device is sent.
    void EndForeignDeviceRegistration();
    bool IsForeignDeviceRegistrationWanted() const { return wanted_; }
    // Seconds between attempts while a wanted registration is not in
    // force: half the time-to-live, at least 1 and at most kMaxRetrySeconds.
    static std::uint16_t RetryInterval(std::uint16_t timeToLive);
    static constexpr std::uint16_t kMaxRetrySeconds = 300;
    bool IsRegisteredAsForeignDevice() const { return registered_; }
    bool IsRegistrationPending() const { return registrationPending_; }
    const std::uint8_t* GetForeignDeviceBBMDAddress() const { return bbmdAddress_.data(); }
    std::uint16_t GetForeignDeviceTimeToLive() const { return timeToLive_; }
    // The I-Am that announces the device once after a registration: as
    // Distribute-Broadcast-To-Network while registered.
    bool SendIAmAsForeignDevice(BACnetNetworkParameters* networkParameters);

    // --- the steps of the receive and send paths ---------------------------------------
    std::uint8_t ProcessBVLL(BACnetIPPacket* incoming, BACnetNetworkParameters* networkParameters,
                             const std::uint8_t* npdu, std::uint16_t npduLength, BACnetIPPacket* outgoing);
    // The BVLL function and broadcast flag of an outgoing message.
    bool PrepareOutgoingBvll(const BACnetNetworkParameters* networkParameters, const BACnetNPDU& npdu, BACnetBVLL* bvll,
                             bool* broadcast) const;
    bool PrepareOutgoingBvllWithAPDU(const BACnetNetworkParameters* networkParameters, const BACnetPDU* apdu,
                                     BACnetBVLL* bvll, bool* broadcast) const;

protected:
    // A local broadcast this node sent goes on to the BBMD's peers and
    // foreign devices while the BBMD is on.
    void FrameSent(const std::uint8_t* frame, std::uint16_t length) override;

private:
    const BACnetIAmSource* iAmSource_ = nullptr;

    // The BBMD's answers to a received control function.
    std::uint8_t AnswerBbmdFunction(const BACnetIPPacket& incoming, const BACnetNetworkParameters& networkParameters,
                                    BACnetIPPacket* outgoing);
    std::uint8_t ProcessBVLLResult(const BACnetIPPacket& incoming, BACnetNetworkParameters* networkParameters,
                                   BACnetIPPacket* outgoing);
    std::uint8_t ProcessNPDU(BACnetIPPacket* incoming, BACnetNetworkParameters* networkParameters,
                             const std::uint8_t* npdu, std::uint16_t npduLength, BACnetIPPacket* outgoing,
                             const char* emptyText);
    std::uint8_t ProcessBVLLForwardedNPDU(BACnetIPPacket* incoming, BACnetNetworkParameters* networkParameters,
                                          const std::uint8_t* npdu, std::uint16_t npduLength, BACnetIPPacket* outgoing);
    // The BBMD's part of a received Original-Broadcast-NPDU or
    // Distribute-Broadcast-To-Network: the Forwarded-NPDU it builds and
    // distributes.
    bool ForwardBroadcast(const BACnetNetworkParameters& networkParameters, const std::uint8_t* npdu,
                          std::uint16_t npduLength, BACnetIPPacket* outgoing);
    // Hands `outgoing`, holding a forward, to the BBMD and resets it.
    bool DistributeThroughBbmd(const BACnetNetworkParameters& networkParameters, BACnetIPPacket* outgoing);
    // A broadcast: Distribute-Broadcast-To-Network while registered, else
    // Original-Broadcast-NPDU with the broadcast flag.
    void ChooseBroadcast(BACnetBVLL* bvll, bool* broadcast) const;
    // Members 1 to 6 back to idle.
    void ClearRegistration();
    bool SendRegistration(std::uint64_t now);
    // The registration came up or lapsed: the Network Port's foreign-device
    // properties follow, and the host is told.
    void TellRegistration(bool registered);
    void UpdateBbmdBroadcastAddress() { bbmd_.SetLocalBroadcastAddress(GetBroadcastAddress()); }

    // Foreign-device registration.
    bool registered_ = false;
    bool registrationPending_ = false;
    bool firstIAmPending_ = true;
    BipAddress bbmdAddress_{};
    std::uint16_t timeToLive_ = 0;
    std::uint64_t registrationExpiry_ = 0;
    // When the last Register-Foreign-Device went out, and when to renew.
    std::uint64_t registrationSent_ = 0;
    std::uint64_t renewal_ = 0;

    // What the host asked for: kept while it wants the registration, so
    // that a lapsed or refused one is tried again at `nextAttempt_`.
    bool wanted_ = false;
    BipAddress wantedBbmd_{};
    std::uint16_t wantedTimeToLive_ = 0;
    std::uint64_t nextAttempt_ = 0;

    BACnetBBMD bbmd_;
    bool localAddressSet_ = false;
    BipAddress localAddress_{};
    bool subnetMaskSet_ = false;
    std::array<std::uint8_t, kBipIpv4Length> subnetMask_{};
};

}  // namespace ZyrBACnetStack
