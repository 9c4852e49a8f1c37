/*
 * Takes in a received I-Am: the message is checked, used to bind the sender's address, followed by
 * the writes that were waiting for that device, and then reported to the host. ProcessCall unpacks
 * the dispatcher's call, and Process does the work in that order. Binding and reporting are
 * independent, so a missing device skips the first and an unset callback the second. Bad input is
 * logged and dropped, as an unconfirmed service has no reply to carry an error.
 */
#include "stack/services/BACnetIAmProcessor.h"

#include <cstdint>

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/DABTable.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/parameters/BACnetIAmRequest.h"
#include "stack/services/BACnetBusinessLogic.h"
#include "stack/services/BACnetServiceProcessors.h"
#include "stack/services/BACnetUnconfirmedServiceProcessorTable.h"

namespace ZyrBACnetStack {

namespace {

// The length of a BACnet/SC VMAC.
constexpr std::uint8_t kVmacLength = 6;

// A request of another type becomes null in the cast and is dropped by Process with a log entry.
void ProcessCall(const BACnetUnconfirmedServiceCall& call) {
    BACnetIAmProcessor::Process(call.callbacks, call.device, dynamic_cast<const BACnetIAmRequest*>(call.request),
                                call.networkParameters);
}

}  // namespace

void BACnetIAmProcessor::Process(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                 const BACnetIAmRequest* request, const BACnetNetworkParameters* networkParameters) {
    const char* missing = callbacks == nullptr                        ? "callback interface does not exist"
                          : request == nullptr || !request->IsValid() ? "iAm does not exist"
                          : networkParameters == nullptr              ? "network parameters do not exist"
                                                                      : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return;
    }
    // A missing device is not an error; the host is still told of the I-Am.
    if (device != nullptr) {
        // A device on the local network that came through a hub is known by
        // its originating VMAC, which reaches it through the hub again.
        const bool throughHub =
            networkParameters->GetSourceAddressLength() == 0 && networkParameters->HasOriginatingVirtualAddress();
        // Address and length must be chosen by the same condition, or the table would get one
        // address with the other's length.
        device->GetAddressBindingTable().BindFromIAm(
            request->GetDeviceInstance(), networkParameters->GetSourceNetwork(),
            throughHub ? networkParameters->GetOriginatingVirtualAddress() : networkParameters->GetSourceAddress(),
            throughHub ? kVmacLength : networkParameters->GetSourceAddressLength(), networkParameters->GetNetworkType(),
            networkParameters->GetConnectionString(), networkParameters->GetConnectionStringLength(), 0,
            networkParameters->GetNetworkPortInstance());
        // This has to follow the binding, which supplies the address the kept writes wait for.
        if (device->GetAddressBindingTable().HasPendingWrites(request->GetDeviceInstance())) {
            BACnetBusinessLogic::SendPendingExternalWrites(device->GetStackInterface(), device,
                                                           request->GetDeviceInstance());
        }
    }
    if (callbacks->CallbackReceivedIAm == nullptr) {
        return;
    }
    // The host gets the source address as it arrived; the choice of the VMAC above is not applied
    // here. The casts keep the low bits, so a vendor identifier of 65537 would arrive as 1.
    callbacks->CallbackReceivedIAm(request->GetDeviceInstance(), request->GetMaxApduLengthAccepted(),
                                   static_cast<std::uint8_t>(request->GetSegmentationSupported()),
                                   static_cast<std::uint16_t>(request->GetVendorId()),
                                   networkParameters->GetConnectionString(),
                                   networkParameters->GetConnectionStringLength(),
                                   networkParameters->GetNetworkPortInstance(), networkParameters->GetSourceNetwork(),
                                   networkParameters->GetSourceAddress(), networkParameters->GetSourceAddressLength());
}

bool BACnetServiceProcessors::RegisterIAm() {
    return BACnetUnconfirmedServiceProcessorTable::Register(BACnetUnconfirmedServiceChoice::kIAm, &ProcessCall);
}

}  // namespace ZyrBACnetStack
