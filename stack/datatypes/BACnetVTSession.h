#pragma once

#include "stack/datatypes/BACnetAddress.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <string>

namespace ZyrBACnetStack {

// BACnetVTSession: an entry of a Device's Active_VT_Sessions, the local and
// the remote VT session identifier and the remote VT address, all
// application-tagged. The identifiers are kept as any Unsigned decodes.
class BACnetVTSession : public BACnetValue<BACnetVTSession, BACnetStackDatatype::kVTSession> {
    BACNET_LOG_CLASS(BACnetVTSession)
public:
    BACnetVTSession();

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "VTSession"; }
    // "LocalVtSessionId", "RemoteVtSessionId" and "RemoteVtAddress".
    bool GetElements(RenderableElementList& elements) const override;

    const BACnetPrimitiveUINT& GetLocalVtSessionId() const { return localVtSessionId_; }
    const BACnetPrimitiveUINT& GetRemoteVtSessionId() const { return remoteVtSessionId_; }
    const BACnetAddress& GetRemoteVtAddress() const { return remoteVtAddress_; }

private:
    BACnetPrimitiveUINT localVtSessionId_;
    BACnetPrimitiveUINT remoteVtSessionId_;
    BACnetAddress remoteVtAddress_;
};

}  // namespace ZyrBACnetStack
