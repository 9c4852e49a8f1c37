#pragma once

#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetBVLLBDTEntry.h"
#include "stack/network/BACnetBVLLBase.h"
#include "stack/network/BACnetBVLLFDTEntry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ZyrBACnetStack {

class RenderableElementList;

// What a table message logs, by class.
struct BACnetBVLLTableTexts {
    const char* decodeShort;
    const char* decodeHeader;
    const char* decodeEntry;
    const char* encodeShort;
    const char* encodeRoom;
    const char* encodeEntry;
    const char* setNull;
    const char* setEmpty;
    const char* elementName;
};

// A BVLC message that carries a table: Write-Broadcast-Distribution-Table
// (0x01) and Read-Broadcast-Distribution-Table-Ack (0x03) with BDT entries,
// Read-Foreign-Device-Table-Ack (0x07) with FDT entries, 10 octets an entry
// behind the header. The entry count is (BVLC length − 4) / 10, a remainder
// of octets ignored.
template <class Entry>
class BACnetBVLLTableMessage : public BACnetBVLLBase {
public:
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    void Reset() override;
    // One element per entry, in table order, named by the class ("BDTEntry").
    bool GetElements(RenderableElementList& elements) const override;

    // Copies of the entries in their order, BVLC length 4 + 10 × entries;
    // null and empty lists are refused and change nothing.
    bool SetEntries(const std::vector<Entry>* entries);
    const std::vector<Entry>& GetEntries() const { return entries_; }

    // The most entries one message of `maxLength` octets holds.
    static constexpr std::uint16_t MaxEntries(std::uint16_t maxLength) {
        return static_cast<std::uint16_t>((maxLength - kHeaderLength) / Entry::kEncodedLength);
    }

protected:
    BACnetBVLLTableMessage(std::uint8_t function, const BACnetBVLLTableTexts& texts, const char* logScope)
        : texts_(&texts), logScope_(logScope) {
        SetFunction(function);
    }
    BACnetBVLLTableMessage(const BACnetBVLLTableMessage&) = default;
    BACnetBVLLTableMessage& operator=(const BACnetBVLLTableMessage&) = default;

private:
    const BACnetBVLLTableTexts* texts_;
    const char* logScope_;
    std::vector<Entry> entries_;
};

extern template class BACnetBVLLTableMessage<BACnetBVLLBDTEntry>;
extern template class BACnetBVLLTableMessage<BACnetBVLLFDTEntry>;

class BACnetWriteBroadcastDistributionTable
    : public BACnetCloneable<BACnetWriteBroadcastDistributionTable, BACnetBVLLTableMessage<BACnetBVLLBDTEntry>> {
    BACNET_LOG_CLASS(BACnetWriteBroadcastDistributionTable)
public:
    BACnetWriteBroadcastDistributionTable();
    std::string GetName() const override { return "WriteBroadcastDistributionTable"; }
};

class BACnetReadBroadcastDistributionTableAck
    : public BACnetCloneable<BACnetReadBroadcastDistributionTableAck, BACnetBVLLTableMessage<BACnetBVLLBDTEntry>> {
    BACNET_LOG_CLASS(BACnetReadBroadcastDistributionTableAck)
public:
    BACnetReadBroadcastDistributionTableAck();
    std::string GetName() const override { return "BACnetReadBroadcastDistributionTableAck"; }
    bool SetBDTEntries(const std::vector<BACnetBVLLBDTEntry>* entries) { return SetEntries(entries); }
};

class BACnetReadForeignDeviceTableAck
    : public BACnetCloneable<BACnetReadForeignDeviceTableAck, BACnetBVLLTableMessage<BACnetBVLLFDTEntry>> {
    BACNET_LOG_CLASS(BACnetReadForeignDeviceTableAck)
public:
    BACnetReadForeignDeviceTableAck();
    std::string GetName() const override { return "ReadForeignDeviceTableAck"; }
    bool SetFDTEntries(const std::vector<BACnetBVLLFDTEntry>* entries) { return SetEntries(entries); }
};

}  // namespace ZyrBACnetStack
