#pragma once

#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetPropertyIdentifier.h"

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetMemberDecoder;

// The first members of every value that names one property of one object:
// the object identifier, the property identifier and an optional array index
// under three consecutive context tags (0, 1 and 2 in every value that has
// them first). The array index is present exactly when it is valid; an
// absent index holds no value.
class BACnetObjectPropertyAddress : public BACnetObjectBase {
public:
    // The texts of one class; a null text means no log line.
    struct Texts {
        const char* objectDecodeText;
        const char* propertyDecodeText;
        const char* indexMalformedText;
        const char* objectEncodeText;
        const char* propertyEncodeText;
        const char* indexEncodeText;
        BACnetMemberEncoder::FailureRecord encodeRecord;
    };

    bool HasArrayIndex() const { return arrayIndex_.IsValid(); }
    const BACnetPrimitiveObjectIdentifier& GetObjectIdentifier() const { return objectIdentifier_; }
    const BACnetPropertyIdentifier& GetPropertyIdentifier() const { return propertyIdentifier_; }
    const BACnetPrimitiveUINT& GetPropertyArrayIndex() const { return arrayIndex_; }

protected:
    static constexpr std::uint8_t kObjectIdentifierTag = 0;
    static constexpr std::uint8_t kPropertyIdentifierTag = 1;
    static constexpr std::uint8_t kArrayIndexTag = 2;

    // `texts` outlives the object (a constant of the class).
    explicit BACnetObjectPropertyAddress(const Texts& texts);
    BACnetObjectPropertyAddress(const BACnetObjectPropertyAddress& other) = default;
    BACnetObjectPropertyAddress& operator=(const BACnetObjectPropertyAddress& other) = default;
    ~BACnetObjectPropertyAddress() override = default;

    // The three members; the object type and instance are checked, the
    // property identifier and the array index take any value.
    bool SetAddress(std::uint16_t objectType, std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                    bool hasArrayIndex, std::uint32_t arrayIndex, BACnetLogSite site);
    bool DecodeAddress(BACnetMemberDecoder& decoder);
    bool EncodeAddress(BACnetMemberEncoder& encoder) const;
    std::uint16_t GetAddressEncodedLength() const;
    void ResetAddress();
    bool IsSameAddress(const BACnetObjectPropertyAddress& other) const;
    // With `annotated`, each under its context tag with the annotation
    // "context"; otherwise in order without tags. `names` are the element
    // names of the three members.
    void AddAddressElements(RenderableElementList& elements, const char* const (&names)[3], bool annotated) const;

    BACnetPrimitiveObjectIdentifier objectIdentifier_;
    BACnetPropertyIdentifier propertyIdentifier_;
    BACnetPrimitiveUINT arrayIndex_;

private:
    const Texts* texts_;
};

}  // namespace ZyrBACnetStack
