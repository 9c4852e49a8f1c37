#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/ICodable.h"
#include "stack/encoding/IRenderable.h"
#include "stack/network/BACnetNPDU.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ZyrBACnetStack {

class BACnetConfirmedRequestPDU;
class BACnetNetworkDevice;
class BACnetPDU;

// One BACnet message as the stack carries it between the data links and the
// application layer: the NPDU, the APDU it carries (unless it carries a
// network-layer message) and the largest APDU the peer accepts. The
// subclasses of the three network types add their data-link header around
// this decoding and encoding. A packet owns its APDU; relayed APDU octets
// that are not decoded stay the caller's until the packet is encoded.
class BACnetPacket : public ICodable, public IRenderable {
    BACNET_LOG_CLASS(BACnetPacket)
public:
    static constexpr std::uint8_t kNetworkTypeIPv4 = 0;
    static constexpr std::uint8_t kNetworkTypeMSTP = 1;
    static constexpr std::uint8_t kNetworkTypeSC = 2;
    static constexpr std::uint8_t kNetworkTypeCount = 3;
    // The octets of max-APDU code 0, the least every device accepts.
    static constexpr std::uint16_t kDefaultMaxApduLength = 50;

    BACnetPacket();
    ~BACnetPacket() override;
    BACnetPacket(const BACnetPacket&) = delete;
    BACnetPacket& operator=(const BACnetPacket&) = delete;

    // A new, empty packet of a network type, owned by the caller; null when
    // memory runs out.
    using Maker = BACnetPacket* (*)();
    // A new, empty PDU for a PDU type (the high nibble of an APDU's first
    // octet), owned by the caller; null for a type without one.
    using APDUFactory = BACnetPDU* (*)(std::uint8_t pduType);

    // A new, empty packet of that network type, owned by the caller; null
    // for another type or when memory runs out. BACnet/IP and MS/TP packets
    // are built here; the data link of another type registers its packet
    // class (RegisterNetworkType).
    static BACnetPacket* CreateForNetworkType(std::uint8_t networkType);
    // Records the packet class of a network type other than BACnet/IP and
    // MS/TP; false (logged) for a type out of range or a missing maker.
    static bool RegisterNetworkType(std::uint8_t networkType, Maker maker);
    // Records the factory that makes the PDU a received APDU decodes into;
    // the application layer registers it. Without one no APDU decodes.
    // False (logged) for a missing factory.
    static bool RegisterAPDUFactory(APDUFactory factory);

    // The NPDU, then the APDU by its PDU type.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    // The NPDU, then the forwarded APDU octets or the APDU. A Complex-ACK
    // that runs out of room is replaced by an Abort to the requester.
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    // A new packet of this class with copies of the NPDU and the APDU.
    virtual BACnetPacket* Clone() const;
    virtual void Reset();
    virtual std::uint8_t GetNetworkType() const { return kNetworkTypeIPv4; }
    // As Decode, but a request for a service that none of `devices`
    // supports is refused.
    virtual std::uint16_t DecodeUsingSupportedServices(const std::uint8_t* buffer, std::uint16_t length,
                                                       const std::vector<BACnetNetworkDevice*>& devices,
                                                       BACnetStackErrorContainer* errorContainer);

    std::string GetName() const override { return "BACnetPacket"; }
    bool GetElements(RenderableElementList& elements) const override;
    bool GetAttributes(RenderableAttributes& attributes) const override;

    // Only the NPDU; returns its length.
    std::uint16_t DecodeNPDU(const std::uint8_t* buffer, std::uint16_t length,
                             BACnetStackErrorContainer* errorContainer);
    // Only the APDU, from the start of `buffer`.
    std::uint16_t DecodeAPDUUsingSupportedServices(const std::uint8_t* buffer, std::uint16_t length,
                                                   const std::vector<BACnetNetworkDevice*>& devices,
                                                   BACnetStackErrorContainer* errorContainer);

    // Replaces the APDU with `apdu`; the packet is then as valid as the APDU.
    bool InsertAPDUAndTakeOwnership(BACnetPDU* apdu);
    // Hands the APDU to the caller and leaves the packet without one.
    BACnetPDU* ReleaseAPDU();
    BACnetPDU* GetAPDU() const { return apdu_; }
    BACnetConfirmedRequestPDU* GetConfirmedRequestPDU() const;
    bool IsConfirmedRequest() const;
    bool IsUnconfirmedRequest() const;
    // An APDU that answers a transaction of one peer (an ACK, Error, Reject,
    // Abort or Segment-ACK): it goes to that peer alone.
    bool IsTransactionAnswer() const;
    bool GetConfirmedRequestInvokeId(std::uint8_t* invokeId) const;

    BACnetNPDU& GetNPDU() { return npdu_; }
    const BACnetNPDU& GetNPDU() const { return npdu_; }
    void SetNPDU(const BACnetNPDU& npdu);
    std::uint16_t GetMaxApduLength() const { return maxApduLength_; }
    void SetMaxApduLength(std::uint16_t maxApduLength) { maxApduLength_ = maxApduLength; }
    // Octets of an APDU relayed without decoding it; they must stay alive
    // until the packet is encoded.
    bool SetForwardedAPDU(const std::uint8_t* octets, std::uint16_t length);
    // Where the APDU started in the last Decode.
    std::uint16_t GetDecodedNPDULength() const { return decodedNpduLength_; }
    bool IsRouted() const { return routed_; }
    void SetRouted(bool routed) { routed_ = routed; }
    bool IsValid() const { return (flags_ & kFlagValid) != 0; }
    void SetValid(bool valid) {
        flags_ = static_cast<std::uint8_t>(valid ? (flags_ | kFlagValid) : (flags_ & ~kFlagValid));
    }
    // Whether a device whose initiation is disabled (DeviceCommunicationControl)
    // must not send this packet.
    bool IsBlockedByDisabledInitiation() const;

    // A new packet of this network type with segment `segmentIndex` (from 0)
    // of this packet's Confirmed-Request or Complex-ACK, cut for
    // `maxApduLength`; null when the APDU fits, the index is past the last
    // segment, or on failure. The caller owns it.
    BACnetPacket* CreateSegment(std::uint32_t segmentIndex, std::uint32_t maxApduLength, std::uint8_t windowSize) const;

protected:
    // Copies the NPDU, a clone of the APDU and the lengths of this packet
    // into `copy`; false when the APDU could not be cloned.
    bool CopyInto(BACnetPacket& copy) const;
    // The header a subclass copies into a segment cut from it; the base has none.
    virtual bool CopyHeaderInto(BACnetPacket& segment) const;
    // Adds the length of a subclass's own header in front of the NPDU.
    void SetDecodedNPDULength(std::uint16_t length) { decodedNpduLength_ = length; }

private:
    static constexpr std::uint8_t kFlagValid = 0x01;

    // Filled by the registrations before any packet is made, read afterwards.
    static inline Maker makers_[kNetworkTypeCount] = {};
    static inline APDUFactory apduFactory_ = nullptr;

    std::uint16_t DecodeWith(const std::uint8_t* buffer, std::uint16_t length,
                             const std::vector<BACnetNetworkDevice*>* devices,
                             BACnetStackErrorContainer* errorContainer, BACnetLogSite site);
    // Replaces the APDU with a new one for the type in `firstOctet` and
    // decodes it; `devices` (when given) limits the request services.
    std::uint16_t DecodeAPDU(const std::uint8_t* buffer, std::uint16_t length,
                             const std::vector<BACnetNetworkDevice*>* devices,
                             BACnetStackErrorContainer* errorContainer, BACnetLogSite site);

    std::uint16_t maxApduLength_ = kDefaultMaxApduLength;
    std::uint8_t flags_ = 0;
    BACnetNPDU npdu_;
    // Changed by Encode when an answer too long becomes an Abort.
    mutable BACnetPDU* apdu_ = nullptr;
    const std::uint8_t* forwardedApdu_ = nullptr;
    std::uint16_t forwardedApduLength_ = 0;
    std::uint16_t decodedNpduLength_ = 0;
    bool routed_ = false;
};

}  // namespace ZyrBACnetStack
