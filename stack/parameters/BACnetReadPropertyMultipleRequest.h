#pragma once

#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/parameters/BACnetConfirmedServiceRequest.h"
#include "stack/parameters/BACnetListOfReadAccessSpecifications.h"
#include "stack/parameters/BACnetListServiceBody.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// ReadPropertyMultiple-Request (ANSI/ASHRAE 135 clause 21, confirmed service
// 14): the list of read access specifications and nothing else, encoded as
// the list is. The special property identifiers ALL, REQUIRED and OPTIONAL
// travel as any other; the server expands them.
class BACnetReadPropertyMultipleRequest
    : public BACnetListServiceBody<BACnetConfirmedServiceRequest, BACnetListOfReadAccessSpecifications,
                                   BACnetStackDatatype::kReadPropertyMultipleRequest> {
    BACNET_LOG_CLASS(BACnetReadPropertyMultipleRequest)
public:
    static constexpr std::uint32_t kServiceChoice = BACnetConfirmedServiceChoice::kReadPropertyMultiple;

    // Empty and not valid.
    BACnetReadPropertyMultipleRequest();
    BACnetReadPropertyMultipleRequest(const BACnetReadPropertyMultipleRequest& other) = default;
    BACnetReadPropertyMultipleRequest& operator=(const BACnetReadPropertyMultipleRequest& other) = default;
    ~BACnetReadPropertyMultipleRequest() override = default;

    // Takes every octet given: a failed decode leaves the request empty and
    // not valid.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    // Null when memory runs out.
    BACnetObjectBase* Clone() const override;

    std::uint32_t GetServiceChoice() const override { return kServiceChoice; }

    std::string GetName() const override { return "ReadPropertyMultipleRequest"; }

    // One property reference more (see BACnetListOfReadAccessSpecifications::Insert);
    // the request becomes valid.
    bool InsertReadAccessSpecification(std::uint16_t objectType, std::uint32_t objectInstance,
                                       std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex);

    const BACnetListOfReadAccessSpecifications& GetListOfReadAccessSpecifications() const { return list_; }
};

}  // namespace ZyrBACnetStack
