#pragma once

#include "stack/datatypes/BACnetNullOrValue.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// BACnetProcessIdSelection: the process a Notification Forwarder forwards
// to, a CHOICE of an application Unsigned process identifier or an
// application NULL for any process.
class BACnetProcessIdSelection final
    : public BACnetNullOrValue<BACnetProcessIdSelection, BACnetStackDatatype::kProcessIdSelection,
                               BACnetPrimitiveUINT> {
    BACNET_LOG_CLASS(BACnetProcessIdSelection)
    friend Inherited;

public:
    static const BACnetNullOrValueTexts kTexts;

    // An application tag of neither arm is refused with its number (reject
    // reason 4).
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;

    std::string GetName() const override { return "ProcessIdSelection"; }

    bool IsAnyProcess() const { return IsNull(); }
    // Meaningful when the process identifier is the arm.
    std::uint32_t GetProcessIdentifier() const { return GetValue().GetValue(); }
};

}  // namespace ZyrBACnetStack
