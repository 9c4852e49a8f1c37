#pragma once

#include "stack/datatypes/BACnetSequenceOfPropertyValue.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/parameters/BACnetConfirmedServiceRequest.h"
#include "stack/parameters/BACnetObjectSpecifier.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// CreateObject-Request (ANSI/ASHRAE 135 clause 21, confirmed service 10):
// objectSpecifier [0], then listOfInitialValues [1] optional, the property
// values decoded as the datatypes their properties have in objects of the
// specified type. An empty list is an absent one.
class BACnetCreateObjectRequest
    : public BACnetValue<BACnetCreateObjectRequest, BACnetStackDatatype::kCreateObjectRequest,
                         BACnetConfirmedServiceRequest> {
    BACNET_LOG_CLASS(BACnetCreateObjectRequest)
public:
    static constexpr std::uint32_t kServiceChoice = BACnetConfirmedServiceChoice::kCreateObject;
    static constexpr std::uint8_t kSpecifierTag = 0;
    static constexpr std::uint8_t kInitialValuesTag = 1;

    // No specifier, not valid.
    BACnetCreateObjectRequest();
    BACnetCreateObjectRequest(const BACnetCreateObjectRequest& other) = default;
    BACnetCreateObjectRequest& operator=(const BACnetCreateObjectRequest& other) = default;
    ~BACnetCreateObjectRequest() override = default;

    // A list under tag 1 that does not decode is refused with reject reason
    // 4, whatever its values' decoders recorded.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::uint32_t GetServiceChoice() const override { return kServiceChoice; }
    std::string GetName() const override { return "CreateObjectRequest"; }
    bool GetElements(RenderableElementList& elements) const override;

    // Valid with a valid specifier; the values are copied.
    bool SetCreateObjectRequest(const BACnetObjectSpecifier& specifier, const BACnetSequenceOfPropertyValue* values);

    const BACnetObjectSpecifier& GetObjectSpecifier() const { return specifier_; }
    const BACnetSequenceOfPropertyValue& GetListOfInitialValues() const { return initialValues_; }

private:
    BACnetObjectSpecifier specifier_;
    BACnetSequenceOfPropertyValue initialValues_;
};

}  // namespace ZyrBACnetStack
