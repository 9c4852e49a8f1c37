/*
 * Checks that a received ReadProperty answer arrived with its callbacks, network parameters and a
 * property value, and logs the first one missing; nothing is stored or returned.
 */
#include "stack/services/BACnetReadPropertyAckProcessor.h"

#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/parameters/BACnetReadPropertyACK.h"

namespace ZyrBACnetStack {

void BACnetReadPropertyAckProcessor::Process(const BACnetStackCallbackTable* callbacks,
                                             const BACnetReadPropertyACK* ack, std::uint8_t /*invokeId*/,
                                             const BACnetNetworkParameters* networkParameters,
                                             BACnetStackErrorContainer* /*errorContainer*/) {
    // The order matters: `ack` is tested before its value is asked for, and since the chain stops
    // at the first match, a null `ack` is not dereferenced.
    const char* missing = callbacks == nullptr                 ? "callback interface does not exist"
                          : ack == nullptr                     ? "read property ack does not exist"
                          : networkParameters == nullptr       ? "networkParameters does not exist"
                          : ack->GetPropertyValue() == nullptr ? "property value does not exist"
                                                               : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
    }
}

}  // namespace ZyrBACnetStack
