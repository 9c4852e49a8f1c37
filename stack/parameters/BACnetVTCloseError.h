#pragma once

#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/parameters/BACnetErrorBase.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ZyrBACnetStack {

// VTClose-Error (ANSI/ASHRAE 135 clause 21): errorType [0], then
// listOfVTSessionIdentifiers [1] (Unsigned values), encoded only when it is
// not empty.
class BACnetVTCloseError : public BACnetValue<BACnetVTCloseError, BACnetStackDatatype::kVTCloseError, BACnetErrorBase> {
    BACNET_LOG_CLASS(BACnetVTCloseError)
public:
    static constexpr std::uint8_t kSessionsTag = 1;

    // Error choice 22, no sessions.
    BACnetVTCloseError();

    // A list that is not there, or does not decode, stays empty.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;
    std::string GetName() const override { return "VTCloseError"; }
    bool GetElements(RenderableElementList& elements) const override;

    void AddSessionIdentifier(std::uint32_t session);
    const std::vector<BACnetPrimitiveUINT>& GetSessionIdentifiers() const { return sessions_; }

private:
    std::vector<BACnetPrimitiveUINT> sessions_;
};

}  // namespace ZyrBACnetStack
