#pragma once

#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableElementList.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// The empty alternative of a parameter family, none NULL: no fields, valid
// from construction on and through Reset. It decodes and encodes nothing:
// the family's CHOICE writes and reads its one tag. Any two of one family
// are equal. `Base` is the family's arm base with the none number.
template <class Derived, class Base>
class BACnetEmptyParameterArm : public BACnetCloneable<Derived, Base> {
public:
    // Nothing: 0 octets; a missing buffer is refused (reject reason 0).
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t,
                         BACnetStackErrorContainer* errorContainer) override {
        if (buffer == nullptr) {
            BACNET_LOG_ERROR_AT(BACNET_LOG_SITE_OF(Derived::kLogScope), "Invalid parameters");
            RecordReject(errorContainer, BACnetRejectReasonCode::kOther);
            return 0;
        }
        Reset();
        return 0;
    }
    // Nothing: 0 octets; a missing buffer is refused (abort reason 0).
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t,
                         BACnetStackErrorContainer* errorContainer) const override {
        if (buffer == nullptr) {
            BACNET_LOG_ERROR_AT(BACNET_LOG_SITE_OF(Derived::kLogScope), "Invalid parameters");
            RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        }
        return 0;
    }
    std::uint16_t GetEncodedLength() const override { return 0; }
    void Reset() override {
        BACnetObjectBase::Reset();
        this->SetValid(true);
    }
    bool IsEqual(const BACnetObjectBase* other) const override {
        return AsSameValue(static_cast<const Derived&>(*this), other) != nullptr;
    }
    std::string GetName() const override { return "None"; }
    bool GetElements(RenderableElementList&) const override { return true; }

protected:
    BACnetEmptyParameterArm() { this->SetValid(true); }
};

}  // namespace ZyrBACnetStack
