#pragma once

#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/network/BACnetDataLink.h"
#include "stack/network/BACnetDataLinkUpperLayer.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/network/BACnetPDU.h"
#include "stack/network/BACnetPacket.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace ZyrBACnetStack::NetworkAlone {

// The APDUs of these tests: an Unconfirmed-Request PDU (type 1) whose
// octets are carried as they are, a request a device with initiation
// disabled may not send. An APDU whose second octet is 0xEE does not
// decode and leaves a Reject (reason 4) for its sender in the record.
class FakePDU final : public BACnetPDU {
public:
    static constexpr std::uint8_t kType = 1;
    static constexpr std::uint8_t kMalformed = 0xEE;

    FakePDU() = default;
    explicit FakePDU(std::vector<std::uint8_t> octets) : octets_(std::move(octets)) { SetValid(true); }

    // The factory a data link is handed.
    static BACnetPDU* Factory(std::uint8_t pduType) {
        return pduType == kType ? new (std::nothrow) FakePDU() : nullptr;
    }

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override {
        if (length >= 2 && buffer[1] == kMalformed) {
            errorContainer->SetReject(4);
            return 0;
        }
        octets_.assign(buffer, buffer + length);
        SetValid(true);
        return length;
    }
    std::uint16_t DecodeUsingSupportedServices(const std::uint8_t* buffer, std::uint16_t length,
                                               const std::vector<BACnetNetworkDevice*>&,
                                               BACnetStackErrorContainer* errorContainer) override {
        return Decode(buffer, length, errorContainer);
    }
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity, BACnetStackErrorContainer*) const override {
        if (octets_.size() > capacity) {
            return 0;
        }
        std::copy(octets_.begin(), octets_.end(), buffer);
        return static_cast<std::uint16_t>(octets_.size());
    }
    BACnetPDU* Clone() const override { return new (std::nothrow) FakePDU(octets_); }
    std::uint8_t GetPDUType() const override { return kType; }
    void Reset() override {
        octets_.clear();
        BACnetPDU::Reset();
    }
    bool IsBlockedByDisabledInitiation() const override { return true; }
    std::string GetName() const override { return "FakePDU"; }

    const std::vector<std::uint8_t>& Octets() const { return octets_; }

private:
    std::vector<std::uint8_t> octets_;
};

// The layer above a data link: records what is handed up and answers each
// delivered APDU, and each malformed one, with a canned APDU sent back
// through the data link to the record's peer, from `device` (null: none).
class FakeUpperLayer final : public BACnetDataLinkUpperLayer {
public:
    struct Delivery {
        std::vector<std::uint8_t> apdu;
        // A copy keeps the addressing, not what the message's NPDU said.
        BACnetNetworkParameters record;
        bool broadcast = false;
    };

    BACnetNetworkDevice* device = nullptr;
    std::vector<std::uint8_t> answer = {0x10, 0x08};
    bool trackSucceeds = true;

    std::vector<Delivery> delivered;
    std::vector<Delivery> malformed;
    int undecoded = 0;
    int tracked = 0;
    int forgotten = 0;

    bool DeliverAPDU(BACnetDataLink& link, BACnetPacket* incoming, BACnetNetworkParameters* networkParameters,
                     BACnetPacket* response, std::span<const BACnetSCHeaderOption>, std::uint8_t) override {
        const auto* pdu = dynamic_cast<const FakePDU*>(incoming->GetAPDU());
        delivered.push_back({pdu != nullptr ? pdu->Octets() : std::vector<std::uint8_t>{}, *networkParameters,
                             networkParameters->IsBroadcast()});
        Answer(link, *networkParameters, *response);
        return true;
    }
    bool DeliverUndecodedAPDU(BACnetDataLink&, BACnetPacket*, const std::uint8_t*, std::uint16_t,
                              BACnetNetworkParameters*, BACnetPacket*, std::span<const BACnetSCHeaderOption>,
                              std::uint8_t) override {
        ++undecoded;
        return true;
    }
    bool AnswerProcessingErrors(BACnetDataLink&, BACnetStackErrorContainer* errorContainer,
                                BACnetNetworkParameters* networkParameters, BACnetPacket*,
                                BACnetPacket* response) override {
        malformed.push_back({{static_cast<std::uint8_t>(errorContainer->GetCode())},
                             *networkParameters,
                             networkParameters->IsBroadcast()});
        response->InsertAPDUAndTakeOwnership(new FakePDU(answer));
        return true;
    }
    bool TrackBeforeSend(BACnetDataLink&, BACnetNetworkDevice*, BACnetNetworkParameters*, BACnetPacket*,
                         const std::uint8_t*, std::uint16_t, bool* created) override {
        ++tracked;
        *created = trackSucceeds;
        return trackSucceeds;
    }
    void ForgetUnsent(BACnetDataLink&, BACnetNetworkParameters*, BACnetPacket*) override { ++forgotten; }

private:
    void Answer(BACnetDataLink& link, BACnetNetworkParameters& record, BACnetPacket& response) {
        response.Reset();
        response.InsertAPDUAndTakeOwnership(new FakePDU(answer));
        link.ProcessOutgoingPacket(device, &record, &response);
    }
};

}  // namespace ZyrBACnetStack::NetworkAlone
