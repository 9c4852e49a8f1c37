#pragma once

#include "stack/datatypes/BACnetSequenceField.h"
#include "stack/datatypes/BACnetSequenceValue.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/enums/BACnetAuthenticationEnumerations.h"

#include <array>
#include <cstdint>

namespace ZyrBACnetStack {

// BACnetAuthenticationFactorFormat: a format of credentials a reader takes,
// the format type [0] and, for a vendor's format, the vendor id [1] and the
// vendor's format number [2], each Unsigned16. Decode refuses a vendor id or
// format above 65535 with reject reason 6 (parameter-out-of-range); the
// setters refuse them and change nothing.
class BACnetAuthenticationFactorFormat
    : public BACnetSequenceValue<BACnetAuthenticationFactorFormat, BACnetStackDatatype::kAuthenticationFactorFormat> {
    BACNET_SEQUENCE_VALUE_MEMBERS(BACnetAuthenticationFactorFormat)
public:
    static constexpr const char* kInvalidText = "Invalid BACnetAuthenticationFactorFormat object";
    static constexpr std::uint32_t kMaxVendorValue = 65535;

    BACnetAuthenticationFactorFormat() { Reset(); }

    // The value is valid once the format type is set.
    bool SetFormatType(std::uint32_t formatType);
    bool SetVendorId(std::uint32_t vendorId);
    bool SetVendorFormat(std::uint32_t vendorFormat);

    std::uint32_t GetFormatType() const { return formatType_.GetValue(); }
    bool HasVendorId() const { return vendorId_.IsValid(); }
    std::uint32_t GetVendorId() const { return vendorId_.GetValue(); }
    bool HasVendorFormat() const { return vendorFormat_.IsValid(); }
    std::uint32_t GetVendorFormat() const { return vendorFormat_.GetValue(); }

private:
    std::array<BACnetSequenceField, 3> Fields() const;
    bool CheckDecoded(BACnetMemberDecoder& decoder);

    BACnetAuthenticationFactorType formatType_;
    BACnetPrimitiveUINT vendorId_;
    BACnetPrimitiveUINT vendorFormat_;
};

}  // namespace ZyrBACnetStack
