#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetBVLL.h"
#include "stack/network/BACnetPacket.h"

#include <cstdint>
#include <vector>

namespace ZyrBACnetStack {

// The packet of BACnet/IP (network type 0): the BVLL in front of the NPDU
// and its APDU. A whole frame decodes into BVLL, NPDU and APDU and encodes
// back; a packet whose BVLL already holds the NPDU octets ("NPDU in BVLL",
// as the BBMD relays them) sends them as they stand, without decoding them.
class BACnetIPPacket : public BACnetPacket {
    BACNET_LOG_CLASS(BACnetIPPacket)
public:
    static constexpr std::uint16_t kMaxApduLength = 1476;

    BACnetIPPacket();
    ~BACnetIPPacket() override;

    // The BVLL, then NPDU and APDU behind its header for the functions that
    // carry an NPDU.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t DecodeUsingSupportedServices(const std::uint8_t* buffer, std::uint16_t length,
                                               const std::vector<BACnetNetworkDevice*>& devices,
                                               BACnetStackErrorContainer* errorContainer) override;
    // The BVLL alone, without a copy of the NPDU behind its header: the
    // header octets it consumed. NPDU and APDU stay as they are.
    std::uint16_t DecodeBVLL(const std::uint8_t* buffer, std::uint16_t length,
                             BACnetStackErrorContainer* errorContainer);
    // The BVLL, and behind it, for the functions that carry an NPDU, the
    // held NPDU octets (NPDU in BVLL) or the packet's NPDU and APDU, with
    // the BVLC length set to what was written.
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    BACnetPacket* Clone() const override;
    BACnetPacket* CreateEmpty() const override { return CreateEmptyOf<BACnetIPPacket>(); }
    void Reset() override;
    std::uint8_t GetNetworkType() const override { return kNetworkTypeIPv4; }

    std::string GetName() const override { return "BACnetIPPacket"; }
    // The BVLL first, then the packet's elements; false without a valid BVLL.
    bool GetElements(RenderableElementList& elements) const override;

    BACnetBVLL& GetBVLL() { return bvll_; }
    const BACnetBVLL& GetBVLL() const { return bvll_; }
    // A copy of `bvll`; the packet becomes valid.
    void SetBVLL(const BACnetBVLL& bvll);
    bool IsNpduInBvll() const { return npduInBvll_; }
    void SetNpduInBvll(bool npduInBvll) { npduInBvll_ = npduInBvll; }

protected:
    bool CopyHeaderInto(BACnetPacket& segment) const override;

private:
    // Decode (which resets the packet first) and DecodeUsingSupportedServices
    // (which does not), by `devices` (null: no service limit).
    std::uint16_t DecodeWith(const std::uint8_t* buffer, std::uint16_t length,
                             const std::vector<BACnetNetworkDevice*>* devices, bool reset,
                             BACnetStackErrorContainer* errorContainer, BACnetLogSite site);

    // Encode sets its BVLC length to what the packet wrote.
    mutable BACnetBVLL bvll_;
    bool npduInBvll_ = false;
};

}  // namespace ZyrBACnetStack
