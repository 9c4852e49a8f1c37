#pragma once

#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/parameters/BACnetErrorBase.h"

#include <cstdint>
#include <vector>

namespace ZyrBACnetStack {

// The error of a service whose errors carry more than an error class and
// code (AddListElement, RemoveListElement, CreateObject,
// ConfirmedPrivateTransfer, VT-Close, SubscribeCOVPropertyMultiple,
// AuthRequest), until that service's error class exists. Each of these
// errors opens with the BACnetError in context tag 0; that part is decoded,
// so the class and code are known, and what follows is kept as the octets
// it came in and encoded back unchanged.
class BACnetOpaqueServiceError : public BACnetCloneable<BACnetOpaqueServiceError, BACnetErrorBase> {
    BACNET_LOG_CLASS(BACnetOpaqueServiceError)
public:
    explicit BACnetOpaqueServiceError(std::uint32_t serviceChoice);

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    // The number of the service's own error class.
    std::uint8_t GetDatatype() const override { return datatype_; }
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;

    // The octets after the error, as received.
    const std::vector<std::uint8_t>& GetParameters() const { return parameters_; }

    // Whether the errors of this service carry more than class and code.
    static bool HasServiceParameters(std::uint32_t serviceChoice);

private:
    std::uint8_t datatype_;
    std::vector<std::uint8_t> parameters_;
};

}  // namespace ZyrBACnetStack
