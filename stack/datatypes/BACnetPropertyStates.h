#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetSequenceOf.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ZyrBACnetStack {

// BACnetPropertyStates: one state of a discrete or enumerated property, a
// CHOICE of context-tagged primitives whose context tag, the arm, names the
// enumeration (the arms of BACnetPropertyStates.def, and 64 to 254 for the
// vendors' enumerations). The BACnet/SC connection state (258) and
// hub-connector state (259) travel as the extended value [63] arm x 100000
// + state; any other extended value stays arm 63. Written without a tag of
// its own; its holders bracket it. The value owns what it holds and is
// valid after a decode, a setter or a copy of a valid one.
class BACnetPropertyStates : public BACnetValue<BACnetPropertyStates, BACnetStackDatatype::kPropertyStates> {
    BACNET_LOG_CLASS(BACnetPropertyStates)
public:
    enum Arm : std::uint32_t {
#define BACNET_PROPERTY_STATE(identifier, number, Class, name) identifier = number,
#include "stack/datatypes/BACnetPropertyStates.def"
#undef BACNET_PROPERTY_STATE
        kFirstVendorArm = 64,
        kLastVendorArm = 254,
    };
    // An extended value is arm x kExtendedFactor + the arm's own value.
    static constexpr std::uint32_t kExtendedFactor = 100000;

    BACnetPropertyStates() = default;
    // A deep copy; when the value cannot be cloned (logged) the copy holds
    // none and is not valid.
    BACnetPropertyStates(const BACnetPropertyStates& other);
    BACnetPropertyStates& operator=(const BACnetPropertyStates& other);
    ~BACnetPropertyStates() override = default;

    // An arm that is not held is refused with reject reason 0; the value's
    // own decoder refuses a tag that is not its arm's primitive context tag.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    // What Encode writes; 0 without a value.
    std::uint16_t GetEncodedLength() const override;
    // Arm 0 without a value.
    void Reset() override;
    // The same arm with equal values, or the same arm and no value in both.
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override {
        return "PropertyStates";
    }
    // The value under its arm with the arm's name as annotation; nothing
    // without a value; false (logged), adding nothing, for the extended
    // value and an arm that is not held.
    bool GetElements(RenderableElementList& elements) const override;

    // A new enumeration of the enumerated arm `type` (value 0), owned by the
    // caller; null (logged) for an arm that holds no enumeration.
    static BACnetPrimitiveENUM* CreateEnumeratedPropertyState(std::uint32_t type);

    bool SetBooleanValue(bool value);
    bool SetUnsignedIntegerValue(std::uint32_t value);
    // The enumerated arm `type` holding `value`; false (logged, the value
    // then empty and not valid) for an arm that holds no enumeration, a value
    // the enumeration refuses, a BACnet/SC state of kExtendedFactor or more,
    // or when memory runs out.
    bool SetEnumeratedValue(std::uint32_t type, std::uint32_t value);

    std::uint32_t GetType() const {
        return arm_;
    }
    // Still owned by the value; null when it holds none.
    const BACnetObjectBase* GetValue() const {
        return value_.get();
    }

private:
    // Holds `value` in arm `arm`, valid.
    void Hold(std::uint32_t arm, BACnetObjectBase* value);
    // The extended value [63] that stands for the BACnet/SC state held.
    BACnetPrimitiveUINT ComposeExtendedValue() const;

    std::uint32_t arm_ = 0;
    std::unique_ptr<BACnetObjectBase> value_;
};

BACNET_DECLARE_SEQUENCE_OF(BACnetPropertyStates);

}  // namespace ZyrBACnetStack
