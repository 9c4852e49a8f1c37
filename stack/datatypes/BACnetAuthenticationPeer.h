#pragma once

#include "stack/datatypes/BACnetHostNPort.h"
#include "stack/datatypes/BACnetSequenceField.h"
#include "stack/datatypes/BACnetSequenceValue.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"

#include <array>
#include <cstdint>

namespace ZyrBACnetStack {

// BACnetAuthenticationPeer: the peer of an authentication, where it was
// reached (a host and port, untagged), its device instance and whether it
// is authorization-aware, a router and a hub, the last four
// application-tagged.
class BACnetAuthenticationPeer
    : public BACnetSequenceValue<BACnetAuthenticationPeer, BACnetStackDatatype::kAuthenticationPeer> {
    BACNET_SEQUENCE_VALUE_MEMBERS(BACnetAuthenticationPeer)
public:
    static constexpr const char* kInvalidText = "Invalid BACnetAuthenticationPeer";

    BACnetAuthenticationPeer() { Reset(); }

    const BACnetHostNPort& GetHost() const { return host_; }
    std::uint32_t GetDevice() const { return device_.GetValue(); }
    bool GetAuthAware() const { return authAware_.GetValue(); }
    bool GetRouter() const { return router_.GetValue(); }
    bool GetHub() const { return hub_.GetValue(); }

private:
    std::array<BACnetSequenceField, 5> Fields() const;

    BACnetHostNPort host_;
    BACnetPrimitiveUINT device_;
    BACnetPrimitiveBOOL authAware_;
    BACnetPrimitiveBOOL router_;
    BACnetPrimitiveBOOL hub_;
};

}  // namespace ZyrBACnetStack
