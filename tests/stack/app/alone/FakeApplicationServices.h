#pragma once

#include "stack/app/BACnetAppDevice.h"
#include "stack/app/BACnetApplicationEntry.h"
#include "stack/app/BACnetApplicationServices.h"
#include "stack/app/BACnetComplexACKPDU.h"
#include "stack/app/BACnetConfirmedRequestPDU.h"
#include "stack/network/BACnetDataLink.h"
#include "stack/network/BACnetPacket.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace ZyrBACnetStack::AppAlone {

// The services above the application layer, as a table: a confirmed
// request is answered by a Complex-ACK of `answerLength` octets in all,
// sent back through the application entry of the data link as the
// business logic sends its answers; the device's unsigned properties come
// from `properties`; an answer may use the peer's largest APDU up to
// `linkMaxApdu`.
class FakeApplicationServices final : public BACnetApplicationServices {
public:
    std::size_t answerLength = 20;
    std::uint16_t linkMaxApdu = 480;
    std::map<std::uint32_t, std::uint32_t> properties;
    mutable int dispatched = 0;

    void ProcessMessage(BACnetStackCallbackTable*, BACnetAppDevice* device, BACnetPacket* incoming,
                        BACnetDataLink* dataLink, BACnetNetworkParameters* networkParameters,
                        BACnetPacket* outgoing) const override {
        ++dispatched;
        const BACnetConfirmedRequestPDU* request = incoming->GetConfirmedRequestPDU();
        if (request == nullptr || answerLength < BACnetComplexACKPDU::kHeaderLength) {
            return;
        }
        std::vector<std::uint8_t> octets(answerLength - BACnetComplexACKPDU::kHeaderLength);
        for (std::size_t i = 0; i < octets.size(); ++i) {
            octets[i] = static_cast<std::uint8_t>(i);
        }
        auto* ack = new BACnetComplexACKPDU();
        ack->SetComplexAckAsSegment(request->GetInvokeId(), static_cast<std::uint8_t>(request->GetServiceChoice()),
                                    octets.data(), static_cast<std::uint16_t>(octets.size()), false, false, 0, 0);
        if (!outgoing->InsertAPDUAndTakeOwnership(ack)) {
            return;
        }
        if (BACnetApplicationEntry* entry = BACnetApplicationEntry::Of(*dataLink)) {
            entry->TransmitOutgoingPacket(*dataLink, device, networkParameters, outgoing, false);
        }
    }
    BACnetPDU* CreateErrorPDU(const BACnetStackErrorContainer*, std::uint32_t, std::uint8_t) const override {
        return nullptr;
    }
    bool GetPropertyUInt(BACnetStackCallbackTable*, BACnetAppDevice*, std::uint32_t, std::uint32_t property,
                         std::uint32_t* value) const override {
        const auto found = properties.find(property);
        if (found == properties.end()) {
            return false;
        }
        *value = found->second;
        return true;
    }
    std::uint32_t GetMaxAPDULength(BACnetAppDevice*, BACnetStackCallbackTable*, std::uint8_t,
                                   std::uint8_t peerMaxApduCode) const override {
        return std::min(linkMaxApdu, BACnetDataLink::PeerMaxApduLength(peerMaxApduCode));
    }
};

}  // namespace ZyrBACnetStack::AppAlone
