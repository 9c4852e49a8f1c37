/*
 * Passes a received I-Have to the host callback. ProcessCall unpacks the dispatcher's call;
 * Process checks the input, then flattens the request and its network parameters into plain
 * arguments. Missing input and an unset callback both end the call early, but just the former is
 * logged.
 */
#include "stack/services/BACnetIHaveProcessor.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/parameters/BACnetIHaveRequest.h"
#include "stack/services/BACnetServiceProcessors.h"
#include "stack/services/BACnetUnconfirmedServiceProcessorTable.h"

namespace ZyrBACnetStack {

namespace {

// A request of another type is null after the cast and is caught by the check in Process.
void ProcessCall(const BACnetUnconfirmedServiceCall& call) {
    BACnetIHaveProcessor::Process(call.callbacks, dynamic_cast<const BACnetIHaveRequest*>(call.request),
                                  call.networkParameters);
}

}  // namespace

void BACnetIHaveProcessor::Process(BACnetStackCallbackTable* callbacks, const BACnetIHaveRequest* request,
                                   const BACnetNetworkParameters* networkParameters) {
    // The null test precedes IsValid in the same condition, so IsValid is not called on a null
    // request. The first missing item is the one logged.
    const char* missing = callbacks == nullptr                        ? "callback interface does not exist"
                          : request == nullptr || !request->IsValid() ? "iHave does not exist"
                          : networkParameters == nullptr              ? "network parameters do not exist"
                                                                      : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return;
    }
    if (callbacks->CallbackReceivedIHave == nullptr) {
        return;
    }
    const BACnetPrimitiveObjectIdentifier& object = request->GetObjectIdentifier();
    const BACnetPrimitiveCharSTRING& name = request->GetObjectName();
    // The name travels with its length and character set, because a BACnet string need not be
    // UTF-8 and may contain zero octets, so a terminator alone does not mark its end.
    callbacks->CallbackReceivedIHave(
        request->GetDeviceInstance(), object.GetObjectType(), object.GetObjectInstance(), name.GetCString(),
        name.GetLength(), static_cast<std::uint8_t>(name.GetCharacterSet()), networkParameters->GetConnectionString(),
        networkParameters->GetConnectionStringLength(), networkParameters->GetNetworkPortInstance(),
        networkParameters->GetSourceNetwork(), networkParameters->GetSourceAddress(),
        networkParameters->GetSourceAddressLength());
}

bool BACnetServiceProcessors::RegisterIHave() {
    return BACnetUnconfirmedServiceProcessorTable::Register(BACnetUnconfirmedServiceChoice::kIHave, &ProcessCall);
}

}  // namespace ZyrBACnetStack
