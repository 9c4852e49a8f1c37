#include "stack/datatypes/BACnetAuthenticationEvent.h"

namespace ZyrBACnetStack {

BACNET_DEFINE_SEQUENCE_OF(BACnetAuthenticationEvent);

std::array<BACnetSequenceField, 5> BACnetAuthenticationEvent::Fields() const {
    return {{
        {.member = &timestamp_, .tagNumber = 0, .elementName = "Timestamp", .decodeText = "decode timestamp"},
        {.member = &peer_, .tagNumber = 1, .elementName = "Peer", .decodeText = "decode peer"},
        {.member = &client_, .tagNumber = 2, .elementName = "Client", .decodeText = "decode client"},
        {.member = &decision_, .tagNumber = 3, .elementName = "Decision", .decodeText = "decode decision"},
        // Details that do not decode without a record are absent, and what
        // stands there is the holder's.
        BACnetSequenceField::Parameter(decisionDetails_, 4, "DecisionDetails", "malformed optional decisionDetails",
                                       nullptr),
    }};
}

}  // namespace ZyrBACnetStack
