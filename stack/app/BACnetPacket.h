#pragma once

#include "stack/app/BACnetPDU.h"
#include "stack/encoding/ICodable.h"
#include "stack/encoding/IRenderable.h"
#include "stack/network/BACnetNPDU.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ZyrBACnetStack {

class BACnetDBDevice;

// One BACnet message as the stack carries it between the data links and
// the application layer: the NPDU, the APDU it carries (none for a
// network-layer message) and the largest APDU the peer accepts. The
// subclasses add the data-link header of their network type.
//
// So far: decoding, encoding and the access the network layer and the data
// links need. Segmentation and relayed APDU octets join it with the rest of
// the application layer.
class BACnetPacket : public ICodable, public IRenderable {
public:
    static constexpr std::uint16_t kDefaultMaxApduLength = 50;

    BACnetPacket() = default;
    ~BACnetPacket() override;
    BACnetPacket(const BACnetPacket&) = delete;
    BACnetPacket& operator=(const BACnetPacket&) = delete;

    // The NPDU and then, unless it carries a network-layer message, the APDU.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    // The NPDU, then the APDU in at most the max APDU length.
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    // A new packet with a copy of the NPDU and a clone of the APDU; null
    // when memory runs out.
    virtual BACnetPacket* Clone() const;
    virtual void Reset();
    // 0 BACnet/IP, 1 MS/TP, 2 BACnet/SC.
    virtual std::uint8_t GetNetworkType() const { return 0; }
    // As Decode, refusing a request for a service that none of `devices`
    // supports.
    virtual std::uint16_t DecodeUsingSupportedServices(const std::uint8_t* buffer, std::uint16_t length,
                                                       const std::vector<BACnetDBDevice*>& devices,
                                                       BACnetStackErrorContainer* errorContainer);

    // Only the NPDU; returns its length.
    std::uint16_t DecodeNPDU(const std::uint8_t* buffer, std::uint16_t length,
                             BACnetStackErrorContainer* errorContainer);
    // Only the APDU, which starts at `buffer`; replaces the one held.
    std::uint16_t DecodeAPDUUsingSupportedServices(const std::uint8_t* buffer, std::uint16_t length,
                                                   const std::vector<BACnetDBDevice*>& devices,
                                                   BACnetStackErrorContainer* errorContainer);

    // Replaces the APDU; the packet is then valid when the APDU is.
    bool InsertAPDUAndTakeOwnership(BACnetPDU* apdu);
    BACnetPDU* GetAPDU() const { return apdu_.get(); }
    bool IsConfirmedRequest() const;

    BACnetNPDU& GetNPDU() { return npdu_; }
    const BACnetNPDU& GetNPDU() const { return npdu_; }
    // Copies `npdu` in and marks the packet valid.
    void SetNPDU(const BACnetNPDU& npdu);

    std::uint16_t GetMaxApduLength() const { return maxApduLength_; }
    void SetMaxApduLength(std::uint16_t maxApduLength) { maxApduLength_ = maxApduLength; }
    // Where the APDU began in the last decode that reached it.
    std::uint16_t GetDecodedNPDULength() const { return decodedNpduLength_; }
    bool IsValid() const { return valid_; }
    void SetValid(bool valid) { valid_ = valid; }

    // Whether a device whose initiation DeviceCommunicationControl has
    // disabled must not send this packet: every request except the
    // announcements (I-Am, I-Have) and audit notifications, and a packet
    // without APDU unless it carries a network-layer message. Answers may
    // always go.
    bool IsBlockedByDisabledInitiation() const;

    std::string GetName() const override { return "BACnetPacket"; }
    // "networkType": "IP", "MSTP" or "SC".
    bool GetAttributes(RenderableAttributes& attributes) const override;
    // The NPDU and, unless it carries a network-layer message, the APDU.
    bool GetElements(RenderableElementList& elements) const override;

protected:
    // Copies the NPDU and a clone of the APDU of this packet into `copy`;
    // false when the APDU could not be cloned.
    bool CopyInto(BACnetPacket& copy) const;

private:
    std::uint16_t DecodeWith(const std::uint8_t* buffer, std::uint16_t length,
                             const std::vector<BACnetDBDevice*>* devices, BACnetStackErrorContainer* errorContainer);

    std::uint16_t maxApduLength_ = kDefaultMaxApduLength;
    bool valid_ = false;
    BACnetNPDU npdu_;
    std::unique_ptr<BACnetPDU> apdu_;
    std::uint16_t decodedNpduLength_ = 0;
};

}  // namespace ZyrBACnetStack
