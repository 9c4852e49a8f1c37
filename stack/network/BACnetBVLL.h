#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/ICodable.h"
#include "stack/encoding/IRenderable.h"
#include "stack/network/BACnetBVLLBDTEntry.h"
#include "stack/network/BACnetBVLLBase.h"
#include "stack/network/BACnetBVLLFDTEntry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ZyrBACnetStack {

// The BACnet Virtual Link Layer of one BACnet/IP frame (Annex J): it holds
// exactly one message object of the frame's function, decodes and encodes
// through it, and gives the data link, the BBMD and the packet typed access
// to it. Valid only while it holds a message that was decoded or set
// completely; replacing or removing the message clears the valid bit first.
class BACnetBVLL : public ICodable, public IRenderable {
    BACNET_LOG_CLASS(BACnetBVLL)
public:
    BACnetBVLL() = default;
    ~BACnetBVLL() override;
    BACnetBVLL(const BACnetBVLL& other);
    // A copy of the other's message (none and not valid when it has none).
    BACnetBVLL& operator=(const BACnetBVLL& other);

    // The header octets consumed: 4, or 10 for Forwarded-NPDU, for the
    // functions that carry an NPDU (which follows at that offset); the whole
    // message for the others. 0 on failure; nothing is recorded.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    // As Decode, but a function that carries an NPDU keeps no copy of it:
    // the caller reads the NPDU behind the header where it stands.
    std::uint16_t DecodeFrameHeader(const std::uint8_t* buffer, std::uint16_t length,
                                    BACnetStackErrorContainer* errorContainer);
    // An empty or invalid BVLL records abort reason 0, a capacity below 4
    // abort reason 4.
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    // For the functions that carry an NPDU: the header (and the
    // originating address of a Forwarded-NPDU) alone, without the NPDU
    // octets the message may hold.
    std::uint16_t EncodeHeader(std::uint8_t* buffer, std::uint16_t capacity,
                               BACnetStackErrorContainer* errorContainer) const;
    void Reset();
    bool IsValid() const { return message_ != nullptr && valid_; }

    // --- header and NPDU -------------------------------------------------------
    // 0 without a message.
    std::uint8_t GetFunction() const;
    // An empty message of that function, not valid.
    void SetFunction(std::uint8_t function);
    std::uint16_t GetLength() const;
    void SetLength(std::uint16_t length);
    // Functions 4, 9, 10 and 11.
    bool HasNPDU() const;
    static bool FunctionHasNPDU(std::uint8_t function);
    std::uint16_t GetNPDULength() const;
    void SetNPDULength(std::uint16_t npduLength);
    // The NPDU octets the message holds; null when none.
    const std::uint8_t* GetNPDU() const;
    bool SetNPDU(const std::uint8_t* npdu, std::uint16_t npduLength);

    // --- typed setters: each replaces the message and makes the BVLL valid ---
    void SetResultCode(std::uint16_t resultCode);
    // The NAK of the function; false, BVLL unchanged, for a function without one.
    bool SetNakResultCodeByFunction(std::uint8_t function);
    // The NPDU messages start without NPDU octets and with BVLC length
    // npduLength + 4 (+ 10 for Forwarded-NPDU).
    void SetOriginalUnicastNPDU(std::uint16_t npduLength);
    void SetOriginalBroadcastNPDU(std::uint16_t npduLength);
    void SetDistributeBroadcastToNetwork(std::uint16_t npduLength);
    // An address of another length than 6 leaves the BVLL empty, not valid.
    void SetForwardedNPDU(const std::uint8_t* originatingAddress, std::uint8_t addressLength, std::uint16_t npduLength);
    void SetRegisterForeignDevice(std::uint16_t timeToLive);
    void SetReadBroadcastDistributionTableAck(const std::vector<BACnetBVLLBDTEntry>* entries);
    void SetReadForeignDeviceTableAck(const std::vector<BACnetBVLLFDTEntry>* entries);

    // --- typed getters -------------------------------------------------------------
    bool GetResultCode(std::uint16_t* resultCode) const;
    bool GetRegisterForeignDevice(std::uint16_t* timeToLive) const;
    // The originating address; false for another function or a buffer under 6 octets.
    bool GetForwardedNPDU(std::uint8_t* originatingAddress, std::uint8_t length) const;
    bool GetDeleteForeignDeviceTableEntry(std::uint8_t* address, std::uint8_t length) const;
    const BACnetBVLLBase* GetMessage() const { return message_.get(); }

    std::string GetName() const override { return "BVLL"; }
    // "function": the function's name; false above 12.
    bool GetAttributes(RenderableAttributes& attributes) const override;
    // By function: the result's name and code, the table entries, the
    // originating device of a Forwarded-NPDU; false for the others.
    bool GetElements(RenderableElementList& elements) const override;

private:
    std::uint16_t DecodeAs(const std::uint8_t* buffer, std::uint16_t length, BACnetStackErrorContainer* errorContainer,
                           bool keepNpdu);
    // A new message of the function in place of the old one, valid or not;
    // null when the factory gives none.
    BACnetBVLLBase* Replace(std::uint8_t function, bool valid);

    std::unique_ptr<BACnetBVLLBase> message_;
    bool valid_ = false;
};

}  // namespace ZyrBACnetStack
