#include "stack/network/BACnetBVLLTableMessages.h"

#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableElement.h"
#include "stack/encoding/RenderableValue.h"

namespace ZyrBACnetStack {

namespace {

constexpr BACnetBVLLTableTexts kWriteBdtTexts{
    "Not enough bytes to decode Write Broadcast Distribution Table message",
    "Write Broadcast Distribution Table Decode Failed",
    "Failed to decode BDT Entry",
    "Not enough bytes to encode Write Broadcast Distribution message",
    "Not enough bytes to encode all Broadcast Distribution Table entries",
    "Failed to encode BDT Entry",
    "Bdt entry is NULL",
    "Empty BDT Entry list",
    "BDTEntry",
};

constexpr BACnetBVLLTableTexts kReadBdtAckTexts{
    "Not enough bytes to decode Read Broadcast Distribution Table Ack message",
    "Read Broadcast Distribution Table Ack Decode Failed",
    "Failed to decode BDT Entry",
    "Not enough bytes to encode Read Broadcast Distribution Table Ack message",
    "Not enough bytes to encode all Broadcast Distribution Table entries",
    "Failed to encode BDT Entry",
    "Bdt entry is NULL",
    "Empty BDT Entry list",
    "BDTEntry",
};

constexpr BACnetBVLLTableTexts kReadFdtAckTexts{
    "Not enough bytes to decode Foreign Device Table Ack message",
    "Read Foreign Device Table Ack Decode Failed",
    "Failed to decode FDT Entry",
    "Not enough bytes to encode Read Foreign Device Table Ack message",
    "Not enough bytes to encode all Foreign Device Table entries",
    "Failed to encode FDT Entry",
    "FDT entry is NULL",
    "Empty FDT Entry list",
    "FDTEntry",
};

}  // namespace

template <class Entry>
std::uint16_t BACnetBVLLTableMessage<Entry>::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                    BACnetStackErrorContainer* errorContainer) {
    const BACnetLogSite site = BACNET_LOG_SITE_OF(logScope_);
    entries_.clear();
    if (buffer == nullptr || length < kHeaderLength) {
        BACNET_LOG_ERROR_AT(site, "%s", texts_->decodeShort);
        return 0;
    }
    if (BACnetBVLLBase::Decode(buffer, length, errorContainer) == 0) {
        BACNET_LOG_ERROR_AT(site, "%s", texts_->decodeHeader);
        return 0;
    }
    const std::uint16_t count = MaxEntries(GetLength());
    entries_.reserve(count);
    std::uint16_t position = kHeaderLength;
    for (std::uint16_t i = 0; i < count; ++i) {
        Entry entry;
        if (entry.Decode(buffer + position, static_cast<std::uint16_t>(GetLength() - position), errorContainer) == 0) {
            BACNET_LOG_ERROR_AT(site, "%s", texts_->decodeEntry);
            entries_.clear();
            return 0;
        }
        entries_.push_back(entry);
        position = static_cast<std::uint16_t>(position + Entry::kEncodedLength);
    }
    // A remainder shorter than an entry is left out: the message keeps the
    // length of the whole entries it holds, the length it is written back with.
    SetLength(position);
    return position;
}

template <class Entry>
std::uint16_t BACnetBVLLTableMessage<Entry>::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                    BACnetStackErrorContainer* errorContainer) const {
    const BACnetLogSite site = BACNET_LOG_SITE_OF(logScope_);
    if (buffer == nullptr || capacity < kHeaderLength) {
        BACNET_LOG_ERROR_AT(site, "%s", texts_->encodeShort);
        return 0;
    }
    const std::uint16_t count = MaxEntries(GetLength());
    if (std::uint32_t{count} * Entry::kEncodedLength > std::uint32_t{capacity} - kHeaderLength) {
        BACNET_LOG_ERROR_AT(site, "%s", texts_->encodeRoom);
        return 0;
    }
    if (count > entries_.size()) {
        BACNET_LOG_ERROR_AT(site, "%s", texts_->encodeEntry);
        return 0;
    }
    BACnetBVLLBase::Encode(buffer, capacity, errorContainer);
    std::uint16_t position = kHeaderLength;
    for (std::uint16_t i = 0; i < count; ++i) {
        if (entries_[i].Encode(buffer + position, static_cast<std::uint16_t>(capacity - position), errorContainer) ==
            0) {
            BACNET_LOG_ERROR_AT(site, "%s", texts_->encodeEntry);
            return 0;
        }
        position = static_cast<std::uint16_t>(position + Entry::kEncodedLength);
    }
    return position;
}

template <class Entry>
void BACnetBVLLTableMessage<Entry>::Reset() {
    BACnetBVLLBase::Reset();
    entries_.clear();
}

template <class Entry>
bool BACnetBVLLTableMessage<Entry>::GetElements(RenderableElementList& elements) const {
    for (const Entry& entry : entries_) {
        RenderableValue::AddElement(elements, &entry, texts_->elementName, RenderableElement::kNoContextTag, {});
    }
    return true;
}

template <class Entry>
bool BACnetBVLLTableMessage<Entry>::SetEntries(const std::vector<Entry>* entries) {
    const BACnetLogSite site = BACNET_LOG_SITE_OF(logScope_);
    if (entries == nullptr) {
        BACNET_LOG_ERROR_AT(site, "%s", texts_->setNull);
        return false;
    }
    if (entries->empty()) {
        BACNET_LOG_FYI_AT(site, "%s", texts_->setEmpty);
        return false;
    }
    entries_ = *entries;
    SetLength(static_cast<std::uint16_t>(entries_.size() * Entry::kEncodedLength + kHeaderLength));
    return true;
}

template class BACnetBVLLTableMessage<BACnetBVLLBDTEntry>;
template class BACnetBVLLTableMessage<BACnetBVLLFDTEntry>;

BACnetWriteBroadcastDistributionTable::BACnetWriteBroadcastDistributionTable()
    : BACnetCloneable(BACnetBVLCFunction::kWriteBroadcastDistributionTable, kWriteBdtTexts, kLogScope) {}

BACnetReadBroadcastDistributionTableAck::BACnetReadBroadcastDistributionTableAck()
    : BACnetCloneable(BACnetBVLCFunction::kReadBroadcastDistributionTableAck, kReadBdtAckTexts, kLogScope) {}

BACnetReadForeignDeviceTableAck::BACnetReadForeignDeviceTableAck()
    : BACnetCloneable(BACnetBVLCFunction::kReadForeignDeviceTableAck, kReadFdtAckTexts, kLogScope) {}

}  // namespace ZyrBACnetStack
