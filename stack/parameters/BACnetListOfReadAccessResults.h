#pragma once

#include "stack/datatypes/BACnetError.h"
#include "stack/datatypes/BACnetReadAccessResult.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/parameters/BACnetServiceListOf.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

class BACnetAbstractSyntaxType;

// The read access results of a ReadPropertyMultiple-ACK, in wire order (see
// BACnetServiceListOf). A lack of room in a result is passed on (abort
// reason 4) without a log line.
class BACnetListOfReadAccessResults : public BACnetServiceListOf<BACnetReadAccessResult> {
    BACNET_LOG_CLASS(BACnetListOfReadAccessResults)
public:
    BACnetListOfReadAccessResults();
    ~BACnetListOfReadAccessResults() override = default;

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    // Null when memory runs out.
    BACnetObjectBase* Clone() const override;
    std::uint8_t GetDatatype() const override { return BACnetStackDatatype::kListOfReadAccessResults; }

    std::string GetName() const override { return "ListOfReadAccessResults"; }

    // One entry more, with the error met or the value read (taken over, also
    // when the insert fails): under the first result of that object, or under
    // a new one at the end. An object identifier out of range is refused.
    bool Insert(std::uint16_t objectType, std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                const BACnetError& error, bool useArrayIndex, std::uint32_t arrayIndex);
    bool Insert(std::uint16_t objectType, std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                BACnetAbstractSyntaxType* value, bool useArrayIndex, std::uint32_t arrayIndex);
    // Appends `result` and takes it over; null is refused.
    bool InsertAndTakeControl(BACnetReadAccessResult* result) { return AppendAndTakeControl(result); }

private:
    // Appends `entry`, taken over; null when memory ran out.
    bool InsertEntry(std::uint16_t objectType, std::uint32_t objectInstance, BACnetReadResult* entry);
};

}  // namespace ZyrBACnetStack
