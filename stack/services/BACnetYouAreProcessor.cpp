/*
 * Lets a You-Are request give this device a new instance number, and logs a received Who-Am-I that
 * lacks an input. Process filters in steps: inputs, the MAC address against the receiving network,
 * then the identity of the device through Matches. It reads what the I-Am needs before
 * AssignDeviceInstance moves the device, and fills the outgoing PDU last, so that the announcement
 * carries the new instance. AssignDeviceInstance changes the device first and the data link
 * second, and undoes the first when the second fails. Refusals end in a plain return and leave the
 * outgoing PDU untouched.
 */
#include "stack/services/BACnetYouAreProcessor.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/app/BACnetApplicationEntry.h"
#include "stack/app/BACnetUnconfirmedRequestPDU.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDatabase.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/network/BACnetDataLink.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/parameters/BACnetIAmRequest.h"
#include "stack/parameters/BACnetWhoAmIRequest.h"
#include "stack/parameters/BACnetYouAreRequest.h"
#include "stack/services/BACnetBusinessLogic.h"
#include "stack/services/BACnetServiceProcessors.h"
#include "stack/services/BACnetUnconfirmedServiceProcessorTable.h"

namespace ZyrBACnetStack {

namespace {

constexpr std::uint32_t kMstpMacLength = 1;
// MS/TP master nodes have the addresses 0 to 127; higher ones cannot take part in token passing as
// a master.
constexpr std::uint32_t kLargestMstpMaster = 127;
// A BACnet/IP MAC address is four octets of IPv4 address followed by two octets of UDP port.
constexpr std::uint32_t kBipMacLength = 6;
// The largest value of the 22-bit instance field (2^22 - 1), which BACnet keeps for "no particular
// instance", so no device can be given it.
constexpr std::uint32_t kReservedInstance = 4194303;

// The chain stops at the first missing input, so one call logs at most one line. The tests run in
// the order callbacks, request, network parameters.
void ProcessWhoAmICall(const BACnetUnconfirmedServiceCall& call) {
    // A received Who-Am-I is neither answered nor handed to the host.
    const char* missing = call.callbacks == nullptr ? "callback interface does not exist"
                          : dynamic_cast<const BACnetWhoAmIRequest*>(call.request) == nullptr ? "whoAmI does not exist"
                          : call.networkParameters == nullptr ? "network parameters do not exist"
                                                              : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR_IN("WhoAmI", "%s", missing);
    }
}

// A request of another type becomes null in the cast and is then logged by Process as a missing
// You-Are.
void ProcessYouAreCall(const BACnetUnconfirmedServiceCall& call) {
    BACnetYouAreProcessor::Process(call.callbacks, dynamic_cast<const BACnetYouAreRequest*>(call.request),
                                   call.networkParameters, call.device, call.reply, call.dataLink);
}

// Whether a MAC address fits the network the request came in on: none on
// BACnet/SC, where it is disregarded.
bool IsMacAcceptable(std::uint8_t networkType, const BACnetPrimitiveOctSTRING& mac) {
    switch (networkType) {
        case BACnetStackNetworkType::kMSTP:
            // The length is tested before the first octet is read, so an empty address is refused
            // without being indexed. One octet 0x7F (127) passes, 0x80 (128) does not.
            return mac.GetLength() == kMstpMacLength && mac.GetValue()[0] <= kLargestMstpMaster;
        case BACnetStackNetworkType::kIPv4:
            return mac.GetLength() == kBipMacLength;
        // Other network types refuse any MAC address. BACnet/SC does not get this far, since
        // Process skips the check for it.
        default:
            return false;
    }
}

// A character-string property of the device's own Device object.
bool GetDeviceText(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, std::uint32_t property,
                   BACnetStackErrorContainer* errorContainer, std::string* text, const char* unreadable,
                   const char* missing, BACnetLogSite site) {
    // The log site is handed in by GetModelName or GetSerialNumber, so the lines logged here carry
    // the site of that method and not of this shared helper.
    if (callbacks == nullptr) {
        BACNET_LOG_ERROR_AT(site, "callback interface does not exist");
        return false;
    }
    if (device == nullptr || text == nullptr) {
        BACNET_LOG_ERROR_AT(site, "device does not exist");
        return false;
    }
    BACnetAbstractSyntaxType value;
    if (!BACnetBusinessLogic::GetProperty(device, BACnetObjectType::kDevice, device->GetDeviceInstance(), property,
                                          false, 0, callbacks, errorContainer, &value, nullptr)) {
        BACNET_LOG_ERROR_AT(site, "%s", unreadable);
        return false;
    }
    // The count is tested before the element is fetched, so an empty result gives null, as do
    // several values or one of another type. The caller's text is assigned only after these tests,
    // so a failed read leaves it as it was.
    const auto* string = value.GetNumberOfObjects() == 1
                             ? dynamic_cast<const BACnetPrimitiveCharSTRING*>(value.GetObjectAtOffset(0))
                             : nullptr;
    if (string == nullptr || !string->IsValid()) {
        BACNET_LOG_ERROR_AT(site, "%s", missing);
        return false;
    }
    *text = string->GetValue();
    return true;
}

// Whether the You-Are is meant for this device: vendor, model name and serial number must all
// agree. The error container is local, so a failed read here counts as "no match" and leaves no
// record for the caller.
bool Matches(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, const BACnetYouAreRequest& request) {
    BACnetStackErrorContainer errors;
    std::uint32_t vendor = 0;
    if (!BACnetBusinessLogic::GetPropertyUInt(callbacks, device, device->GetDeviceObjectIdentifier(),
                                              BACnetPropertyIdentifier::kVendorIdentifier, &vendor)) {
        BACNET_LOG_ERROR_IN("GetVendorIdentifier", "unable to get the device's own vendorIdentifier");
        return false;
    }
    // Serial_Number is optional: a device without one matches no You-Are.
    if (!device->IsPropertyEnabled(device->GetDeviceObjectIdentifier(), BACnetPropertyIdentifier::kSerialNumber)) {
        return false;
    }
    std::string model;
    std::string serial;
    // The low 16 bits of the requested vendor are compared, so 65551 (0x1000F) compares as 15. The
    // && chain stops at the first mismatch, so the names are read only when the vendor agrees. The
    // text comparisons are exact, including upper and lower case.
    return vendor == (request.GetIdentity().GetVendorId() & 0xFFFF) &&
           BACnetYouAreProcessor::GetModelName(callbacks, device, &errors, &model) &&
           model == request.GetIdentity().GetModelName().GetValue() &&
           BACnetYouAreProcessor::GetSerialNumber(callbacks, device, &errors, &serial) &&
           serial == request.GetIdentity().GetSerialNumber().GetValue();
}

}  // namespace

bool BACnetYouAreProcessor::GetModelName(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                         BACnetStackErrorContainer* errorContainer, std::string* name) {
    return GetDeviceText(callbacks, device, BACnetPropertyIdentifier::kModelName, errorContainer, name,
                         "unable to get the device's own modelName", "modelName does not exist", BACNET_LOG_SITE);
}

bool BACnetYouAreProcessor::GetSerialNumber(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                            BACnetStackErrorContainer* errorContainer, std::string* serialNumber) {
    return GetDeviceText(callbacks, device, BACnetPropertyIdentifier::kSerialNumber, errorContainer, serialNumber,
                         "unable to get the device's own serialNumber", "serialNumber does not exist", BACNET_LOG_SITE);
}

// Needs a device that is not null. The refusals that change nothing come first, then the two
// changes that have to agree: the key of the Device object and the data link's virtual device.
bool BACnetYouAreProcessor::AssignDeviceInstance(BACnetDBDevice* device, std::uint32_t requested,
                                                 BACnetDataLink* dataLink) {
    const std::uint32_t current = device->GetDeviceInstance();
    // Has to come before the duplicate check, which would otherwise find this very device under
    // its own instance and refuse. Being told the instance it already has counts as success.
    if (requested == current) {
        return true;
    }
    // The highest instance that can be assigned is 4194302.
    if (requested >= kReservedInstance) {
        BACNET_LOG_FYI("You-Are: device instance [%u] cannot be assigned", static_cast<unsigned>(requested));
        return false;
    }
    // Two devices with one instance could not be told apart by the lookup. Without a database for
    // this data link there is nothing to compare with, and the check is skipped.
    if (const BACnetDatabase* database = BACnetDatabase::Of(BACnetApplicationEntry::DatabaseOf(dataLink));
        database != nullptr && database->GetDevice(requested) != nullptr) {
        BACNET_LOG_FYI("You-Are: device instance [%u] is already held by another device in this database",
                       static_cast<unsigned>(requested));
        return false;
    }
    // Both identifiers are kept, because the undo below makes the same call with the two swapped.
    const std::uint32_t from = BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kDevice, current);
    const std::uint32_t to = BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kDevice, requested);
    if (!device->UpdateObjectIdentifier(from, to)) {
        BACNET_LOG_ERROR("You-Are: failed to re-key the Device object to instance [%u]",
                         static_cast<unsigned>(requested));
        return false;
    }
    // Without a data link there is no virtual device to move, and the new key alone completes the
    // assignment.
    if (dataLink != nullptr && !dataLink->UpdateVirtualDeviceInstance(current, requested)) {
        BACNET_LOG_ERROR("You-Are: failed to move virtual device [%u] to instance [%u] - assignment undone",
                         static_cast<unsigned>(current), static_cast<unsigned>(requested));
        // The result is false whether or not this undo works, so the caller sends no I-Am in
        // either case.
        if (!device->UpdateObjectIdentifier(to, from)) {
            BACNET_LOG_ERROR("You-Are: failed to restore the Device object to instance [%u] - it is left at [%u]",
                             static_cast<unsigned>(current), static_cast<unsigned>(requested));
        }
        return false;
    }
    return true;
}

void BACnetYouAreProcessor::Process(BACnetStackCallbackTable* callbacks, const BACnetYouAreRequest* request,
                                    const BACnetNetworkParameters* networkParameters, BACnetDBDevice* device,
                                    BACnetUnconfirmedRequestPDU* outgoingPDU, BACnetDataLink* dataLink) {
    const char* missing = callbacks == nullptr           ? "callback interface does not exist"
                          : request == nullptr           ? "youAre does not exist"
                          : networkParameters == nullptr ? "network parameters do not exist"
                                                         : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return;
    }
    // An identifier of another object type counts as no assignment, not as an error: the request
    // can still go on with its MAC address alone.
    const bool assign =
        request->HasDeviceIdentifier() && request->GetDeviceIdentifier().GetObjectType() == BACnetObjectType::kDevice;
    const std::uint32_t requested = request->GetDeviceIdentifier().GetObjectInstance();
    bool macAccepted = false;
    // On BACnet/SC the address neither refuses the request nor counts as accepted. Elsewhere one
    // that does not fit drops everything: two octets on MS/TP end the request even when it carries
    // a usable device identifier.
    if (request->HasDeviceMACAddress() && networkParameters->GetNetworkType() != BACnetStackNetworkType::kSC) {
        if (!IsMacAcceptable(networkParameters->GetNetworkType(), request->GetDeviceMACAddress())) {
            BACNET_LOG_FYI(
                "You-Are: Device MAC Address is not a valid length for the receiving port - ignoring the entire "
                "request per cl. 16.11.4");
            return;
        }
        macAccepted = true;
    }
    // With neither an instance to assign nor an accepted MAC address there is nothing to act on.
    // The device is tested here because Matches dereferences it.
    if ((!assign && !macAccepted) || device == nullptr) {
        return;
    }
    if (!Matches(callbacks, device, *request)) {
        BACNET_LOG_FYI(
            "You-Are: Vendor ID/Model Name/Serial Number do not match this device - ignoring the directed "
            "assignment per cl. 16.11.4");
        return;
    }
    std::uint32_t maxApdu = 0;
    std::uint32_t vendor = 0;
    std::uint32_t segmentation = 0;
    const std::uint32_t deviceObject = device->GetDeviceObjectIdentifier();
    // Read before the assignment, because deviceObject holds the current identifier and the move
    // re-keys the Device object. Without an outgoing PDU the chain stops at once and nothing is
    // read.
    const bool announce =
        outgoingPDU != nullptr &&
        BACnetBusinessLogic::GetPropertyUInt(callbacks, device, deviceObject,
                                             BACnetPropertyIdentifier::kMaxApduLengthAccepted, &maxApdu) &&
        BACnetBusinessLogic::GetPropertyUInt(callbacks, device, deviceObject,
                                             BACnetPropertyIdentifier::kVendorIdentifier, &vendor) &&
        BACnetBusinessLogic::GetPropertyEnum(callbacks, device, deviceObject,
                                             BACnetPropertyIdentifier::kSegmentationSupported, &segmentation);
    // A failed read costs the I-Am but not the assignment, which still goes ahead below.
    if (outgoingPDU != nullptr && !announce) {
        BACNET_LOG_ERROR("You-Are: failed to read this device's own properties for the post-acceptance I-Am");
    }
    // A request that brought just an accepted MAC address skips the assignment and goes on to the
    // I-Am with the instance unchanged.
    if (assign && !AssignDeviceInstance(device, requested, dataLink)) {
        BACNET_LOG_FYI("You-Are: failed to assign the device instance [%u] - ignoring the request",
                       static_cast<unsigned>(requested));
        return;
    }
    if (!announce) {
        return;
    }
    // The instance is asked for again after the move: a device taken from 5 to 1200 announces
    // 1200.
    const BACnetIAmRequest iAm(device->GetDeviceInstance(), maxApdu, segmentation, vendor);
    if (!outgoingPDU->SetService(&iAm)) {
        BACNET_LOG_ERROR("You-Are: failed to set the post-acceptance IAmRequest in the outgoing PDU");
    }
}

bool BACnetServiceProcessors::RegisterYouAre() {
    // You-Are is registered only when Who-Am-I was, and the result is true only when both were.
    return BACnetUnconfirmedServiceProcessorTable::Register(BACnetUnconfirmedServiceChoice::kWhoAmI,
                                                            &ProcessWhoAmICall) &&
           BACnetUnconfirmedServiceProcessorTable::Register(BACnetUnconfirmedServiceChoice::kYouAre,
                                                            &ProcessYouAreCall);
}

}  // namespace ZyrBACnetStack
