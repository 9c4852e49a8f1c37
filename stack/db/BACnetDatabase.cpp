/*
 * Holds the devices of a stack instance in the order they were added, along with the state of the
 * confirmed requests it sent as a client. The device functions find a device by its instance and
 * pass the call on to it. For a request, GetInvokeId picks an id, AddSentConfirmedRequest records
 * the message under that id and peer, and MatchAnswerToSentConfirmedRequest takes it out when the
 * answer comes. Requests can also end through LoopClientTransactions or
 * EndSentConfirmedRequestsThrough, and EndedRequestNotifier then clears what else is kept under
 * the same id and peer.
 */
#include "stack/db/BACnetDatabase.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/app/BACnetStackSentConfirmedRequests.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetObjectTypeTable.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/network/BACnetStackClock.h"
#include "stack/network/BACnetStackNetworkKey.h"

#include <new>

namespace ZyrBACnetStack {

// BACnetDBPropertyAccess is abstract, so only a reference to it can be kept, and the object must
// outlive the database. A failed allocation of the request table leaves a null pointer instead of
// throwing, which is why each user of sentConfirmedRequests_ tests it; the device functions work
// without it.
BACnetDatabase::BACnetDatabase(const BACnetDBPropertyAccess& propertyAccess, const BACnetObjectTypeTable& objectTypes)
    : propertyAccess_(propertyAccess),
      objectTypes_(objectTypes),
      sentConfirmedRequests_(new (std::nothrow) BACnetStackSentConfirmedRequests()) {}

// Defined here, where BACnetDBDevice is a complete type, because destroying the owning pointers in
// devices_ needs its destructor.
BACnetDatabase::~BACnetDatabase() = default;

// Adding an instance that exists already succeeds and leaves that device as it is, so the call may
// be repeated.
bool BACnetDatabase::AddDevice(std::uint32_t deviceInstance) {
    if (!BACnetDBDevice::CheckInstance(deviceInstance, BACNET_LOG_SITE)) {
        return false;
    }
    if (GetDevice(deviceInstance) != nullptr) {
        return true;
    }
    if (!objectTypes_.IsComplete()) {
        BACNET_LOG_ERROR("device [%u] is not added: the stack lacks the behaviour of an object type", deviceInstance);
        return false;
    }
    // The device gets the address of defaultOptions_, not a copy, so all devices made here point
    // at the same options of this database.
    std::unique_ptr<BACnetDBDevice> device(
        new (std::nothrow) BACnetDBDevice(deviceInstance, propertyAccess_, objectTypes_, &defaultOptions_));
    if (device == nullptr) {
        BACNET_LOG_ERROR("out of memory");
        return false;
    }
    // Appending matters: the first element is the main device, and GetDeviceByIndex counts in this
    // order.
    devices_.push_back(std::move(device));
    return true;
}

// The database keeps ownership. As devices_ holds pointers, a device stays at its address when the
// vector grows, and the result is good until the device is deleted.
BACnetDBDevice* BACnetDatabase::GetDevice(std::uint32_t deviceInstance) const {
    for (const auto& device : devices_) {
        if (device->GetDeviceInstance() == deviceInstance) {
            return device.get();
        }
    }
    return nullptr;
}

// The main device is the oldest one left. With 10, 20 and 30 added in that order it is 10; once 10
// is deleted, it is 20.
BACnetDBDevice* BACnetDatabase::GetMainDevice() const {
    return devices_.empty() ? nullptr : devices_.front().get();
}

// The same device seen through one of its base classes; null stays null in the conversion.
BACnetAppDevice* BACnetDatabase::GetMainAppDevice() const {
    return GetMainDevice();
}

BACnetNetworkDevice* BACnetDatabase::GetMainNetworkDevice() const {
    return GetMainDevice();
}

BACnetNetworkDevice* BACnetDatabase::GetNetworkDevice(std::uint32_t deviceInstance) const {
    return GetDevice(deviceInstance);
}

// Devices run in the order they were added. Nothing called from a device's Loop may add or delete
// a device, since that would invalidate the iteration over devices_.
void BACnetDatabase::LoopAllDevices(std::uint64_t currentTime, BACnetStackCallbackTable* callbacks,
                                    std::vector<BACnetChangedLog>* changedLogs, BACnetDataLinkLayer* dataLinkLayer) {
    for (const auto& device : devices_) {
        device->Loop(currentTime, callbacks, changedLogs, dataLinkLayer);
    }
}

// Null past the end, so a caller can count up from 0 until it gets null. Deleting a device moves
// each later one down by one index.
BACnetDBDevice* BACnetDatabase::GetDeviceByIndex(std::size_t index) const {
    return index < devices_.size() ? devices_[index].get() : nullptr;
}

bool BACnetDatabase::IsAnySCNetworkPortOutOfService() const {
    for (const auto& device : devices_) {
        if (device->IsAnySCNetworkPortOutOfService()) {
            return true;
        }
    }
    return false;
}

// Destroys the device, so pointers obtained earlier from the lookups or lists are dangling
// afterwards. False when no device has the instance.
bool BACnetDatabase::DeleteDevice(std::uint32_t deviceInstance) {
    return std::erase_if(devices_, [&](const auto& device) { return device->GetDeviceInstance() == deviceInstance; }) !=
           0;
}

// The new number must be valid and free, and the old one in use, before anything changes.
bool BACnetDatabase::UpdateDeviceInstance(std::uint32_t oldInstance, std::uint32_t newInstance) {
    if (!BACnetDBDevice::CheckInstance(newInstance, BACNET_LOG_SITE)) {
        return false;
    }
    BACnetDBDevice* device = GetDevice(oldInstance);
    if (device == nullptr) {
        BACNET_LOG_ERROR("Device with instance=[%u] does not exist", oldInstance);
        return false;
    }
    // This also refuses an update to the same number: for 5 to 5 the lookup finds the device
    // itself.
    if (GetDevice(newInstance) != nullptr) {
        BACNET_LOG_ERROR("Cannot update device instance value to one that already exists =[%u]", newInstance);
        return false;
    }
    // The number is changed through the identifier of the Device object. The device keeps its
    // place in devices_, so the main device stays the main one.
    return device->UpdateObjectIdentifier(BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kDevice, oldInstance),
                                          BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kDevice, newInstance));
}

bool BACnetDatabase::AddObject(std::uint32_t deviceInstance, std::uint32_t objectIdentifier) {
    // The low 22 bits of a packed identifier are the instance and the upper 10 the object type.
    // 0x00C00007 is type 3, instance 7: the mask leaves 7, and only that part is checked here.
    if (!BACnetDBDevice::CheckInstance(objectIdentifier & 0x3FFFFF, BACNET_LOG_SITE)) {
        return false;
    }
    BACnetDBDevice* device = GetDevice(deviceInstance);
    if (device == nullptr) {
        BACNET_LOG_ERROR("device does not exist");
        return false;
    }
    return device->AddObject(objectIdentifier, true, false);
}

// False can mean a missing device or a missing object; only the missing device is logged here.
bool BACnetDatabase::ObjectExists(std::uint32_t deviceInstance, std::uint32_t objectIdentifier) const {
    const BACnetDBDevice* device = GetDevice(deviceInstance);
    if (device == nullptr) {
        BACNET_LOG_ERROR("Device does not exist");
        return false;
    }
    return device->ObjectExists(objectIdentifier);
}

// True says that the device exists; it does not tell whether the object was there to delete.
bool BACnetDatabase::DeleteObject(std::uint32_t deviceInstance, std::uint32_t objectIdentifier) {
    BACnetDBDevice* device = GetDevice(deviceInstance);
    if (device == nullptr) {
        return false;
    }
    device->DeleteObject(objectIdentifier, true);
    return true;
}

// Takes the bare instance, not a packed identifier, as the object type is fixed.
bool BACnetDatabase::AddFileObject(std::uint32_t deviceInstance, std::uint32_t instance, bool writable,
                                   bool configurationFile, std::uint8_t fileAccessMethod) {
    BACnetDBDevice* device = GetDevice(deviceInstance);
    if (device == nullptr) {
        BACNET_LOG_ERROR("device does not exist");
        return false;
    }
    if (!device->AddFileObject(instance, writable, configurationFile, fileAccessMethod)) {
        BACNET_LOG_ERROR("failed to add file object with instance=[%u]", instance);
        return false;
    }
    return true;
}

// A missing device gives false without a log entry here, unlike in SetPropertyEnabled.
bool BACnetDatabase::SetServiceEnabled(std::uint32_t deviceInstance, std::uint32_t service, bool enabled) {
    BACnetDBDevice* device = GetDevice(deviceInstance);
    return device != nullptr && device->SetServiceEnabled(service, enabled);
}

bool BACnetDatabase::SetPropertyEnabled(std::uint32_t deviceInstance, std::uint32_t objectIdentifier,
                                        std::uint32_t propertyIdentifier, bool enabled) {
    BACnetDBDevice* device = GetDevice(deviceInstance);
    if (device == nullptr) {
        BACNET_LOG_ERROR("Device does not exist. Add device first.");
        return false;
    }
    return device->SetPropertyEnabled(objectIdentifier, propertyIdentifier, enabled);
}

// Addresses a whole object type within the device, where SetPropertyEnabled addresses a single
// object.
bool BACnetDatabase::SetPropertyByObjectTypeEnabled(std::uint32_t deviceInstance, std::uint16_t objectType,
                                                    std::uint32_t propertyIdentifier, bool enabled) {
    BACnetDBDevice* device = GetDevice(deviceInstance);
    return device != nullptr && device->SetPropertyByObjectTypeEnabled(objectType, propertyIdentifier, enabled);
}

bool BACnetDatabase::SetPropertyByObjectTypeWritable(std::uint32_t deviceInstance, std::uint16_t objectType,
                                                     std::uint32_t propertyIdentifier, bool writable) {
    BACnetDBDevice* device = GetDevice(deviceInstance);
    return device != nullptr && device->SetPropertyByObjectTypeWritable(objectType, propertyIdentifier, writable);
}

// Finds an id that can be used towards `peer`. The id is not entered in sentConfirmedRequests_
// here; the caller does that with AddSentConfirmedRequest.
bool BACnetDatabase::GetInvokeId(const BACnetStackNetworkKey& peer, std::uint8_t* invokeId, std::uint64_t now) {
    if (peer.GetConnectionString() == nullptr) {
        BACNET_LOG_ERROR("Connection string does not exist");
        return false;
    }
    if (invokeId == nullptr) {
        BACNET_LOG_ERROR("Variable to store the invoke id does not exist");
        return false;
    }
    // The bound ends the search when every candidate turns out to be taken.
    for (int attempt = 0; attempt < BACnetStackInvokeIds::kInvokeIdCount; ++attempt) {
        // A local candidate, so `*invokeId` is written only on success.
        std::uint8_t candidate = 0;
        if (!invokeIds_.GetInvokeId(peer, &candidate)) {
            BACNET_LOG_ERROR("Failed to get an invoke id");
            return false;
        }
        // Without the table there is no telling which ids are in use, so none is given out.
        if (sentConfirmedRequests_ == nullptr) {
            return false;
        }
        // Answers are matched by id and peer alone, so an id still pending with this peer would
        // make two requests indistinguishable. An id resting at `now` is passed over too.
        if (!sentConfirmedRequests_->IsRequestPending(candidate, peer) &&
            !sentConfirmedRequests_->IsInvokeIdResting(candidate, peer, now)) {
            *invokeId = candidate;
            return true;
        }
    }
    BACNET_LOG_ERROR("No invoked Ids are available");
    return false;
}

bool BACnetDatabase::AddSentConfirmedRequest(std::uint8_t invokeId, const BACnetStackNetworkKey& peer,
                                             const std::uint8_t* message, std::uint16_t messageLength,
                                             std::uint64_t deadline, std::uint32_t apduTimeout, std::uint8_t retries,
                                             std::uint32_t networkPortInstance, std::uint32_t* errorCode,
                                             std::uint64_t now, const BACnetStackCallbackTable* callbacks) {
    using Result = BACnetStackSentConfirmedRequests::ResultCode;
    // Lets each refusal store its code and return false in one statement; the caller may pass a
    // null errorCode.
    const auto refuse = [errorCode](Result code) {
        if (errorCode != nullptr) {
            *errorCode = code;
        }
        return false;
    };
    if (peer.GetConnectionString() == nullptr) {
        BACNET_LOG_ERROR("Connection string does not exist");
        return refuse(Result::kMissingArgument);
    }
    if (message == nullptr || messageLength == 0) {
        BACNET_LOG_ERROR("Confirmed request message does not exist");
        return refuse(Result::kMissingArgument);
    }
    if (sentConfirmedRequests_ == nullptr) {
        return refuse(Result::kNoTable);
    }
    // From here on the table decides and gets errorCode to fill in. The notifier lets it tell the
    // database about requests it ends.
    return sentConfirmedRequests_->InsertRequest(invokeId, peer, message, messageLength, deadline, apduTimeout, retries,
                                                 now, callbacks, networkPortInstance, errorCode,
                                                 EndedRequestNotifier());
}

// The callable captures `this`, so it must not be kept longer than the database lives. It drops
// the partly received response, which a later request with the same id and peer could otherwise
// run into, and tells the certificate management client that no answer will come.
std::function<void(const SentConfirmedRequestKey&)> BACnetDatabase::EndedRequestNotifier() {
    return [this](const SentConfirmedRequestKey& key) {
        receivedSegmentedResponses_.RemoveResponse(key.GetInvokeId(), key.GetPeer());
        certificateManagementClient_.HandleTimeout(key.GetInvokeId(), key.GetPeer());
    };
}

// True when the answer belongs to a request still waiting, which is then removed. If the same
// answer arrives twice, the first finds the request and returns true; the second finds nothing, is
// noted as unmatched and returns false.
bool BACnetDatabase::MatchAnswerToSentConfirmedRequest(std::uint8_t invokeId, const BACnetStackNetworkKey& peer,
                                                       const BACnetStackCallbackTable* callbacks) {
    if (RemoveSentConfirmedRequest(invokeId, peer)) {
        return true;
    }
    // Noting needs a monotonic time. Without one the answer is still reported as unmatched, just
    // not recorded.
    if (sentConfirmedRequests_ != nullptr && BACnetStackClock::HasMonotonicTime(callbacks)) {
        sentConfirmedRequests_->NoteUnmatchedAnswer(invokeId, peer, BACnetStackClock::MonotonicSeconds(callbacks));
    }
    return false;
}

// Tells whether either of the two steps did any work.
bool BACnetDatabase::LoopClientTransactions(const BACnetStackCallbackTable* callbacks) {
    bool worked = false;
    if (sentConfirmedRequests_ != nullptr) {
        worked = sentConfirmedRequests_->Loop(callbacks, EndedRequestNotifier());
    }
    // Loop stands left of the `||` so that it runs in any case; with `worked` first, a busy
    // request table would keep the segmented responses from being served. It also comes after the
    // request table, whose ended requests have dropped their responses by then.
    return receivedSegmentedResponses_.Loop(callbacks) || worked;
}

// Gives the number of requests ended, 0 without a table. The connection string is passed with its
// length in bytes.
std::size_t BACnetDatabase::EndSentConfirmedRequestsThrough(const std::uint8_t* connectionString, std::uint8_t length,
                                                            const BACnetStackCallbackTable* callbacks) {
    return sentConfirmedRequests_ == nullptr ? 0
                                             : sentConfirmedRequests_->EndRequestsThrough(
                                                   connectionString, length, callbacks, EndedRequestNotifier());
}

// The path for an answered request: it does not use EndedRequestNotifier, so the certificate
// management client is not told of a timeout. The segments are dropped even when no request is
// found.
bool BACnetDatabase::RemoveSentConfirmedRequest(std::uint8_t invokeId, const BACnetStackNetworkKey& peer) {
    receivedSegmentedResponses_.RemoveResponse(invokeId, peer);
    return sentConfirmedRequests_ != nullptr && sentConfirmedRequests_->RemoveRequest(invokeId, peer);
}

namespace {

// Empties `to`, then appends every device of `from` in its order, as the
// view T of the device.
template <class T>
void ListDevices(const std::vector<std::unique_ptr<BACnetDBDevice>>& from, std::vector<T*>& to) {
    to.clear();
    for (const auto& device : from) {
        // Each pointer is converted to the base class T by itself, because a vector of
        // BACnetDBDevice pointers does not convert to a vector of T pointers.
        to.push_back(device.get());
    }
}

}  // namespace

// A snapshot: the pointers are not owned, and devices added or deleted later do not show in it.
void BACnetDatabase::GetDevices(std::vector<BACnetDBDevice*>& devices) const {
    ListDevices(devices_, devices);
}

void BACnetDatabase::GetAppDevices(std::vector<BACnetAppDevice*>& devices) const {
    ListDevices(devices_, devices);
}

void BACnetDatabase::GetNetworkDevices(std::vector<BACnetNetworkDevice*>& devices) const {
    ListDevices(devices_, devices);
}

// The arguments are checked before anything is created. The port object is then added, and the
// properties for its network type are enabled on it; if that second step fails, the object is
// removed again.
bool BACnetDatabase::AddNetworkPortObject(std::uint32_t deviceInstance, std::uint32_t instance,
                                          std::uint8_t networkType, std::uint32_t protocolLevel,
                                          std::uint16_t networkNumber, std::uint8_t networkNumberQuality,
                                          std::uint32_t referencePort) {
    if (!BACnetDBDevice::CheckInstance(instance, BACNET_LOG_SITE)) {
        return false;
    }
    if (networkNumber == 0xFFFF) {
        BACNET_LOG_ERROR(
            "invalid networkNumber, 65535 is the BACnet "
            "broadcast value and is reserved");
        return false;
    }
    // Configured is the highest quality in the standard, number 3, so 0 to 3 pass and 4 is
    // refused.
    if (networkNumberQuality > BACnetNetworkNumberQuality::kConfigured) {
        BACNET_LOG_ERROR("invalid networkNumberQuality=[%u]", static_cast<unsigned>(networkNumberQuality));
        return false;
    }
    BACnetDBDevice* device = GetDevice(deviceInstance);
    if (device == nullptr) {
        BACNET_LOG_ERROR("device does not exist");
        return false;
    }
    const std::uint32_t objectIdentifier =
        BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kNetworkPort, instance);
    // Returns without deleting, as this call has added nothing that would need undoing.
    if (!device->AddObject(objectIdentifier, true, false)) {
        BACNET_LOG_ERROR("failed to add network port object with instance=[%u]", instance);
        return false;
    }
    // Stays false unless one of the cases succeeds, so a type without a case ends in the removal
    // below.
    bool enabled = false;
    switch (networkType) {
        case BACnetNetworkType::kEthernet:
            enabled = device->EnableNetworkPortEthernetProperties(instance, protocolLevel, networkNumber,
                                                                  networkNumberQuality, referencePort);
            break;
        case BACnetNetworkType::kVirtual:
            enabled = device->EnableNetworkPortVirtualProperties(instance, protocolLevel, networkNumber,
                                                                 networkNumberQuality, referencePort);
            break;
        case BACnetNetworkType::kMstp:
            enabled = device->EnableNetworkPortMSTPProperties(instance, protocolLevel, networkNumber,
                                                              networkNumberQuality, referencePort);
            break;
        case BACnetNetworkType::kIpv4:
            enabled = device->EnableNetworkPortIPv4Properties(instance, protocolLevel, networkNumber,
                                                              networkNumberQuality, referencePort);
            break;
        case BACnetNetworkType::kSecureConnect:
            enabled = device->EnableNetworkPortSecureConnectProperties(instance, protocolLevel, networkNumber,
                                                                       networkNumberQuality, referencePort);
            break;
        default:
            // Separates a network type that has a name but no case above from a number that has no
            // name; only the log entry differs.
            if (BACnetNetworkType::ValueNames().count(networkType) != 0) {
                BACNET_LOG_ERROR("PANIC - Not yet implemented");
            } else {
                BACNET_LOG_ERROR("unknown network type=[%u]", static_cast<unsigned>(networkType));
            }
            break;
    }
    if (!enabled) {
        BACNET_LOG_ERROR(
            "failed to enable the network port properties for networkType=[%u], "
            "protocolLevel=[%u], "
            "networkNumber=[%u], networkNumberQuality=[%u], referencePort=[%u]",
            static_cast<unsigned>(networkType), protocolLevel, static_cast<unsigned>(networkNumber),
            static_cast<unsigned>(networkNumberQuality), referencePort);
        // Takes back the object added above, so a failed call does not leave a port with only part
        // of its properties.
        device->DeleteObject(objectIdentifier, true);
    }
    return enabled;
}

}  // namespace ZyrBACnetStack
