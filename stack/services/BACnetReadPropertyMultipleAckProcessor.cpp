/*
 * Walks a ReadPropertyMultiple answer, result by result and entry by entry, and logs what is
 * malformed. A null pointer at either level ends the walk, while an entry with neither a value nor
 * a valid error is logged and the walk goes on.
 */
#include "stack/services/BACnetReadPropertyMultipleAckProcessor.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/datatypes/BACnetReadAccessResult.h"
#include "stack/datatypes/BACnetReadResult.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/parameters/BACnetReadPropertyMultipleACK.h"

namespace ZyrBACnetStack {

void BACnetReadPropertyMultipleAckProcessor::Process(const BACnetStackCallbackTable* callbacks,
                                                     const BACnetReadPropertyMultipleACK* ack,
                                                     std::uint8_t /*invokeId*/,
                                                     const BACnetNetworkParameters* networkParameters,
                                                     BACnetStackErrorContainer* /*errorContainer*/) {
    const char* missing = callbacks == nullptr           ? "callback interface does not exist"
                          : ack == nullptr               ? "read property multiple ack does not exist"
                          : networkParameters == nullptr ? "networkParameters does not exist"
                                                         : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        // The loops below dereference `ack`, so a missing argument has to end the call here.
        return;
    }
    for (std::size_t i = 0; i < ack->GetNumberOfReadAccessResults(); ++i) {
        const BACnetReadAccessResult* result = ack->GetReadAccessResult(i);
        if (result == nullptr) {
            // The cast matches the %u of the format, as size_t can be wider than unsigned.
            BACNET_LOG_ERROR("readAccessResult does not exist at offset=[%u]", static_cast<unsigned>(i));
            return;
        }
        // The reference points into the result held by `ack`; nothing is copied.
        const BACnetListOfResults& entries = result->GetListOfResults();
        for (std::size_t j = 0; j < entries.GetNumberOfElements(); ++j) {
            const BACnetReadResult* entry = entries.GetElementAtOffset(j);
            if (entry == nullptr) {
                BACNET_LOG_ERROR("readResult does not exist at offset=[%u]", static_cast<unsigned>(j));
                return;
            }
            // A failed read is a regular entry: it carries a valid access error in place of the
            // value and passes this test.
            if (!entry->IsPropertyValuePresent() && !entry->GetPropertyAccessError().IsValid()) {
                BACNET_LOG_ERROR("invalid state of read result. Only value or error should be set");
            }
        }
    }
}

}  // namespace ZyrBACnetStack
