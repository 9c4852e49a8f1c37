#pragma once

#include "stack/datatypes/BACnetNameValue.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetSequenceOf.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstddef>
#include <string>

namespace ZyrBACnetStack {

// BACnetNameValueCollection: a list of name-values between context tags
// [0]. A new or reset collection is empty and not valid, and encodes all
// the same (as the two tags alone); a decoded one is valid.
class BACnetNameValueCollection
    : public BACnetValue<BACnetNameValueCollection, BACnetStackDatatype::kNameValueCollection> {
    BACNET_LOG_CLASS(BACnetNameValueCollection)
public:
    static constexpr std::uint8_t kMembersTag = 0;

    BACnetNameValueCollection();
    // A copy of every entry; when one cannot be copied (logged) the copy is
    // empty and not valid.
    BACnetNameValueCollection(const BACnetNameValueCollection& other);
    BACnetNameValueCollection& operator=(const BACnetNameValueCollection& other);
    ~BACnetNameValueCollection() override = default;

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    // The valid flag is not looked at.
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    // The same entries in the same order.
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "NameValueCollection"; }
    // Every entry in list order, without names or tags.
    bool GetElements(RenderableElementList& elements) const override;

    std::size_t GetMemberCount() const { return members_.GetNumberOfElements(); }
    // Still owned by the collection; null past the end.
    const BACnetNameValue* GetMemberAt(std::size_t index) const { return members_.GetElementAtOffset(index); }

private:
    BACnetSequenceOf<BACnetNameValue> members_;
};

}  // namespace ZyrBACnetStack
