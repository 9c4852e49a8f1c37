#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetPDU.h"

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetUnconfirmedServiceRequest;

// BACnet-Unconfirmed-Request-PDU (ANSI/ASHRAE 135 clause 20.1.3, PDU type 1):
// 0x10, the unconfirmed service choice (0..14), then the service request.
// Never segmented; its decoders record nothing in the error container, and
// octets after the request are left alone.
class BACnetUnconfirmedRequestPDU : public BACnetPDU {
    BACNET_LOG_CLASS(BACnetUnconfirmedRequestPDU)
public:
    static constexpr std::uint8_t kPDUType = BACnetPDUType::kUnconfirmedRequest;
    static constexpr std::uint16_t kHeaderLength = 2;

    BACnetUnconfirmedRequestPDU() = default;
    ~BACnetUnconfirmedRequestPDU() override;
    BACnetUnconfirmedRequestPDU(const BACnetUnconfirmedRequestPDU&) = delete;
    BACnetUnconfirmedRequestPDU& operator=(const BACnetUnconfirmedRequestPDU&) = delete;

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    // As Decode, but a service that none of `devices` supports is refused.
    std::uint16_t DecodeUsingSupportedServices(const std::uint8_t* buffer, std::uint16_t length,
                                               const std::vector<BACnetNetworkDevice*>& devices,
                                               BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    BACnetPDU* Clone() const override;
    std::uint8_t GetPDUType() const override { return kPDUType; }
    void Reset() override;
    bool IsBlockedByDisabledInitiation() const override;
    bool GetUnconfirmedServiceChoice(std::uint8_t* serviceChoice) const override {
        *serviceChoice = GetServiceChoice();
        return true;
    }

    std::string GetName() const override { return "UnconfirmedRequestPDU"; }
    bool GetAttributes(RenderableAttributes& attributes) const override;
    bool GetElements(RenderableElementList& elements) const override;

    // The header and the service choice, shared by both decoders: 2, or 0
    // when they are refused.
    std::uint16_t DecodeHeaderAndServiceChoice(const std::uint8_t* buffer, std::uint16_t length,
                                               BACnetStackErrorContainer* errorContainer);

    // Keeps a copy of a valid request and takes its service choice.
    bool SetService(const BACnetUnconfirmedServiceRequest* request);
    // Takes the valid request itself; a refused one stays with the caller.
    bool SetServiceRequestAndTakeControl(BACnetUnconfirmedServiceRequest* request);

    std::uint8_t GetServiceChoice() const { return serviceChoice_; }
    // The request when the PDU carries `expectedServiceChoice`, else null.
    BACnetUnconfirmedServiceRequest* GetServiceRequestForChoice(std::uint32_t expectedServiceChoice) const;

private:
    // Steps after the header: the request for the stored choice and its octets.
    std::uint16_t DecodeServiceRequest(const std::uint8_t* buffer, std::uint16_t length,
                                       BACnetStackErrorContainer* errorContainer, BACnetLogSite site);
    void TakeRequest(BACnetUnconfirmedServiceRequest* request);

    std::uint8_t serviceChoice_ = 0;
    BACnetUnconfirmedServiceRequest* serviceRequest_ = nullptr;
};

}  // namespace ZyrBACnetStack
