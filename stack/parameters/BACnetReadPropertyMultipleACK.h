#pragma once

#include "stack/datatypes/BACnetError.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/parameters/BACnetConfirmedServiceACK.h"
#include "stack/parameters/BACnetListOfReadAccessResults.h"
#include "stack/parameters/BACnetListServiceBody.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

class BACnetAbstractSyntaxType;

// ReadPropertyMultiple-ACK (ANSI/ASHRAE 135 clause 21): the list of read
// access results and nothing else, encoded as the list is.
class BACnetReadPropertyMultipleACK
    : public BACnetListServiceBody<BACnetConfirmedServiceACK, BACnetListOfReadAccessResults,
                                   BACnetStackDatatype::kReadPropertyMultipleACK> {
    BACNET_LOG_CLASS(BACnetReadPropertyMultipleACK)
public:
    static constexpr std::uint32_t kServiceChoice = BACnetConfirmedServiceChoice::kReadPropertyMultiple;

    // Empty and not valid.
    BACnetReadPropertyMultipleACK();
    ~BACnetReadPropertyMultipleACK() override = default;

    // Takes every octet given.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    // A lack of room is passed on (abort reason 4) without a log line.
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    // Null when memory runs out.
    BACnetObjectBase* Clone() const override;

    std::uint32_t GetServiceChoice() const override { return kServiceChoice; }

    std::string GetName() const override { return "ReadPropertyMultipleAck"; }

    // One entry more (see BACnetListOfReadAccessResults::Insert; the value
    // is taken over also when the insert fails); the ACK becomes valid.
    bool InsertReadAccessResult(std::uint16_t objectType, std::uint32_t objectInstance,
                                std::uint32_t propertyIdentifier, const BACnetError& error, bool useArrayIndex,
                                std::uint32_t arrayIndex);
    bool InsertReadAccessResult(std::uint16_t objectType, std::uint32_t objectInstance,
                                std::uint32_t propertyIdentifier, BACnetAbstractSyntaxType* value, bool useArrayIndex,
                                std::uint32_t arrayIndex);
    // Appends `result` and takes it over; null is refused.
    bool InsertReadAccessResultAndTakeControl(BACnetReadAccessResult* result);

    std::size_t GetNumberOfReadAccessResults() const { return list_.GetNumberOfElements(); }
    // Still owned by the ACK; null past the end.
    BACnetReadAccessResult* GetReadAccessResult(std::size_t index) const { return list_.GetElementAtOffset(index); }
};

}  // namespace ZyrBACnetStack
