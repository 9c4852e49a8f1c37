#pragma once

#include "stack/db/BACnetObjectTypeBehaviour.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <optional>

namespace ZyrBACnetStack {

class BACnetDBDevice;
class BACnetStackProgram;

// The behaviour of Program objects: their states, made when the object is
// added, and the properties those answer themselves.
class BACnetProgramObjects final : public BACnetObjectTypeBehaviour {
    BACNET_LOG_CLASS(BACnetProgramObjects)
public:
    // The state of Program `instance` of the device; null when there is none.
    static BACnetStackProgram* Get(const BACnetDBDevice& device, std::uint32_t instance);

    void CreateState(BACnetDBDevice& device, std::uint32_t objectIdentifier) const override;
    // Nullopt for another object, an object without a state or a property
    // the state leaves to the database. A Program without a state is refused
    // with object/unknown-object on a write.
    std::optional<bool> ReadProperty(BACnetDBDevice& device, const BACnetPropertyRead& read) const override;
    std::optional<bool> WriteProperty(BACnetDBDevice& device, const BACnetPropertyWrite& write) const override;
};

}  // namespace ZyrBACnetStack
