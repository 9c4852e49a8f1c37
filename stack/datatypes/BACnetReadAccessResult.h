#pragma once

#include "stack/datatypes/BACnetListOfResults.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetObjectIdentifier.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// ReadAccessResult of ReadPropertyMultiple: an object identifier [0] and the
// results read from it [1], each a value or an error. Valid while the
// identifier and the list are; a list without results is valid and is
// written as an empty pair of tags.
class BACnetReadAccessResult : public BACnetObjectBase {
    BACNET_LOG_CLASS(BACnetReadAccessResult)
public:
    BACnetReadAccessResult();
    // Sets the identifier (a type or instance out of range is refused,
    // logged, never packed into another object's identifier) with an empty
    // list.
    BACnetReadAccessResult(std::uint16_t objectType, std::uint32_t objectInstance);

    // The results' values are decoded as the datatypes their properties have
    // in objects of the decoded identifier's type.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    // A lack of room in the list is passed on (abort reason 4) without a log
    // line, so that the caller can segment.
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    // A copy built by the setters; null when memory runs out.
    BACnetObjectBase* Clone() const override;
    std::uint8_t GetDatatype() const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "ReadAccessResult"; }
    bool GetElements(RenderableElementList& elements) const override;

    bool SetObjectIdentifier(BACnetObjectIdentifier identifier);
    // Appends and takes over `result`; null is refused.
    bool InsertReadResultAndTakeControl(BACnetReadResult* result);

    const BACnetPrimitiveObjectIdentifier& GetObjectIdentifier() const { return objectIdentifier_; }
    const BACnetListOfResults& GetListOfResults() const { return listOfResults_; }

private:
    static constexpr std::uint8_t kObjectIdentifierTag = 0;
    static constexpr std::uint8_t kListTag = 1;

    void UpdateValidity();

    BACnetPrimitiveObjectIdentifier objectIdentifier_;
    BACnetListOfResults listOfResults_;
};

}  // namespace ZyrBACnetStack
