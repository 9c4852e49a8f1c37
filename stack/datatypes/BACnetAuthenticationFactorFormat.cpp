#include "stack/datatypes/BACnetAuthenticationFactorFormat.h"

#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

namespace {

bool IsVendorValue(const BACnetPrimitiveUINT& member) {
    return !member.IsValid() || member.GetValue() <= BACnetAuthenticationFactorFormat::kMaxVendorValue;
}

}  // namespace

std::array<BACnetSequenceField, 3> BACnetAuthenticationFactorFormat::Fields() const {
    return {{
        {.member = &formatType_,
         .tagNumber = 0,
         .elementName = "FormatType",
         .decodeText = "Failed to decode format-type"},
        BACnetSequenceField::Parameter(vendorId_, 1, "VendorId", "malformed optional vendorId", nullptr),
        BACnetSequenceField::Parameter(vendorFormat_, 2, "VendorFormat", "malformed optional vendorFormat", nullptr),
    }};
}

bool BACnetAuthenticationFactorFormat::CheckDecoded(BACnetMemberDecoder& decoder) {
    if (IsVendorValue(vendorId_) && IsVendorValue(vendorFormat_)) {
        return true;
    }
    BACNET_LOG_ERROR_IN("Decode", "vendor-id or vendor-format is above 65535");
    decoder.Errors()->SetReject(BACnetRejectReasonCode::kParameterOutOfRange);
    return false;
}

bool BACnetAuthenticationFactorFormat::SetFormatType(std::uint32_t formatType) {
    if (!formatType_.SetValue(formatType)) {
        return false;
    }
    SetValid(true);
    return true;
}

bool BACnetAuthenticationFactorFormat::SetVendorId(std::uint32_t vendorId) {
    return vendorId <= kMaxVendorValue && vendorId_.SetValue(vendorId);
}

bool BACnetAuthenticationFactorFormat::SetVendorFormat(std::uint32_t vendorFormat) {
    return vendorFormat <= kMaxVendorValue && vendorFormat_.SetValue(vendorFormat);
}

}  // namespace ZyrBACnetStack
