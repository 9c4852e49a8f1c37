#pragma once

#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/parameters/BACnetConfirmedServiceRequest.h"
#include "stack/parameters/BACnetServiceRequestWithBody.h"
#include "stack/parameters/BACnetUnconfirmedServiceRequest.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// The members both private-transfer requests share (ANSI/ASHRAE 135 clause
// 21): vendorID [0] (an Unsigned16), serviceNumber [1] and
// serviceParameters [2] optional, any value between opening and closing tag
// 2 (present when valid).
class BACnetPrivateTransferBody {
    BACNET_LOG_CLASS(BACnetPrivateTransferBody)
public:
    static constexpr std::uint8_t kVendorIdTag = 0;
    static constexpr std::uint8_t kServiceNumberTag = 1;
    static constexpr std::uint8_t kParametersTag = 2;

    static constexpr std::uint32_t kLargestVendorId = 65535;

    BACnetPrivateTransferBody() { Reset(); }

    // `className` prefixes the log texts. A vendor identifier beyond
    // Unsigned16 is refused with reject reason 6, a context tag 2 that does
    // not hold a value with reject reason 4.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length, BACnetStackErrorContainer* errorContainer,
                         const char* className);
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity, BACnetStackErrorContainer* errorContainer,
                         const char* className) const;
    std::uint16_t GetEncodedLength() const;
    void Reset();
    bool IsEqual(const BACnetPrivateTransferBody& other) const;
    void AddElements(RenderableElementList& elements) const;

    std::uint32_t GetVendorId() const { return vendorId_.GetValue(); }
    std::uint32_t GetServiceNumber() const { return serviceNumber_.GetValue(); }
    bool HasServiceParameters() const { return parameters_.IsValid(); }
    const BACnetAbstractSyntaxType& GetServiceParameters() const { return parameters_; }

private:
    BACnetPrimitiveUINT vendorId_;
    BACnetPrimitiveUINT serviceNumber_;
    BACnetAbstractSyntaxType parameters_;
};

// ConfirmedPrivateTransfer-Request and UnconfirmedPrivateTransfer-Request.
struct BACnetConfirmedPrivateTransferNames {
    static constexpr const char* kName = "ConfirmedPrivateTransferRequest";
    static constexpr const char* kClass = "BACnetConfirmedPrivateTransferRequest";
    static constexpr const char* kDecodeFailure = nullptr;
    static constexpr const char* kInvalid = "BACnetConfirmedPrivateTransferRequest::Encode - Invalid object";
};
struct BACnetUnconfirmedPrivateTransferNames {
    static constexpr const char* kName = "UnconfirmedPrivateTransferRequest";
    static constexpr const char* kClass = "BACnetUnconfirmedPrivateTransferRequest";
    static constexpr const char* kDecodeFailure = nullptr;
    static constexpr const char* kInvalid = "BACnetUnconfirmedPrivateTransferRequest::Encode - Invalid object";
};

using BACnetConfirmedPrivateTransferRequest = BACnetServiceRequestWithBody<
    BACnetConfirmedServiceRequest, BACnetPrivateTransferBody, BACnetStackDatatype::kConfirmedPrivateTransferRequest,
    BACnetConfirmedServiceChoice::kConfirmedPrivateTransfer, BACnetConfirmedPrivateTransferNames>;
using BACnetUnconfirmedPrivateTransferRequest = BACnetServiceRequestWithBody<
    BACnetUnconfirmedServiceRequest, BACnetPrivateTransferBody, BACnetStackDatatype::kUnconfirmedPrivateTransferRequest,
    BACnetUnconfirmedServiceChoice::kUnconfirmedPrivateTransfer, BACnetUnconfirmedPrivateTransferNames>;

}  // namespace ZyrBACnetStack
