/*
 * Runs the Register function of each name listed in the .def, then checks that the confirmed table
 * has entries, and remembers the combined result.
 */
#include "stack/services/BACnetServiceProcessors.h"

#include "stack/services/BACnetConfirmedServiceProcessorTable.h"

namespace ZyrBACnetStack {

bool BACnetServiceProcessors::RegisterAll() {
    // A static local is initialized once, even with concurrent first callers, so a failed result
    // is kept too and never retried. One refusal does not stop the remaining registrations.
    static const bool registered = [] {
        bool all = true;
#define BACNET_SERVICE_PROCESSORS(name)                                       \
    if (!Register##name()) {                                                  \
        BACNET_LOG_ERROR("the service processors of %s were refused", #name); \
        all = false;                                                          \
    }
#include "stack/services/BACnetServiceProcessors.def"
#undef BACNET_SERVICE_PROCESSORS
        if (BACnetConfirmedServiceProcessorTable::IsEmpty()) {
            BACNET_LOG_ERROR(
                "the confirmed service processor table is empty: every confirmed request would be rejected as "
                "an unrecognized service");
            return false;
        }
        return all;
    }();
    return registered;
}

}  // namespace ZyrBACnetStack
