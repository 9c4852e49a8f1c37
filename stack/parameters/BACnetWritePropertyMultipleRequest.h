#pragma once

#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/parameters/BACnetConfirmedServiceRequest.h"
#include "stack/parameters/BACnetListOfWriteAccessSpecifications.h"
#include "stack/parameters/BACnetListServiceBody.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// WritePropertyMultiple-Request (ANSI/ASHRAE 135 clause 21, confirmed service
// 16): the list of write access specifications and nothing else, encoded as
// the list is. The writes are made in the order of the list.
class BACnetWritePropertyMultipleRequest
    : public BACnetListServiceBody<BACnetConfirmedServiceRequest, BACnetListOfWriteAccessSpecifications,
                                   BACnetStackDatatype::kWritePropertyMultipleRequest> {
    BACNET_LOG_CLASS(BACnetWritePropertyMultipleRequest)
public:
    static constexpr std::uint32_t kServiceChoice = BACnetConfirmedServiceChoice::kWritePropertyMultiple;

    // Empty and not valid.
    BACnetWritePropertyMultipleRequest();
    BACnetWritePropertyMultipleRequest(const BACnetWritePropertyMultipleRequest& other) = default;
    BACnetWritePropertyMultipleRequest& operator=(const BACnetWritePropertyMultipleRequest& other) = default;
    ~BACnetWritePropertyMultipleRequest() override = default;

    // Takes every octet given: a failed decode leaves the request empty and
    // not valid. A value that is refused with an error is recorded as a
    // Reject (parameter-out-of-range for a value out of range, else
    // invalid-parameter-data-type): nothing of the request is written.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    // Null (logged) when memory runs out.
    BACnetObjectBase* Clone() const override;

    std::uint32_t GetServiceChoice() const override { return kServiceChoice; }

    std::string GetName() const override { return "WritePropertyMultipleRequest"; }

    // One value more (see BACnetListOfWriteAccessSpecifications::Insert; the
    // caller keeps `value`); the request becomes valid.
    bool InsertWriteAccessSpecification(std::uint16_t objectType, std::uint32_t objectInstance,
                                        std::uint32_t propertyIdentifier, const BACnetAbstractSyntaxType* value,
                                        bool useArrayIndex, std::uint32_t arrayIndex, bool usePriority,
                                        std::uint8_t priority);

    const BACnetListOfWriteAccessSpecifications& GetListOfWriteAccessSpecifications() const { return list_; }
};

}  // namespace ZyrBACnetStack
