/*
 * Builds a new I-Am PDU through the Who-Is processor and hands it to the caller, who then owns it;
 * failed allocation or filling gives null.
 */
#include "stack/services/BACnetIAmMaker.h"

#include "stack/app/BACnetUnconfirmedRequestPDU.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/services/BACnetWhoIsProcessor.h"

#include <new>

namespace ZyrBACnetStack {

BACnetPDU* BACnetIAmMaker::MakeIAm(BACnetStackCallbackTable* callbacks, BACnetNetworkDevice& device) const {
    auto* iAm = new (std::nothrow) BACnetUnconfirmedRequestPDU();
    if (iAm == nullptr || !BACnetWhoIsProcessor::FillIAm(callbacks, &static_cast<BACnetDBDevice&>(device), iAm)) {
        // Deleting null does nothing, so both failures share this path.
        delete iAm;
        return nullptr;
    }
    return iAm;
}

}  // namespace ZyrBACnetStack
