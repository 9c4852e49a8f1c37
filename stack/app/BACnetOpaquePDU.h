#pragma once

#include "stack/app/BACnetPDU.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ZyrBACnetStack {

// An APDU kept as the octets it came in: its PDU type and, for a request,
// its service choice are read from the header, the rest is carried as it is
// and encoded back unchanged. It stands for every PDU type until each has a
// class of its own that decodes its fields and its service.
class BACnetOpaquePDU : public BACnetPDU {
public:
    static constexpr std::uint8_t kNoServiceChoice = 0xFF;

    explicit BACnetOpaquePDU(std::uint8_t pduType) : pduType_(pduType) {}

    // The whole buffer is the APDU. Refuses another PDU type than this
    // object's and an APDU shorter than its PDU type's header.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    BACnetPDU* Clone() const override;
    std::uint8_t GetPDUType() const override { return pduType_; }
    void Reset() override;
    // Services are not told apart yet: the same as Decode.
    std::uint16_t DecodeUsingSupportedServices(const std::uint8_t* buffer, std::uint16_t length,
                                               const std::vector<BACnetDBDevice*>& devices,
                                               BACnetStackErrorContainer* errorContainer) override;

    std::string GetName() const override { return "APDU"; }
    // "pduType", "length" and, for a request, "serviceChoice".
    bool GetAttributes(RenderableAttributes& attributes) const override;

    // The service choice of a Confirmed- or Unconfirmed-Request, else
    // kNoServiceChoice.
    std::uint8_t GetServiceChoice() const { return serviceChoice_; }
    const std::vector<std::uint8_t>& GetOctets() const { return octets_; }

private:
    std::uint8_t pduType_;
    std::uint8_t serviceChoice_ = kNoServiceChoice;
    std::vector<std::uint8_t> octets_;
};

}  // namespace ZyrBACnetStack
