#pragma once

#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetBVLLBase.h"
#include "stack/network/BACnetBipAddress.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// What a message of a fixed length logs, by class.
struct BACnetBVLLFixedTexts {
    const char* decodeShort;
    const char* decodeHeader;
    const char* encodeShort;
    const char* encodeHeader;
};

// A BVLC message of a fixed length behind which nothing follows:
// BVLC-Result (6 octets), Register-Foreign-Device (6) and
// Delete-Foreign-Device-Table-Entry (10). It reads its fields whenever
// enough octets are given, whatever smaller BVLC length the header states;
// the data link refuses such a frame afterwards. A longer stated length
// gives way to the message's own.
class BACnetBVLLFixedMessage : public BACnetBVLLBase {
public:
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    void Reset() override;

protected:
    BACnetBVLLFixedMessage(std::uint8_t function, std::uint16_t fixedLength, const BACnetBVLLFixedTexts& texts,
                           const char* logScope)
        : BACnetBVLLBase(fixedLength), texts_(&texts), logScope_(logScope), fixedLength_(fixedLength) {
        SetFunction(function);
    }
    BACnetBVLLFixedMessage(const BACnetBVLLFixedMessage&) = default;
    BACnetBVLLFixedMessage& operator=(const BACnetBVLLFixedMessage&) = default;

    // The fields behind the 4-octet header.
    virtual void ReadFields(const std::uint8_t* fields) = 0;
    virtual void WriteFields(std::uint8_t* fields) const = 0;
    virtual void ResetFields() = 0;

private:
    const BACnetBVLLFixedTexts* texts_;
    const char* logScope_;
    std::uint16_t fixedLength_;
};

// BVLC-Result (0x00): a result code.
class BACnetBVLCResult : public BACnetCloneable<BACnetBVLCResult, BACnetBVLLFixedMessage> {
    BACNET_LOG_CLASS(BACnetBVLCResult)
public:
    static constexpr std::uint16_t kLength = 6;

    BACnetBVLCResult();
    std::string GetName() const override { return "BACnetBVLCResult"; }

    bool SetResultCode(std::uint16_t resultCode);
    std::uint16_t GetResultCode() const { return resultCode_; }

private:
    void AddOwnAttributes(RenderableAttributes& attributes) const override;
    void ReadFields(const std::uint8_t* fields) override;
    void WriteFields(std::uint8_t* fields) const override;
    void ResetFields() override { resultCode_ = 0; }

    std::uint16_t resultCode_ = 0;
};

// Register-Foreign-Device (0x05): the time-to-live in seconds.
class BACnetRegisterForeignDevice : public BACnetCloneable<BACnetRegisterForeignDevice, BACnetBVLLFixedMessage> {
    BACNET_LOG_CLASS(BACnetRegisterForeignDevice)
public:
    static constexpr std::uint16_t kLength = 6;

    BACnetRegisterForeignDevice();
    std::string GetName() const override { return "RegisterForeignDevice"; }

    std::uint16_t GetTimeToLive() const { return timeToLive_; }
    void SetTimeToLive(std::uint16_t timeToLive) { timeToLive_ = timeToLive; }

private:
    void AddOwnAttributes(RenderableAttributes& attributes) const override;
    void ReadFields(const std::uint8_t* fields) override;
    void WriteFields(std::uint8_t* fields) const override;
    void ResetFields() override { timeToLive_ = 0; }

    std::uint16_t timeToLive_ = 0;
};

// Delete-Foreign-Device-Table-Entry (0x08): the B/IP address of the entry.
class BACnetDeleteForeignDeviceTableEntry
    : public BACnetCloneable<BACnetDeleteForeignDeviceTableEntry, BACnetBVLLFixedMessage> {
    BACNET_LOG_CLASS(BACnetDeleteForeignDeviceTableEntry)
public:
    static constexpr std::uint16_t kLength = 10;

    BACnetDeleteForeignDeviceTableEntry();
    std::string GetName() const override { return "BACnetDeleteForeignDeviceEntry"; }

    bool GetIpAddress(std::uint8_t* address, std::uint16_t length) const;
    bool SetIpAddress(const std::uint8_t* address, std::uint16_t length);

private:
    void AddOwnAttributes(RenderableAttributes& attributes) const override;
    void ReadFields(const std::uint8_t* fields) override;
    void WriteFields(std::uint8_t* fields) const override;
    void ResetFields() override { address_.fill(0); }

    BipAddress address_{};
};

// Read-Broadcast-Distribution-Table (0x02) and Read-Foreign-Device-Table
// (0x06): the header alone.
template <std::uint8_t kFunction>
class BACnetBVLLHeaderOnlyMessage : public BACnetCloneable<BACnetBVLLHeaderOnlyMessage<kFunction>, BACnetBVLLBase> {
public:
    BACnetBVLLHeaderOnlyMessage() { this->SetFunction(kFunction); }
    // Octets a longer stated length covers carry nothing: the message keeps
    // the length of its header, the length it is written back with.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override {
        const std::uint16_t read = BACnetBVLLBase::Decode(buffer, length, errorContainer);
        if (read != 0) {
            this->SetLength(BACnetBVLLBase::kHeaderLength);
        }
        return read;
    }
    std::string GetName() const override;
};

using BACnetReadBroadcastDistributionTable =
    BACnetBVLLHeaderOnlyMessage<BACnetBVLCFunction::kReadBroadcastDistributionTable>;
using BACnetReadForeignDeviceTable = BACnetBVLLHeaderOnlyMessage<BACnetBVLCFunction::kReadForeignDeviceTable>;

template <>
inline std::string BACnetReadBroadcastDistributionTable::GetName() const {
    return "BACnetReadBroadcastDistributionTable";
}
template <>
inline std::string BACnetReadForeignDeviceTable::GetName() const {
    return "BACnetReadForeignDeviceTable";
}

}  // namespace ZyrBACnetStack
