#pragma once

#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetBVLLBase.h"
#include "stack/network/BACnetBipAddress.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ZyrBACnetStack {

// What an NPDU-carrying message logs, by class.
struct BACnetBVLLNpduTexts {
    const char* decodeShort;
    const char* decodeHeader;
    const char* encodeShort;
    const char* encodeHeader;
    const char* encodeNpduRoom;
    const char* encodeNpduFailed;  // null: only encodeNpduRoom is logged
    bool npduNotSetFyi;            // "NPDU not set" at FYI level instead of error
    const char* npduAttribute;     // "npdu" or "originatingnpdu"
};

// A BVLC message that carries an NPDU: Distribute-Broadcast-To-Network
// (0x09), Original-Unicast-NPDU (0x0A), Original-Broadcast-NPDU (0x0B) and,
// with the originating B/IP address in front of it, Forwarded-NPDU (0x04).
//
// Decode keeps a copy of the NPDU octets the BVLC length covers and returns
// the header alone (4, or 10 for Forwarded-NPDU), so that the caller
// decodes the NPDU from that offset itself. Encode writes the header with
// the length member as it stands, then the octets held: a packet that
// encodes the NPDU itself behind a header written with no octets held
// relies on that.
class BACnetBVLLNpduMessage : public BACnetBVLLBase {
public:
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    // As Decode, without keeping a copy of the NPDU: for a receiver that
    // reads the NPDU behind the header where it stands.
    std::uint16_t DecodeHeader(const std::uint8_t* buffer, std::uint16_t length,
                               BACnetStackErrorContainer* errorContainer);
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    void Reset() override;
    // The header and the fields in front of the NPDU, without the octets
    // held: for a packet that encodes the NPDU behind it itself.
    std::uint16_t EncodeHeader(std::uint8_t* buffer, std::uint16_t capacity,
                               BACnetStackErrorContainer* errorContainer) const;

    // The octets of the header in front of the NPDU: 4, or 10 for Forwarded-NPDU.
    std::uint16_t GetHeaderLength() const { return headerLength_; }
    // The NPDU length the BVLC length gives.
    std::uint16_t GetNPDULength() const {
        return GetLength() > headerLength_ ? static_cast<std::uint16_t>(GetLength() - headerLength_) : 0;
    }
    void SetNPDULength(std::uint16_t npduLength) { SetLength(static_cast<std::uint16_t>(npduLength + headerLength_)); }
    // Replaces the octets held with `npduLength` octets and sets the BVLC
    // length to match; null octets are refused.
    bool SetNPDU(const std::uint8_t* npdu, std::uint16_t npduLength);
    // The octets held; null, with "NPDU not set", when none are held.
    const std::uint8_t* GetNPDUPtr() const;
    std::uint16_t GetHeldNPDULength() const { return static_cast<std::uint16_t>(npdu_.size()); }

protected:
    BACnetBVLLNpduMessage(std::uint8_t function, std::uint16_t headerLength, const BACnetBVLLNpduTexts& texts,
                          const char* logScope)
        : BACnetBVLLBase(headerLength), texts_(&texts), logScope_(logScope), headerLength_(headerLength) {
        SetFunction(function);
    }
    BACnetBVLLNpduMessage(const BACnetBVLLNpduMessage&) = default;
    BACnetBVLLNpduMessage& operator=(const BACnetBVLLNpduMessage&) = default;

    void AddOwnAttributes(RenderableAttributes& attributes) const override;
    // The fields between the 4-octet header and the NPDU; none here.
    virtual void DecodeFields(const std::uint8_t* /*buffer*/) {}
    virtual void EncodeFields(std::uint8_t* /*buffer*/) const {}
    virtual void ResetFields() {}
    const char* LogScope() const { return logScope_; }

private:
    const BACnetBVLLNpduTexts* texts_;
    const char* logScope_;
    std::uint16_t headerLength_;
    std::vector<std::uint8_t> npdu_;
};

// Forwarded-NPDU (0x04): the originating device's B/IP address, then the NPDU.
class BACnetForwardedNPDU : public BACnetCloneable<BACnetForwardedNPDU, BACnetBVLLNpduMessage> {
    BACNET_LOG_CLASS(BACnetForwardedNPDU)
public:
    static constexpr std::uint16_t kHeaderLength = 10;

    BACnetForwardedNPDU();

    std::string GetName() const override { return "ForwardedNPDU"; }

    bool GetIpAddress(std::uint8_t* address, std::uint16_t length) const;
    bool SetIpAddress(const std::uint8_t* address, std::uint16_t length);

private:
    void AddOwnAttributes(RenderableAttributes& attributes) const override;
    void DecodeFields(const std::uint8_t* buffer) override;
    void EncodeFields(std::uint8_t* buffer) const override;
    void ResetFields() override { originatingAddress_.fill(0); }

    BipAddress originatingAddress_{};
};

class BACnetDistributeBroadcastToNetwork
    : public BACnetCloneable<BACnetDistributeBroadcastToNetwork, BACnetBVLLNpduMessage> {
    BACNET_LOG_CLASS(BACnetDistributeBroadcastToNetwork)
public:
    BACnetDistributeBroadcastToNetwork();
    std::string GetName() const override { return "BACnetDistributeBroadcastToNetwork"; }
};

class BACnetOriginalUnicastNPDU : public BACnetCloneable<BACnetOriginalUnicastNPDU, BACnetBVLLNpduMessage> {
    BACNET_LOG_CLASS(BACnetOriginalUnicastNPDU)
public:
    BACnetOriginalUnicastNPDU();
    std::string GetName() const override { return "BACnetOriginalUnicastNPDU"; }
};

class BACnetOriginalBroadcastNPDU : public BACnetCloneable<BACnetOriginalBroadcastNPDU, BACnetBVLLNpduMessage> {
    BACNET_LOG_CLASS(BACnetOriginalBroadcastNPDU)
public:
    BACnetOriginalBroadcastNPDU();
    std::string GetName() const override { return "BACnetOriginalBroadcastNPDU"; }
};

}  // namespace ZyrBACnetStack
