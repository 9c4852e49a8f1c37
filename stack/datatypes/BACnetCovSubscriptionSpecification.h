#pragma once

#include "stack/datatypes/BACnetCovReference.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetSequenceOf.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// BACnetCovSubscriptionSpecification: one monitored object [0] of a
// SubscribeCOVPropertyMultiple request with the list of its COV references
// [1] (which may be empty on the wire). One built for an object becomes
// valid when its first reference is inserted.
class BACnetCovSubscriptionSpecification
    : public BACnetValue<BACnetCovSubscriptionSpecification, BACnetStackDatatype::kCovSubscriptionSpecification> {
    BACNET_LOG_CLASS(BACnetCovSubscriptionSpecification)
public:
    BACnetCovSubscriptionSpecification();
    // The object of that type and instance: only the low 10 bits of the type
    // and the low 22 bits of the instance count. Not valid yet.
    BACnetCovSubscriptionSpecification(std::uint16_t objectType, std::uint32_t objectInstance);
    // A copy of each reference; not valid when one cannot be made.
    BACnetCovSubscriptionSpecification(const BACnetCovSubscriptionSpecification& other);
    BACnetCovSubscriptionSpecification& operator=(const BACnetCovSubscriptionSpecification&) = delete;
    ~BACnetCovSubscriptionSpecification() override = default;

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    // The same object and equal references in the same order.
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "CovSubscriptionSpecification"; }
    // "MonitoredObjectIdentifier" and "ListOfCovReferences" under their tags.
    bool GetElements(RenderableElementList& elements) const override;

    // Appends `reference` and takes it over; the specification is then as
    // valid as its object identifier. Null is refused (logged).
    bool InsertCovReferenceAndTakeControl(BACnetCovReference* reference);
    std::size_t GetNumberOfCovReferences() const { return references_.GetNumberOfElements(); }
    // Still owned by the specification; null past the end.
    BACnetCovReference* GetCovReference(std::uint32_t index) { return references_.GetElementAtOffset(index); }
    const BACnetCovReference* GetCovReference(std::uint32_t index) const {
        return references_.GetElementAtOffset(index);
    }
    const BACnetPrimitiveObjectIdentifier& GetMonitoredObjectIdentifier() const { return objectIdentifier_; }

private:
    static constexpr std::uint8_t kObjectIdentifierTag = 0;
    static constexpr std::uint8_t kReferencesTag = 1;

    BACnetPrimitiveObjectIdentifier objectIdentifier_;
    BACnetSequenceOf<BACnetCovReference> references_;
};

BACNET_DECLARE_SEQUENCE_OF(BACnetCovSubscriptionSpecification);

}  // namespace ZyrBACnetStack
