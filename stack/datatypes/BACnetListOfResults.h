#pragma once

#include "stack/datatypes/BACnetReadResult.h"
#include "stack/encoding/BACnetSequenceOf.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

// The list of results of one ReadAccessResult: the list of read results,
// with a decoding that knows the object type so that each value is decoded
// as the datatype of its property.
class BACnetListOfResults : public BACnetSequenceOf<BACnetReadResult> {
    BACNET_LOG_CLASS(BACnetListOfResults)
public:
    using BACnetSequenceOf<BACnetReadResult>::Decode;

    BACnetListOfResults() = default;
    BACnetListOfResults(const BACnetListOfResults&) = default;
    BACnetListOfResults& operator=(const BACnetListOfResults&) = default;
    ~BACnetListOfResults() override = default;

    // An opening tag `tagNumber`, read results decoded with `objectType`
    // until the closing tag `tagNumber`; returns the octets including both
    // tags.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length, BACnetStackErrorContainer* errorContainer,
                         std::uint8_t tagNumber, std::uint16_t objectType);
};

}  // namespace ZyrBACnetStack
