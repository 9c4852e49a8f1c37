#include "stack/network/BACnetInitializeRoutingTable.h"

#include "stack/encoding/BACnetPrimitiveBase.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"

#include <new>
#include <utility>

namespace ZyrBACnetStack {

namespace {

bool HasRecord(const BACnetStackErrorContainer* errorContainer) {
    return errorContainer != nullptr && errorContainer->IsSet();
}

}  // namespace

BACnetInitializeRoutingTable::BACnetInitializeRoutingTable(const BACnetInitializeRoutingTable& other)
    : BACnetValue(other) {
    AddPorts(other.entries_);
}

BACnetInitializeRoutingTable& BACnetInitializeRoutingTable::operator=(const BACnetInitializeRoutingTable& other) {
    if (this != &other) {
        AddPorts(other.entries_);
    }
    return *this;
}

std::uint16_t BACnetInitializeRoutingTable::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                   BACnetStackErrorContainer* errorContainer) {
    if (buffer == nullptr || length == 0) {
        return Refuse(BACNET_LOG_SITE, "Buffer does not exist", errorContainer);
    }
    const std::uint8_t declared = buffer[0];
    std::vector<BACnetRoutingTableEntry> decoded;
    std::uint32_t position = 1;
    for (std::uint32_t i = 0; i < declared; ++i) {
        if (position >= length) {
            BACNET_LOG_ERROR("Message declares [%u] ports but ran out of octets after [%u]",
                             static_cast<unsigned>(declared), i);
            RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
            return 0;
        }
        BACnetRoutingTableEntry entry;
        const std::uint16_t used =
            entry.Decode(buffer + position, static_cast<std::uint16_t>(length - position), errorContainer);
        if (used == 0) {
            if (HasRecord(errorContainer)) {
                BACNET_LOG_ERROR("Error decoding a routing table entry");
            }
            return 0;
        }
        decoded.push_back(std::move(entry));
        position += used;
    }
    entries_ = std::move(decoded);
    return static_cast<std::uint16_t>(position);
}

std::uint16_t BACnetInitializeRoutingTable::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                   BACnetStackErrorContainer* errorContainer) const {
    if (buffer == nullptr || capacity == 0) {
        return Refuse(BACNET_LOG_SITE, "Buffer does not exist", errorContainer);
    }
    const std::uint8_t ports = GetNumberOfPorts();
    buffer[0] = ports;
    std::uint32_t position = 1;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (position >= capacity) {
            BACNET_LOG_ERROR("Ran out of buffer space encoding routing table entry [%u] of [%u]",
                             static_cast<unsigned>(i), static_cast<unsigned>(ports));
            RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
            return 0;
        }
        const std::uint16_t written =
            entries_[i].Encode(buffer + position, static_cast<std::uint16_t>(capacity - position), errorContainer);
        if (written == 0) {
            if (HasRecord(errorContainer)) {
                BACNET_LOG_ERROR("Error encoding routing table entry");
            }
            return 0;
        }
        position += written;
    }
    return static_cast<std::uint16_t>(position);
}

bool BACnetInitializeRoutingTable::GetAttributes(RenderableAttributes& attributes) const {
    attributes["numberOfPorts"] = UIntToString(GetNumberOfPorts());
    return true;
}

bool BACnetInitializeRoutingTable::AddPort(const BACnetRoutingTableEntry& entry) {
    if (entries_.size() >= kMaxPorts) {
        BACNET_LOG_ERROR("AddPort refused: already at the maximum of %u ports", static_cast<unsigned>(kMaxPorts));
        return false;
    }
    entries_.push_back(entry);
    return true;
}

bool BACnetInitializeRoutingTable::AddPorts(const std::vector<BACnetRoutingTableEntry>& entries) {
    if (entries.size() > kMaxPorts) {
        BACNET_LOG_ERROR("AddPorts refused: [%u] ports exceeds the maximum of %u",
                         static_cast<unsigned>(entries.size()), static_cast<unsigned>(kMaxPorts));
        return false;
    }
    entries_ = entries;
    return true;
}

}  // namespace ZyrBACnetStack
