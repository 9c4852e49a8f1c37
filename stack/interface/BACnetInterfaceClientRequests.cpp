// The stack as a client: the requests its own code sends to other devices.
#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/app/BACnetConfirmedRequestPDU.h"
#include "stack/app/BACnetStackSentConfirmedRequests.h"
#include "stack/app/BACnetUnconfirmedRequestPDU.h"
#include "stack/datatypes/BACnetDeviceObjectPropertyReference.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/DABTable.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetDeviceEnumerations.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/interface/BACnetInterface.h"
#include "stack/network/BACnetDataLink.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/network/BACnetPacket.h"
#include "stack/network/BACnetStackClock.h"
#include "stack/parameters/BACnetAtomicReadFileRequest.h"
#include "stack/parameters/BACnetAtomicWriteFileRequest.h"
#include "stack/parameters/BACnetConfirmedServiceRequest.h"
#include "stack/parameters/BACnetReadPropertyMultipleRequest.h"
#include "stack/parameters/BACnetReadPropertyRequest.h"
#include "stack/parameters/BACnetReinitializeDeviceRequest.h"
#include "stack/parameters/BACnetWhoIsRequest.h"
#include "stack/parameters/BACnetWritePropertyMultipleRequest.h"
#include "stack/parameters/BACnetWritePropertyRequest.h"
#include "stack/sc/BACnetSCMessages.h"
#include "stack/sc/BACnetSCPacket.h"
#include "stack/services/BACnetBusinessLogic.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <optional>
#include <string_view>

namespace ZyrBACnetStack {

namespace {

constexpr std::uint32_t kMaxReassembledOctets = 65000;
constexpr std::uint32_t kMstpMaxApduLength = 480;
constexpr std::uint32_t kNoLimitLow = 0;
constexpr std::uint32_t kNoLimitHigh = 4194303;
constexpr std::uint8_t kMaxPasswordLength = 20;
constexpr std::uint8_t kLargestAccessMethod = 1;
constexpr std::uint8_t kStreamAccess = 0;
constexpr std::uint64_t kMillisecondsPerSecond = 1000;
constexpr std::array<std::uint8_t, 6> kBroadcastVmac = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// The packed records of the property arrays.
constexpr std::uint32_t kReadRecordLength = 15;
constexpr std::uint32_t kWriteRecordHeaderLength = 19;
constexpr std::uint8_t kUseArrayIndex = 0x01;
constexpr std::uint8_t kUsePriority = 0x02;

std::uint32_t LittleEndian(const std::uint8_t* octets, std::size_t count) {
    std::uint32_t value = 0;
    for (std::size_t i = count; i > 0; --i) {
        value = (value << 8) | octets[i - 1];
    }
    return value;
}

// One packed read record, or the head of a write record.
struct PropertyRecord {
    bool useArrayIndex = false;
    bool usePriority = false;
    std::uint16_t objectType = 0;
    std::uint32_t objectInstance = 0;
    std::uint32_t propertyIdentifier = 0;
    std::uint32_t arrayIndex = 0;
    std::uint8_t datatype = 0;
    std::uint8_t priority = 0;
    const char* value = nullptr;
    std::uint16_t valueLength = 0;
};

PropertyRecord ReadRecordAt(const std::uint8_t* octets) {
    PropertyRecord record;
    record.useArrayIndex = (octets[0] & kUseArrayIndex) != 0;
    record.usePriority = (octets[0] & kUsePriority) != 0;
    record.objectType = static_cast<std::uint16_t>(LittleEndian(octets + 1, 2));
    record.objectInstance = LittleEndian(octets + 3, 4);
    record.propertyIdentifier = LittleEndian(octets + 7, 4);
    record.arrayIndex = LittleEndian(octets + 11, 4);
    return record;
}

bool IsWritableDatatype(std::uint8_t datatype) {
    return datatype <= BACnetStackDatatype::kObjectIdentifier || datatype == BACnetStackDatatype::kDateTime ||
           datatype == BACnetStackDatatype::kDeviceObjectPropertyReference;
}

// The write record at `offset`: its length in `used`; nothing when it runs
// past the end or its datatype is not one a record can carry.
std::optional<PropertyRecord> WriteRecordAt(const std::uint8_t* octets, std::uint32_t length, std::uint32_t offset,
                                            std::uint32_t& used) {
    if (length - offset < kWriteRecordHeaderLength) {
        return std::nullopt;
    }
    PropertyRecord record = ReadRecordAt(octets + offset);
    record.datatype = octets[offset + 15];
    record.priority = octets[offset + 16];
    record.valueLength = static_cast<std::uint16_t>(LittleEndian(octets + offset + 17, 2));
    if (!IsWritableDatatype(record.datatype) || length - offset - kWriteRecordHeaderLength < record.valueLength) {
        return std::nullopt;
    }
    record.value = reinterpret_cast<const char*>(octets + offset + kWriteRecordHeaderLength);
    used = kWriteRecordHeaderLength + record.valueLength;
    return record;
}

// The value of a write record into `value`; false (logged at `site`) when
// its text does not fit its datatype.
bool DecodeWritePropertyValue(const PropertyRecord& record, BACnetAbstractSyntaxType& value, BACnetLogSite site) {
    if (record.datatype == BACnetStackDatatype::kDeviceObjectPropertyReference) {
        BACnetDeviceObjectPropertyReference* reference =
            BACnetDeviceObjectPropertyReference::CreateFromCompactString(record.value, record.valueLength);
        if (reference == nullptr) {
            BACNET_LOG_ERROR_AT(site,
                                "failed to build the DeviceObjectPropertyReference from the compact value string");
            return false;
        }
        if (!value.InsertObjectAndTakeOwnership(reference)) {
            BACNET_LOG_ERROR_AT(site, "failed to insert the DeviceObjectPropertyReference write value");
            return false;
        }
        return true;
    }
    if (!value.DecodeString(record.datatype, record.value, record.valueLength)) {
        BACNET_LOG_ERROR_AT(site, "failed to decode the string value");
        return false;
    }
    return true;
}

// Whether the request needs more than `maxSegments` segments of `room`
// octets (0: the destination gave no limit).
bool ExceedsSegments(const BACnetConfirmedRequestPDU& request, std::uint16_t room, std::uint8_t maxSegments) {
    if (room <= BACnetConfirmedRequestPDU::kSegmentedHeaderLength) {
        return true;
    }
    const std::uint32_t perSegment = room - BACnetConfirmedRequestPDU::kSegmentedHeaderLength;
    const std::uint32_t octets = request.GetApduLength() - BACnetConfirmedRequestPDU::kHeaderLength;
    return maxSegments != 0 && (octets + perSegment - 1) / perSegment > maxSegments;
}

bool SegmentsOwnTransmissions(std::uint8_t segmentation) {
    return segmentation == BACnetSegmentation::kSegmentedBoth || segmentation == BACnetSegmentation::kSegmentedTransmit;
}

bool ReceivesSegments(std::uint8_t segmentation) {
    return segmentation == BACnetSegmentation::kSegmentedBoth || segmentation == BACnetSegmentation::kSegmentedReceive;
}

}  // namespace

bool BACnetInterface::CheckClientPeer(const BACnetClientPeer& peer, BACnetLogSite site) const {
    if (callbacks_.CallbackSendMessageForPort == nullptr) {
        BACNET_LOG_ERROR_AT(site, "CallbackSendMessageForPort does not exist");
        return false;
    }
    if (peer.connectionString == nullptr || peer.connectionStringLength == 0) {
        BACNET_LOG_ERROR_AT(site, "ConnectionString does not exist");
        return false;
    }
    return true;
}

bool BACnetInterface::PrepareClientRequest(const BACnetClientPeer& peer, bool broadcast, BACnetDataLink*& dataLink,
                                           std::uint8_t& networkType, BACnetNetworkParameters& networkParameters,
                                           BACnetLogSite site) {
    if (!CheckClientPeer(peer, site)) {
        return false;
    }
    if (!dataLinkLayer_.ResolveOutgoingDataLink(peer.networkPortInstance, &dataLink, &networkType)) {
        BACNET_LOG_ERROR_AT(site, "Failed to resolve a data link for networkPortInstance=[%u]",
                            peer.networkPortInstance);
        return false;
    }
    if (!networkParameters.SetClientNetworkParameters(peer.connectionString, peer.connectionStringLength, networkType,
                                                      broadcast, peer.network, peer.mac, peer.macLength)) {
        BACNET_LOG_ERROR_AT(site, "Failed to set the network parameters");
        return false;
    }
    networkParameters.SetNetworkPortInstance(peer.networkPortInstance);
    return true;
}

void BACnetInterface::ReportRequestTooLong(std::uint8_t invokeId, const BACnetClientPeer& peer) const {
    if (callbacks_.CallbackReceivedAbort != nullptr) {
        callbacks_.CallbackReceivedAbort(invokeId, false, BACnetAbortReasonCode::kApduTooLong, peer.connectionString,
                                         peer.connectionStringLength, peer.networkPortInstance, peer.network, peer.mac,
                                         peer.macLength);
    }
}

bool BACnetInterface::SendConfirmedRequest(std::uint8_t* invokeId, BACnetConfirmedServiceRequest** request,
                                           const BACnetClientPeer& peer, bool destinationAcceptsSegmentedRequests,
                                           std::uint8_t destinationMaxSegments) {
    return SendConfirmedRequestWithNetworkControl(invokeId, request, peer, destinationAcceptsSegmentedRequests,
                                                  destinationMaxSegments, 0, false,
                                                  BACnetNetworkParameters::kDefaultHopCount);
}

bool BACnetInterface::SendConfirmedRequestWithNetworkControl(
    std::uint8_t* invokeId, BACnetConfirmedServiceRequest** request, const BACnetClientPeer& peer,
    bool destinationAcceptsSegmentedRequests, std::uint8_t destinationMaxSegments, std::uint8_t npduPriority,
    bool setHopCount, std::uint8_t hopCount) {
    if (request == nullptr || *request == nullptr) {
        BACNET_LOG_ERROR("confirmed request does not exist");
        return false;
    }
    BACnetDataLink* dataLink = nullptr;
    std::uint8_t networkType = 0;
    BACnetNetworkParameters networkParameters;
    if (!PrepareClientRequest(peer, false, dataLink, networkType, networkParameters, BACNET_LOG_SITE)) {
        return false;
    }
    if (!networkParameters.SetNpduPriority(npduPriority)) {
        BACNET_LOG_ERROR("Invalid network priority=[%u]; must be 0..3", static_cast<unsigned>(npduPriority));
        return false;
    }
    if (setHopCount) {
        networkParameters.SetHopCount(hopCount);
    }
    BACnetDBDevice* device = database_.GetMainDevice();
    if (device == nullptr) {
        BACNET_LOG_ERROR(
            "A device was not added to the Zyr BACnet Stack and one device must exist to send messages as "
            "a BACnet Client.  Call the BACnetStack_AddDevice function to add a device to the stack.");
        return false;
    }
    std::uint32_t maxApduLength = 0;
    if (!BACnetBusinessLogic::GetPropertyUInt(&callbacks_, device, device->GetDeviceObjectIdentifier(),
                                              BACnetPropertyIdentifier::kMaxApduLengthAccepted, &maxApduLength)) {
        BACNET_LOG_ERROR("Failed to get the max apdu length accepted property");
        return false;
    }
    if (networkType == BACnetStackNetworkType::kMSTP) {
        maxApduLength = std::min(maxApduLength, kMstpMaxApduLength);
    }
    const std::uint8_t maxApduCode = BACnetConfirmedRequestPDU::MaxApduLengthValueToEnum(
        static_cast<std::uint16_t>(std::min<std::uint32_t>(maxApduLength, 0xFFFF)));
    if (maxApduCode == BACnetConfirmedRequestPDU::kNoCode) {
        BACNET_LOG_ERROR("Invalid max apdu length accepted");
        return false;
    }
    std::unique_ptr<BACnetPacket> packet(PreparePacket(networkType, false));
    auto* pdu = packet == nullptr ? nullptr : new (std::nothrow) BACnetConfirmedRequestPDU();
    if (pdu == nullptr || !packet->InsertAPDUAndTakeOwnership(pdu)) {
        delete pdu;
        BACNET_LOG_ERROR("Failed to create the outgoing packet");
        return false;
    }
    const std::uint64_t now = BACnetStackClock::MonotonicSeconds(&callbacks_);
    std::uint8_t id = 0;
    if (!database_.GetInvokeId(dataLink->GetRequestPeer(networkParameters), &id, now)) {
        BACNET_LOG_ERROR("Unable to get an invoke id for this confirmed request");
        return false;
    }
    if (!pdu->SetConfirmedRequestAndTakeControl(maxApduCode, id, request)) {
        BACNET_LOG_ERROR("Failed to set the confirmed request");
        return false;
    }
    if (ReceivesSegments(device->GetSegmentationSupported())) {
        const std::uint32_t maxSegments =
            std::min(maxApduLength == 0 ? 0 : kMaxReassembledOctets / maxApduLength, device->GetMaxSegmentsAccepted());
        if (maxSegments >= 2) {
            pdu->SetSegmentedResponseAccepted(true);
            pdu->SetMaxSegmentsAccepted(BACnetConfirmedRequestPDU::MaxSegmentsAcceptedValueToEnum(maxSegments));
        }
    }
    packet->SetValid(pdu->IsValid());

    const std::uint16_t room = packet->GetMaxApduLength();
    if (pdu->GetApduLength() <= room) {
        if (!dataLinkLayer_.ProcessOutgoingPacket(device, &networkParameters, networkType, packet.get(),
                                                  peer.networkPortInstance)) {
            return false;
        }
    } else {
        // ANSI/ASHRAE 135 clause 5.4.4.1 CannotSend: a request longer than an
        // APDU goes only to a destination that takes segments, in no more of
        // them than it accepts.
        if (!destinationAcceptsSegmentedRequests || ExceedsSegments(*pdu, room, destinationMaxSegments)) {
            BACNET_LOG_ERROR(
                "Confirmed request APDU exceeds the maximum transmittable length and cannot be transmitted "
                "even when segmented within the destination's Max_Segments_Accepted - cannot send "
                "(135-2024 cl. 5.4.4.1 CannotSend)");
            ReportRequestTooLong(id, peer);
            return false;
        }
        if (!SegmentsOwnTransmissions(device->GetSegmentationSupported())) {
            BACNET_LOG_ERROR(
                "Confirmed request APDU exceeds the maximum transmittable length=[%u] and this device's "
                "Segmentation_Supported=[%u] does not include segmented transmission - not sent",
                static_cast<unsigned>(room), static_cast<unsigned>(device->GetSegmentationSupported()));
            ReportRequestTooLong(id, peer);
            return false;
        }
        if (!SendConfirmedSegmented(packet.get(), id, device, &networkParameters, networkType,
                                    peer.networkPortInstance)) {
            return false;
        }
    }
    if (invokeId != nullptr) {
        *invokeId = id;
    }
    return true;
}

bool BACnetInterface::SendConfirmedSegmented(BACnetPacket* packet, std::uint8_t invokeId, BACnetDBDevice* device,
                                             BACnetNetworkParameters* networkParameters, std::uint8_t networkType,
                                             std::uint32_t networkPortInstance) {
    if (packet == nullptr || device == nullptr || networkParameters == nullptr) {
        BACNET_LOG_ERROR("Cannot send segmented confirmed request: missing packet/device/networkParameters");
        return false;
    }
    BACnetConfirmedRequestPDU* request = packet->GetConfirmedRequestPDU();
    if (request == nullptr) {
        BACNET_LOG_ERROR("Cannot send segmented confirmed request: packet has no installed ConfirmedRequestPDU");
        return false;
    }
    if (!request->EncodeServiceRequestInMemoryBuffer()) {
        BACNET_LOG_ERROR(
            "Could not encode the confirmed request's serviceRequest into the memory buffer for "
            "segmenting");
        return false;
    }
    BACnetDataLink* dataLink = nullptr;
    BACnetStackSentConfirmedRequests* table = database_.GetSentConfirmedRequests();
    if (table == nullptr || !dataLinkLayer_.ResolveOutgoingDataLink(networkPortInstance, &dataLink, nullptr)) {
        return false;
    }
    const std::uint8_t window = device->GetProposedWindowSize();
    std::unique_ptr<BACnetPacket> first(packet->CreateSegment(0, packet->GetMaxApduLength(), window));
    if (first == nullptr || !dataLinkLayer_.ProcessOutgoingPacket(device, networkParameters, networkType, first.get(),
                                                                  networkPortInstance)) {
        BACNET_LOG_ERROR_IN("FillWindow", "FillWindow: failed to send segment sequenceNumber=[%u]", 0u);
        BACNET_LOG_ERROR("Failed to send the first segment of the outgoing confirmed request");
        return false;
    }
    const BACnetConfirmedRequestPDU* sent = first->GetConfirmedRequestPDU();
    const bool lastSent = sent == nullptr || !sent->IsMoreFollows();
    std::unique_ptr<BACnetPacket> whole(packet->Clone());
    if (whole == nullptr) {
        return false;
    }
    whole->SetMaxApduLength(packet->GetMaxApduLength());
    const std::uint32_t segmentTimeout = device->GetApduSegmentTimeout();
    const std::uint64_t now = BACnetStackClock::MonotonicSeconds(&callbacks_);
    const std::uint64_t deadline =
        BACnetStackClock::HasMonotonicTime(&callbacks_) ? now + segmentTimeout / kMillisecondsPerSecond : 0;
    BACnetStackSentConfirmedRequests::SegmentMap segments;
    segments.emplace(0, std::move(first));
    return table->SetSegmentsAndTakeControl(invokeId, dataLink->GetRequestPeer(*networkParameters), 0, 1, 0, deadline,
                                            whole.release(), std::move(segments), segmentTimeout, lastSent, window);
}

BACnetPacket* BACnetInterface::PreparePacket(std::uint8_t networkType, bool broadcast) {
    std::unique_ptr<BACnetPacket> packet(BACnetPacket::CreateForNetworkType(networkType));
    if (packet == nullptr) {
        return nullptr;
    }
    if (networkType == BACnetStackNetworkType::kSC) {
        std::unique_ptr<BACnetSCEncapsulatedNPDU> message(new (std::nothrow) BACnetSCEncapsulatedNPDU());
        if (message == nullptr) {
            return nullptr;
        }
        if (broadcast) {
            message->SetDestinationVirtualAddress(kBroadcastVmac.data(), kBroadcastVmac.size());
        }
        static_cast<BACnetSCPacket*>(packet.get())->SetSCBVLLAndTakeControl(message.release());
    }
    return packet.release();
}

bool BACnetInterface::SendWhoIsWithLimits(std::uint32_t low, std::uint32_t high, const BACnetClientPeer& peer,
                                          bool broadcast) {
    BACnetDataLink* dataLink = nullptr;
    std::uint8_t networkType = 0;
    BACnetNetworkParameters networkParameters;
    if (!PrepareClientRequest(peer, broadcast, dataLink, networkType, networkParameters, BACNET_LOG_SITE)) {
        return false;
    }
    std::unique_ptr<BACnetPacket> packet(PreparePacket(networkType, broadcast));
    if (packet == nullptr) {
        BACNET_LOG_ERROR("Failed to create the outgoing packet");
        return false;
    }
    const bool limited = low != kNoLimitLow || high != kNoLimitHigh;
    BACnetWhoIsRequest whoIs;
    whoIs.SetValid(true);
    std::unique_ptr<BACnetUnconfirmedRequestPDU> pdu(new (std::nothrow) BACnetUnconfirmedRequestPDU());
    if (pdu == nullptr || (limited && !whoIs.SetDeviceInstanceRangeLimits(low, high)) || !pdu->SetService(&whoIs)) {
        BACNET_LOG_ERROR("Failed to set the WhoIsRequest in the outgoing PDU");
        return false;
    }
    packet->InsertAPDUAndTakeOwnership(pdu.release());
    return dataLinkLayer_.ProcessOutgoingPacket(database_.GetMainDevice(), &networkParameters, networkType,
                                                packet.get(), peer.networkPortInstance);
}

bool BACnetInterface::SweepAddressBindings(std::uint64_t now) {
    bool sent = false;
    for (std::size_t i = 0; i < database_.GetDeviceCount(); ++i) {
        DABTable& table = database_.GetDeviceByIndex(i)->GetAddressBindingTable();
        if (!table.IsSweepDue(now)) {
            continue;
        }
        for (const DABTable::WhoIsRequest& request : table.BuildWhoIsList(now)) {
            if (request.connectionString == nullptr || request.connectionStringLength == 0) {
                continue;
            }
            const BACnetClientPeer peer{request.connectionString,
                                        request.connectionStringLength,
                                        request.networkPortInstance,
                                        request.dnet,
                                        request.dadr,
                                        request.dadrLength};
            sent = SendWhoIsWithLimits(request.low, request.high, peer, request.broadcast) || sent;
        }
        table.RecordWhoIsSent(now);
        table.SetLastSweep(now);
    }
    return sent;
}

bool BACnetInterface::SendBuiltRequest(std::uint8_t* invokeId, BACnetConfirmedServiceRequest* request,
                                       const BACnetClientPeer& peer, bool destinationAcceptsSegmentedRequests,
                                       std::uint8_t destinationMaxSegments, BACnetLogSite site) {
    BACnetConfirmedServiceRequest* handed = request;
    const bool sent =
        SendConfirmedRequest(invokeId, &handed, peer, destinationAcceptsSegmentedRequests, destinationMaxSegments);
    // Still the caller's unless the request took it.
    delete handed;
    if (!sent) {
        BACNET_LOG_ERROR_AT(site, "Failed to sent the confirmed request");
    }
    return sent;
}

BACnetReadPropertyMultipleRequest* BACnetInterface::CreateReadPropertyMultiple(const std::uint8_t* propertyArrays,
                                                                               std::uint32_t propertyCount,
                                                                               std::uint32_t propertyArraysLength) {
    std::unique_ptr<BACnetReadPropertyMultipleRequest> request(new (std::nothrow) BACnetReadPropertyMultipleRequest());
    if (request == nullptr || propertyArrays == nullptr) {
        return nullptr;
    }
    std::uint32_t offset = 0;
    for (std::uint32_t i = 0; i < propertyCount; ++i, offset += kReadRecordLength) {
        if (offset >= propertyArraysLength) {
            BACNET_LOG_ERROR("propertyArraysCount exceeds the supplied propertyArraysLength");
            return nullptr;
        }
        if (propertyArraysLength - offset < kReadRecordLength) {
            BACNET_LOG_ERROR("Failed to extract the read property properties from the propertyArrays");
            return nullptr;
        }
        const PropertyRecord record = ReadRecordAt(propertyArrays + offset);
        if (!request->InsertReadAccessSpecification(record.objectType, record.objectInstance, record.propertyIdentifier,
                                                    record.useArrayIndex, record.arrayIndex)) {
            BACNET_LOG_ERROR("failed to insert ReadAccessSpecification");
            return nullptr;
        }
    }
    return request.release();
}

BACnetWritePropertyMultipleRequest* BACnetInterface::CreateWritePropertyMultiple(const std::uint8_t* propertyArrays,
                                                                                 std::uint32_t propertyCount,
                                                                                 std::uint32_t propertyArraysLength) {
    std::unique_ptr<BACnetWritePropertyMultipleRequest> request(new (std::nothrow)
                                                                    BACnetWritePropertyMultipleRequest());
    if (request == nullptr || propertyArrays == nullptr) {
        return nullptr;
    }
    std::uint32_t offset = 0;
    for (std::uint32_t i = 0; i < propertyCount; ++i) {
        if (offset >= propertyArraysLength) {
            BACNET_LOG_ERROR("propertyArraysCount exceeds the supplied propertyArraysLength");
            return nullptr;
        }
        std::uint32_t used = 0;
        const std::optional<PropertyRecord> record = WriteRecordAt(propertyArrays, propertyArraysLength, offset, used);
        if (!record) {
            BACNET_LOG_ERROR("Failed to extract the write property properties from the propertyArrays");
            return nullptr;
        }
        BACnetAbstractSyntaxType value;
        if (!DecodeWritePropertyValue(*record, value, BACNET_LOG_SITE)) {
            return nullptr;
        }
        if (!request->InsertWriteAccessSpecification(record->objectType, record->objectInstance,
                                                     record->propertyIdentifier, &value, record->useArrayIndex,
                                                     record->arrayIndex, record->usePriority, record->priority)) {
            BACNET_LOG_ERROR("failed to insert WriteAccessSpecification");
            return nullptr;
        }
        offset += used;
    }
    return request.release();
}

bool BACnetInterface::SendReadProperty(std::uint8_t* invokeId, std::uint8_t serviceType, const BACnetClientPeer& peer,
                                       std::uint32_t propertyCount, const std::uint8_t* propertyArrays,
                                       std::uint32_t propertyArraysLength) {
    if (!CheckClientPeer(peer, BACNET_LOG_SITE)) {
        return false;
    }
    if (propertyArrays == nullptr || propertyCount == 0) {
        BACNET_LOG_ERROR("No properties added to the list");
        return false;
    }
    BACnetConfirmedServiceRequest* request = nullptr;
    switch (serviceType) {
        case BACnetConfirmedServiceChoice::kReadProperty: {
            if (propertyCount != 1) {
                BACNET_LOG_ERROR("ReadProperty (serviceType=12) requires exactly one property element");
                return false;
            }
            if (propertyArraysLength < kReadRecordLength) {
                BACNET_LOG_ERROR("Failed to extract the read property properties from the propertyArrays");
                return false;
            }
            const PropertyRecord record = ReadRecordAt(propertyArrays);
            request = new (std::nothrow)
                BACnetReadPropertyRequest(record.objectType, record.objectInstance, record.propertyIdentifier,
                                          record.useArrayIndex, record.arrayIndex);
            break;
        }
        case BACnetConfirmedServiceChoice::kReadPropertyMultiple:
            request = CreateReadPropertyMultiple(propertyArrays, propertyCount, propertyArraysLength);
            break;
        default:
            BACNET_LOG_ERROR(
                "Unsupported serviceType for SendReadProperty. Expected ReadProperty (12) or "
                "ReadPropertyMultiple (14)");
            return false;
    }
    return request != nullptr && SendBuiltRequest(invokeId, request, peer, false, 0, BACNET_LOG_SITE);
}

bool BACnetInterface::SendWriteProperty(std::uint8_t* invokeId, std::uint8_t serviceType, const BACnetClientPeer& peer,
                                        std::uint32_t propertyCount, const std::uint8_t* propertyArrays,
                                        std::uint32_t propertyArraysLength, bool destinationAcceptsSegmentedRequests,
                                        std::uint8_t destinationMaxSegments) {
    if (!CheckClientPeer(peer, BACNET_LOG_SITE)) {
        return false;
    }
    if (propertyArrays == nullptr || propertyCount == 0) {
        BACNET_LOG_ERROR("No properties added to the list");
        return false;
    }
    if (serviceType == BACnetConfirmedServiceChoice::kWritePropertyMultiple) {
        BACnetWritePropertyMultipleRequest* request =
            CreateWritePropertyMultiple(propertyArrays, propertyCount, propertyArraysLength);
        return request != nullptr && SendBuiltRequest(invokeId, request, peer, destinationAcceptsSegmentedRequests,
                                                      destinationMaxSegments, BACNET_LOG_SITE);
    }
    if (serviceType != BACnetConfirmedServiceChoice::kWriteProperty) {
        BACNET_LOG_ERROR(
            "Unsupported serviceType for SendWriteProperty. Expected WriteProperty (15) or "
            "WritePropertyMultiple (16)");
        return false;
    }
    if (propertyCount != 1) {
        BACNET_LOG_ERROR("WriteProperty (serviceType=15) requires exactly one property element");
        return false;
    }
    std::uint32_t used = 0;
    const std::optional<PropertyRecord> record = WriteRecordAt(propertyArrays, propertyArraysLength, 0, used);
    if (!record) {
        BACNET_LOG_ERROR("Failed to extract the write property properties from the propertyArrays");
        return false;
    }
    BACnetAbstractSyntaxType value;
    if (!DecodeWritePropertyValue(*record, value, BACNET_LOG_SITE)) {
        return false;
    }
    auto* request = new (std::nothrow)
        BACnetWritePropertyRequest(record->objectType, record->objectInstance, record->propertyIdentifier, &value,
                                   record->useArrayIndex, record->arrayIndex, record->usePriority, record->priority);
    return request != nullptr && SendBuiltRequest(invokeId, request, peer, destinationAcceptsSegmentedRequests,
                                                  destinationMaxSegments, BACNET_LOG_SITE);
}

bool BACnetInterface::SendAtomicReadFile(std::uint8_t* invokeId, std::uint32_t fileInstance, std::uint8_t accessMethod,
                                         std::int32_t start, std::uint32_t count, const BACnetClientPeer& peer) {
    if (!CheckClientPeer(peer, BACNET_LOG_SITE)) {
        return false;
    }
    if (accessMethod > kLargestAccessMethod) {
        BACNET_LOG_ERROR(
            "invalid fileAccessMethod, must be 0 = streamAccess or 1 = recordAccess (request/wire "
            "convention)");
        return false;
    }
    std::unique_ptr<BACnetAtomicReadFileRequest> request(
        new (std::nothrow) BACnetAtomicReadFileRequest(fileInstance, accessMethod, start, count));
    if (request == nullptr || !request->IsValid()) {
        BACNET_LOG_ERROR("failed to create the atomicReadFile");
        return false;
    }
    return SendBuiltRequest(invokeId, request.release(), peer, false, 0, BACNET_LOG_SITE);
}

bool BACnetInterface::SendAtomicWriteFile(std::uint8_t* invokeId, std::uint32_t fileInstance, std::uint8_t accessMethod,
                                          std::int32_t start, const std::uint8_t* fileData,
                                          std::uint32_t fileDataLength, const BACnetClientPeer& peer) {
    if (!CheckClientPeer(peer, BACNET_LOG_SITE)) {
        return false;
    }
    if (accessMethod > kLargestAccessMethod) {
        BACNET_LOG_ERROR(
            "invalid fileAccessMethod, must be 0 = streamAccess or 1 = recordAccess (request/wire "
            "convention)");
        return false;
    }
    if (fileData == nullptr && fileDataLength > 0) {
        BACNET_LOG_ERROR("fileData does not exist");
        return false;
    }
    if (fileDataLength > BACnetStackMemoryBuffer::kMaxCapacity) {
        BACNET_LOG_ERROR("failed to create the atomicWriteFile");
        return false;
    }
    std::unique_ptr<BACnetAtomicWriteFileRequest> request;
    if (accessMethod == kStreamAccess) {
        request.reset(new (std::nothrow) BACnetAtomicWriteFileRequest(fileInstance, start, fileData,
                                                                      static_cast<std::uint16_t>(fileDataLength)));
    } else {
        request.reset(new (std::nothrow) BACnetAtomicWriteFileRequest(fileInstance, start));
        std::uint32_t offset = 0;
        while (request != nullptr && fileDataLength - offset >= 2) {
            const auto length = static_cast<std::uint16_t>((fileData[offset] << 8) | fileData[offset + 1]);
            offset += 2;
            if (fileDataLength - offset < length || !request->InsertFileRecordAccessData(fileData + offset, length)) {
                offset = fileDataLength + 1;
                break;
            }
            offset += length;
        }
        if (request != nullptr && offset != fileDataLength) {
            BACNET_LOG_ERROR(
                "SendAtomicWriteFile: malformed record-access fileData buffer (expected [2-byte "
                "length][data]* with no trailing bytes)");
            return false;
        }
    }
    if (request == nullptr || !request->IsValid()) {
        BACNET_LOG_ERROR("failed to create the atomicWriteFile");
        return false;
    }
    return SendBuiltRequest(invokeId, request.release(), peer, false, 0, BACNET_LOG_SITE);
}

bool BACnetInterface::SendReinitializeDevice(std::uint8_t* invokeId, std::uint8_t reinitializedState,
                                             const char* password, std::uint8_t passwordLength,
                                             const BACnetClientPeer& peer, std::uint8_t passwordCharacterSet) {
    if (!CheckClientPeer(peer, BACNET_LOG_SITE)) {
        return false;
    }
    if (passwordLength > kMaxPasswordLength) {
        BACNET_LOG_ERROR("invalid password length, must be between 1 and 20 if providing a password");
        return false;
    }
    const bool hasPassword = password != nullptr && passwordLength > 0;
    std::unique_ptr<BACnetReinitializeDeviceRequest> request(new (std::nothrow) BACnetReinitializeDeviceRequest(
        reinitializedState, hasPassword, hasPassword ? std::string_view(password, passwordLength) : std::string_view(),
        passwordCharacterSet));
    if (request == nullptr || !request->IsValid()) {
        BACNET_LOG_ERROR("failed to create the reinitializeDeviceRequest");
        return false;
    }
    return SendBuiltRequest(invokeId, request.release(), peer, false, 0, BACNET_LOG_SITE);
}

}  // namespace ZyrBACnetStack
