/*
 * Passes broadcasts between IP subnets for one network port. Two tables say where copies go: the
 * broadcast distribution table holds the peer BBMDs with this one among them at hostIndex_, and
 * the foreign device table holds registrations that run out unless renewed.
 * ProcessOutgoingMessageBBMD encodes a packet once and picks a distribution method by its BVLC
 * function, while DistributeLocallyOriginatedBroadcast builds its own Forwarded-NPDU for
 * broadcasts that start here. InitializeServices must come first, since sending and the clock both
 * work through the callbacks, and Loop must run regularly for registrations to expire.
 */
#include "stack/network/BACnetBBMD.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetBVLLBase.h"
#include "stack/network/BACnetIPPacket.h"
#include "stack/network/BACnetNetworkOctets.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/network/BACnetStackClock.h"

#include <algorithm>
#include <array>

namespace ZyrBACnetStack {

namespace {

// Also bounds a locally originated NPDU: less the 10 octets of forwarded header, 1519 octets
// remain.
constexpr std::uint16_t kMaxFrameLength = 1529;
// The most octets of the NAK to an unregistered foreign device.
constexpr std::uint16_t kNakFrameLength = 1497;
constexpr std::uint16_t kForwardedHeaderLength = 10;
constexpr std::uint8_t kAllOnes = 0xFF;

// Reads as many octets from address as entry has, so callers check the length against
// kBipAddressLength first.
bool SameAddress(const BipAddress& entry, const std::uint8_t* address) {
    return std::equal(entry.begin(), entry.end(), address);
}

}  // namespace

// Keeps the pointer, not a copy, so the table must outlive this object. A null argument leaves an
// earlier table in place.
bool BACnetBBMD::InitializeServices(BACnetStackCallbackTable* callbacks) {
    if (callbacks == nullptr) {
        BACNET_LOG_ERROR("Callback interface is NULL");
        return false;
    }
    callbacks_ = callbacks;
    return true;
}

// --- broadcast distribution table -------------------------------------------------

bool BACnetBBMD::AddBroadcastDistributionTableEntry(const BACnetBVLLBDTEntry& entry) {
    // Looking for an equal entry before testing the size lets a full table still take an update.
    // The entry is overwritten in place, so indexes, hostIndex_ among them, keep their meaning.
    const auto same = std::find(bdt_.begin(), bdt_.end(), entry);
    if (same != bdt_.end()) {
        *same = entry;
        return true;
    }
    if (bdt_.size() >= STACK_OPTION_MAX_BROADCAST_DISTRIBUTION_TABLE_ENTRIES) {
        BACNET_LOG_ERROR(
            "broadcast distribution table is full (STACK_OPTION_MAX_BROADCAST_DISTRIBUTION_TABLE_ENTRIES=%u); "
            "refusing new entry",
            static_cast<unsigned>(STACK_OPTION_MAX_BROADCAST_DISTRIBUTION_TABLE_ENTRIES));
        return false;
    }
    bdt_.push_back(entry);
    return true;
}

// Replaces the whole table or nothing: the old entries are set aside and swapped back on failure.
// refused then tells the cause: an index below entries.size() is the entry that did not fit, and
// entries.size() itself means the host index was out of range.
bool BACnetBBMD::ReplaceBroadcastDistributionTable(const std::vector<BACnetBVLLBDTEntry>& entries,
                                                   std::uint16_t hostIndex, std::size_t* refused) {
    std::vector<BACnetBVLLBDTEntry> previous;
    previous.swap(bdt_);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!AddBroadcastDistributionTableEntry(entries[i])) {
            bdt_.swap(previous);
            if (refused != nullptr) {
                *refused = i;
            }
            return false;
        }
    }
    // Tested against the finished table, in which equal entries have merged: A, B, A leaves two
    // entries, so host index 2 is refused. An empty table is accepted with any index.
    if (!bdt_.empty() && hostIndex >= bdt_.size()) {
        bdt_.swap(previous);
        if (refused != nullptr) {
            *refused = entries.size();
        }
        return false;
    }
    hostIndex_ = hostIndex;
    return true;
}

bool BACnetBBMD::SetHostBDTEntryIndex(std::uint16_t index) {
    // With an empty table every index is refused.
    if (index >= bdt_.size()) {
        return false;
    }
    hostIndex_ = index;
    return true;
}

// The pointer leads into the table's own storage, so it holds only until the table changes.
const BACnetBVLLBDTEntry* BACnetBBMD::GetHostBDTEntryPtr() const {
    if (hostIndex_ >= bdt_.size()) {
        BACNET_LOG_ERROR("Host broadcast distribution table entry does not exist (index=%u, size=%u)",
                         unsigned{hostIndex_}, static_cast<unsigned>(bdt_.size()));
        return nullptr;
    }
    return &bdt_[hostIndex_];
}

// False while the BBMD is disabled, whatever the address. Tests the index itself instead of using
// GetHostBDTEntryPtr, which would log an error when there is no host entry.
bool BACnetBBMD::IsHostAddress(const std::uint8_t* address, std::uint8_t length) const {
    return address != nullptr && length == kBipAddressLength && enabled_ && hostIndex_ < bdt_.size() &&
           SameAddress(bdt_[hostIndex_].Address(), address);
}

bool BACnetBBMD::IsBroadcastDistributionTableAddress(const std::uint8_t* address, std::uint8_t length) const {
    return address != nullptr && length == kBipAddressLength &&
           std::any_of(bdt_.begin(), bdt_.end(),
                       [address](const BACnetBVLLBDTEntry& entry) { return SameAddress(entry.Address(), address); });
}

// --- foreign device table ---------------------------------------------------------

bool BACnetBBMD::FindForeignDevice(const std::uint8_t* address, std::uint8_t length, std::uint16_t* index) const {
    if (address == nullptr || length != kBipAddressLength) {
        return false;
    }
    const auto found = std::find_if(fdt_.begin(), fdt_.end(), [address](const BACnetBVLLFDTEntry& entry) {
        return SameAddress(entry.Address(), address);
    });
    if (found == fdt_.end()) {
        return false;
    }
    // The index is written only on success and may be left out by callers that just ask whether
    // the device is registered. It holds until an entry is removed.
    if (index != nullptr) {
        *index = static_cast<std::uint16_t>(found - fdt_.begin());
    }
    return true;
}

bool BACnetBBMD::AddForeignDevice(const std::uint8_t* address, std::uint8_t length, std::uint16_t timeToLive) {
    // Without a monotonic clock a registration could never run out, so none is accepted.
    if (address == nullptr || length != kBipAddressLength || !BACnetStackClock::HasMonotonicTime(callbacks_)) {
        return false;
    }
    const std::uint64_t now = BACnetStackClock::MonotonicSeconds(callbacks_);
    std::uint16_t index = 0;
    // A device that registers again renews its entry with the new lifetime and start time; this
    // works even when the table is full and keeps one entry per address.
    if (FindForeignDevice(address, length, &index)) {
        fdt_[index].SetTimeToLive(timeToLive);
        fdt_[index].SetRegistrationTime(now);
        return true;
    }
    if (fdt_.size() >= STACK_OPTION_MAX_FOREIGN_DEVICE_TABLE_ENTRIES) {
        BACNET_LOG_ERROR(
            "foreign device table is full (STACK_OPTION_MAX_FOREIGN_DEVICE_TABLE_ENTRIES=%u); refusing new "
            "entry",
            static_cast<unsigned>(STACK_OPTION_MAX_FOREIGN_DEVICE_TABLE_ENTRIES));
        return false;
    }
    fdt_.emplace_back(address, length, timeToLive, now);
    return true;
}

bool BACnetBBMD::RemoveForeignDevice(const std::uint8_t* address, std::uint8_t length) {
    std::uint16_t index = 0;
    if (!FindForeignDevice(address, length, &index)) {
        return false;
    }
    fdt_.erase(fdt_.begin() + index);
    return true;
}

// Without a clock the table is left as it is.
void BACnetBBMD::Loop() {
    if (!BACnetStackClock::HasMonotonicTime(callbacks_)) {
        return;
    }
    const std::uint64_t now = BACnetStackClock::MonotonicSeconds(callbacks_);
    // The predicate also updates each entry's remaining time, so one pass both ages the table and
    // drops what has reached 0.
    std::erase_if(fdt_, [now](BACnetBVLLFDTEntry& entry) { return entry.UpdateRemainingTime(now) == 0; });
}

// --- forwarding -----------------------------------------------------------------------

bool BACnetBBMD::CanSend(BACnetLogSite site) const {
    if (callbacks_ == nullptr) {
        BACNET_LOG_ERROR_AT(site, "Callbacks do not exist");
        return false;
    }
    if (callbacks_->CallbackSendMessageForPort == nullptr) {
        BACNET_LOG_ERROR_AT(site, "Send message callback does not exist");
        return false;
    }
    return true;
}

// Expects CanSend to have passed, as callbacks_ is used unchecked. With broadcast set, address is
// ignored and the frame goes to localBroadcast_. A send counts as done only if the callback
// reports the full length.
bool BACnetBBMD::Send(const std::uint8_t* frame, std::uint16_t length, const std::uint8_t* address,
                      bool broadcast) const {
    const std::uint16_t sent =
        callbacks_->CallbackSendMessageForPort(frame, length, broadcast ? localBroadcast_.data() : address,
                                               kBipAddressLength, networkPortInstance_, broadcast);
    if (sent != length) {
        BACNET_LOG_ERROR_IN("ProcessOutgoingMessageBBMD",
                            "Error occurred while sending the encoded packet, sentBytes=[%u] outBufferLength=[%u]",
                            unsigned{sent}, unsigned{length});
        return false;
    }
    return true;
}

bool BACnetBBMD::IsInOwnDomain(const BACnetBVLLBDTEntry& host, const std::uint8_t* sender) const {
    const BipAddress& address = host.Address();
    const auto& mask = host.Mask();
    for (std::uint8_t i = 0; i < kBipIpv4Length; ++i) {
        // Setting the host bits on both sides makes them equal. The cast is needed because ~ works
        // on int: mask octet 240 must give 15, not a negative number.
        const auto outside = static_cast<std::uint8_t>(~mask[i]);
        if ((address[i] | outside) != (sender[i] | outside)) {
            return false;
        }
    }
    return true;
}

bool BACnetBBMD::ProcessOutgoingMessageBBMD(const BACnetNetworkParameters* networkParameters,
                                            BACnetIPPacket* outgoing) {
    // True means that nothing failed, which includes having nothing to distribute.
    if (!enabled_) {
        return true;
    }
    if (networkParameters == nullptr) {
        BACNET_LOG_ERROR("Network parameters does not exist");
        return false;
    }
    if (outgoing == nullptr || !outgoing->IsValid()) {
        BACNET_LOG_ERROR("%s", outgoing == nullptr ? "Outgoing packet does not exist" : "Outgoing packet is invalid");
        return true;
    }
    if (!CanSend(BACNET_LOG_SITE)) {
        return true;
    }
    const std::uint8_t function = networkParameters->GetBvlcFunction();
    if (function == BACnetBVLCFunction::kOriginalUnicastNPDU) {
        return true;
    }
    // A connection string of another length cannot be a B/IP address, so the sender then counts as
    // unknown.
    const std::uint8_t* sender = networkParameters->GetConnectionStringLength() == kBipAddressLength
                                     ? networkParameters->GetConnectionString()
                                     : nullptr;
    const BACnetBVLLBDTEntry* host = nullptr;
    if (function == BACnetBVLCFunction::kForwardedNPDU) {
        host = GetHostBDTEntryPtr();
        // A Forwarded-NPDU from the host's own subnet has already been heard there, so it is not
        // distributed again.
        if (host == nullptr || sender == nullptr || IsInOwnDomain(*host, sender)) {
            return true;
        }
        if (!IsBroadcastDistributionTableAddress(sender, kBipAddressLength)) {
            // Only a peer of the table may make this BBMD broadcast for it.
            BACNET_LOG_FYI(
                "Not passing on a Forwarded-NPDU from a sender that is not in the broadcast distribution "
                "table");
            return true;
        }
    }
    std::array<std::uint8_t, kMaxFrameLength> frame;
    BACnetStackErrorContainer error;
    const std::uint16_t length = outgoing->Encode(frame.data(), kMaxFrameLength, &error);
    if (length == 0) {
        BACNET_LOG_ERROR("Error occurred while encoding the packet, errorType=[%u], errorCode=[%u]",
                         unsigned{error.GetKind()}, unsigned{error.GetCode()});
        return false;
    }
    // The methods below serve received traffic only. The encoding comes before this test, so an
    // encoding failure gives false in either case.
    if (!processingReceivedBvll_) {
        return true;
    }
    switch (function) {
        case BACnetBVLCFunction::kForwardedNPDU:
            // host is set in this case alone: the check above returns early when there is no
            // entry.
            return DistributeForwardedNPDU(frame.data(), length, *host);
        case BACnetBVLCFunction::kDistributeBroadcastToNetwork:
            return sender != nullptr && DistributeFromForeignDevice(frame.data(), length, sender, outgoing);
        case BACnetBVLCFunction::kOriginalBroadcastNPDU:
            return DistributeLocalBroadcast(frame.data(), length);
        default:
            return true;
    }
}

bool BACnetBBMD::DistributeForwardedNPDU(const std::uint8_t* frame, std::uint16_t length,
                                         const BACnetBVLLBDTEntry& host) const {
    const auto& mask = host.Mask();
    const bool twoHop = std::all_of(mask.begin(), mask.end(), [](std::uint8_t octet) { return octet == kAllOnes; });
    if (twoHop && !Send(frame, length, host.Address().data(), true)) {
        return false;
    }
    for (const BACnetBVLLFDTEntry& device : fdt_) {
        if (!Send(frame, length, device.Address().data(), false)) {
            return false;
        }
    }
    return true;
}

bool BACnetBBMD::DistributeFromForeignDevice(const std::uint8_t* frame, std::uint16_t length,
                                             const std::uint8_t* sender, BACnetIPPacket* outgoing) const {
    std::uint16_t senderIndex = 0;
    // Only registered devices may have broadcasts distributed; others get a NAK sent straight
    // back, and sending it successfully gives true.
    if (!FindForeignDevice(sender, kBipAddressLength, &senderIndex)) {
        BACNET_LOG_FYI("Distribute Broadcast to Network message received from unregistered foreign device");
        // Changes the caller's packet, which is then encoded again into a separate buffer.
        outgoing->GetBVLL().SetResultCode(BACnetBVLCResultCode::kDistributeBroadcastToNetworkNak);
        std::array<std::uint8_t, kNakFrameLength> nak;
        BACnetStackErrorContainer error;
        const std::uint16_t nakLength = outgoing->Encode(nak.data(), kNakFrameLength, &error);
        if (nakLength == 0) {
            BACNET_LOG_ERROR("Error occurred while encoding the packet, errorType=[%u], errorCode=[%u]",
                             unsigned{error.GetKind()}, unsigned{error.GetCode()});
            return false;
        }
        return Send(nak.data(), nakLength, sender, false);
    }
    BipAddress destination{};
    for (std::size_t i = 0; i < bdt_.size(); ++i) {
        bdt_[i].CalculateBBMDAddress(destination.data(), kBipAddressLength);
        // The host's own entry turns into a local broadcast, because the devices on this subnet
        // have not heard the foreign device's unicast.
        if (!Send(frame, length, destination.data(), i == hostIndex_)) {
            return false;
        }
    }
    for (std::size_t i = 0; i < fdt_.size(); ++i) {
        // The sender is skipped, as it would otherwise get its own broadcast back.
        if (i != senderIndex && !Send(frame, length, fdt_[i].Address().data(), false)) {
            return false;
        }
    }
    return true;
}

bool BACnetBBMD::DistributeLocalBroadcast(const std::uint8_t* frame, std::uint16_t length) const {
    BipAddress destination{};
    for (std::size_t i = 0; i < bdt_.size(); ++i) {
        // The local subnet heard the original broadcast, so only the peers and foreign devices
        // still need it.
        if (i == hostIndex_) {
            continue;
        }
        bdt_[i].CalculateBBMDAddress(destination.data(), kBipAddressLength);
        if (!Send(frame, length, destination.data(), false)) {
            return false;
        }
    }
    for (const BACnetBVLLFDTEntry& device : fdt_) {
        if (!Send(frame, length, device.Address().data(), false)) {
            return false;
        }
    }
    return true;
}

bool BACnetBBMD::DistributeLocallyOriginatedBroadcast(const std::uint8_t* npdu, std::uint16_t length) {
    if (!enabled_) {
        return true;
    }
    if (npdu == nullptr || length == 0) {
        BACNET_LOG_ERROR("no NPDU to distribute");
        return false;
    }
    if (callbacks_ == nullptr || callbacks_->CallbackSendMessageForPort == nullptr) {
        BACNET_LOG_ERROR("Send message callback does not exist");
        return false;
    }
    const BACnetBVLLBDTEntry* host = GetHostBDTEntryPtr();
    if (host == nullptr) {
        return true;
    }
    // Must stand before the copy below, which would otherwise run past the end of frame.
    if (length > kMaxFrameLength - kForwardedHeaderLength) {
        BACNET_LOG_ERROR("NPDU of %u octets is too long to forward", unsigned{length});
        return false;
    }
    std::array<std::uint8_t, kMaxFrameLength> frame;
    frame[0] = BACnetBVLLBase::kTypeBACnetIP;
    frame[1] = BACnetBVLCFunction::kForwardedNPDU;
    // The length field covers the whole frame: an NPDU of 20 octets gives 30.
    const auto frameLength = static_cast<std::uint16_t>(length + kForwardedHeaderLength);
    WriteNetworkU16(frame.data() + 2, frameLength);
    // The header carries the originating address, which is this BBMD's own, so that receivers can
    // tell who sent the broadcast.
    if (!host->GetHostIpAddress(frame.data() + BACnetBVLLBase::kHeaderLength, kBipAddressLength)) {
        BACNET_LOG_ERROR("failed to read this BBMD's own B/IP address");
        return false;
    }
    std::copy_n(npdu, length, frame.data() + kForwardedHeaderLength);
    // Unlike the methods above, this one goes on after a failed send: the other destinations still
    // get the frame, and the result is false if one was missed.
    bool allSent = true;
    BipAddress destination{};
    for (std::size_t i = 0; i < bdt_.size(); ++i) {
        if (i == hostIndex_) {
            continue;
        }
        bdt_[i].CalculateBBMDAddress(destination.data(), kBipAddressLength);
        if (callbacks_->CallbackSendMessageForPort(frame.data(), frameLength, destination.data(), kBipAddressLength,
                                                   networkPortInstance_, false) != frameLength) {
            BACNET_LOG_ERROR("failed to forward this BBMD's own broadcast to BDT entry [%u]", static_cast<unsigned>(i));
            allSent = false;
        }
    }
    for (std::size_t i = 0; i < fdt_.size(); ++i) {
        if (callbacks_->CallbackSendMessageForPort(frame.data(), frameLength, fdt_[i].Address().data(),
                                                   kBipAddressLength, networkPortInstance_, false) != frameLength) {
            BACNET_LOG_ERROR("failed to forward this BBMD's own broadcast to foreign device [%u]",
                             static_cast<unsigned>(i));
            allSent = false;
        }
    }
    return allSent;
}

}  // namespace ZyrBACnetStack
