#pragma once

#include "stack/datatypes/BACnetActionCommand.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetSequenceOf.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// BACnetActionList: the action commands of one action of a Command object,
// in the order they are performed, between context tags [0]. Filled by
// Decode, copied by Clone. Its own valid flag is not needed to encode: a new
// action list writes an empty list.
class BACnetActionList : public BACnetValue<BACnetActionList, BACnetStackDatatype::kActionList> {
    BACNET_LOG_CLASS(BACnetActionList)
public:
    BACnetActionList();
    // A copy of each command; not valid when one cannot be made.
    BACnetActionList(const BACnetActionList& other);
    BACnetActionList& operator=(const BACnetActionList&) = delete;
    ~BACnetActionList() override = default;

    // A command that is refused refuses the whole list.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    // As many commands, equal in order.
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "ActionList"; }
    // Every command in order, without a name or context tag.
    bool GetElements(RenderableElementList& elements) const override;

    const BACnetSequenceOf<BACnetActionCommand>& GetActions() const { return actions_; }

private:
    static constexpr std::uint8_t kActionTag = 0;

    BACnetSequenceOf<BACnetActionCommand> actions_;
};

}  // namespace ZyrBACnetStack
