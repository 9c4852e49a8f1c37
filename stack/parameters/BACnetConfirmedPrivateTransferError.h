#pragma once

#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/parameters/BACnetErrorBase.h"
#include "stack/parameters/BACnetPrivateTransferRequest.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// ConfirmedPrivateTransfer-Error (ANSI/ASHRAE 135 clause 21): errorType [0],
// vendorID [1], serviceNumber [2] and errorParameters [3] optional, any
// value between opening and closing tag 3.
class BACnetConfirmedPrivateTransferError
    : public BACnetValue<BACnetConfirmedPrivateTransferError, BACnetStackDatatype::kConfirmedPrivateTransferError,
                         BACnetErrorBase> {
    BACNET_LOG_CLASS(BACnetConfirmedPrivateTransferError)
public:
    static constexpr std::uint8_t kVendorIdTag = 1;
    static constexpr std::uint8_t kServiceNumberTag = 2;
    static constexpr std::uint8_t kParametersTag = 3;

    // Error choice 18, nothing else set.
    BACnetConfirmedPrivateTransferError();
    // The error of a refused request: valid when `BACnetError::SetError`
    // accepts class and code.
    BACnetConfirmedPrivateTransferError(std::uint32_t errorClass, std::uint32_t errorCode, std::uint32_t vendorId,
                                        std::uint32_t serviceNumber);

    // Octets after the service number that do not open tag 3 are refused
    // with reject reason 4.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;
    std::string GetName() const override { return "ConfirmedPrivateTransferError"; }
    bool GetElements(RenderableElementList& elements) const override;

    std::uint32_t GetVendorId() const { return vendorId_.GetValue(); }
    std::uint32_t GetServiceNumber() const { return serviceNumber_.GetValue(); }
    bool HasErrorParameters() const { return parameters_.IsValid(); }

private:
    BACnetPrimitiveUINT vendorId_;
    BACnetPrimitiveUINT serviceNumber_;
    BACnetAbstractSyntaxType parameters_;
};

}  // namespace ZyrBACnetStack
