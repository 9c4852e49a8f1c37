#pragma once

#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetSequenceOf.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetPropertyIdentifier.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ZyrBACnetStack {

// BACnetActionCommand: one write of a Command object's action: which
// property [2] (optionally an array element [3]) of which object [1],
// optionally in another device [0], gets which value [4] (of any datatype,
// an owned holder), at which priority [5] (1 to 16), after which delay [6],
// whether a failure ends the action [7], and whether the write succeeded
// [8]. Filled by Decode, copied by Clone.
class BACnetActionCommand : public BACnetValue<BACnetActionCommand, BACnetStackDatatype::kActionCommand> {
    BACNET_LOG_CLASS(BACnetActionCommand)
public:
    static constexpr std::uint32_t kLowestPriority = 16;

    BACnetActionCommand();
    // A copy of the value too; not valid when that cannot be made.
    BACnetActionCommand(const BACnetActionCommand& other);
    BACnetActionCommand& operator=(const BACnetActionCommand&) = delete;
    ~BACnetActionCommand() override = default;

    // Refuses a device identifier that is not a Device's (reject reason 0)
    // and a priority outside 1 to 16 (reject reason 6).
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    // Deletes the held value.
    void Reset() override;
    // Every member equal, optional ones present in both or in neither, and
    // equal values.
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "ActionCommand"; }
    // Each present member by name, without context tags.
    bool GetElements(RenderableElementList& elements) const override;

    bool HasDeviceIdentifier() const { return deviceIdentifier_.IsValid(); }
    const BACnetPrimitiveObjectIdentifier& GetDeviceIdentifier() const { return deviceIdentifier_; }
    const BACnetPrimitiveObjectIdentifier& GetObjectIdentifier() const { return objectIdentifier_; }
    const BACnetPropertyIdentifier& GetPropertyIdentifier() const { return propertyIdentifier_; }
    bool HasArrayIndex() const { return arrayIndex_.IsValid(); }
    const BACnetPrimitiveUINT& GetPropertyArrayIndex() const { return arrayIndex_; }
    // Still owned by the command; null when none is held.
    const BACnetAbstractSyntaxType* GetPropertyValue() const { return value_.get(); }
    bool HasPriority() const { return priority_.IsValid(); }
    const BACnetPrimitiveUINT& GetPriority() const { return priority_; }
    bool HasPostDelay() const { return postDelay_.IsValid(); }
    const BACnetPrimitiveUINT& GetPostDelay() const { return postDelay_; }
    const BACnetPrimitiveBOOL& GetQuitOnFailure() const { return quitOnFailure_; }
    const BACnetPrimitiveBOOL& GetWriteSuccessful() const { return writeSuccessful_; }

private:
    static constexpr std::uint8_t kDeviceIdentifierTag = 0;
    static constexpr std::uint8_t kObjectIdentifierTag = 1;
    static constexpr std::uint8_t kPropertyIdentifierTag = 2;
    static constexpr std::uint8_t kArrayIndexTag = 3;
    static constexpr std::uint8_t kValueTag = 4;
    static constexpr std::uint8_t kPriorityTag = 5;
    static constexpr std::uint8_t kPostDelayTag = 6;
    static constexpr std::uint8_t kQuitOnFailureTag = 7;
    static constexpr std::uint8_t kWriteSuccessfulTag = 8;

    BACnetPrimitiveObjectIdentifier deviceIdentifier_;
    BACnetPrimitiveObjectIdentifier objectIdentifier_;
    BACnetPropertyIdentifier propertyIdentifier_;
    BACnetPrimitiveUINT arrayIndex_;
    std::unique_ptr<BACnetAbstractSyntaxType> value_;
    BACnetPrimitiveUINT priority_;
    BACnetPrimitiveUINT postDelay_;
    BACnetPrimitiveBOOL quitOnFailure_;
    BACnetPrimitiveBOOL writeSuccessful_;
};

BACNET_DECLARE_SEQUENCE_OF(BACnetActionCommand);

}  // namespace ZyrBACnetStack
