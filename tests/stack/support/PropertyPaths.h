#pragma once

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/datatypes/BACnetValueSource.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/services/BACnetBusinessLogic.h"
#include "tests/stack/support/CodecCheck.h"

#include <cstdint>
#include <string>

namespace ZyrTest {

// What a read or write through the stack's property paths gave, as text:
// "abort N" or "C/N" for a refusal ("error C/N" for a read).
inline std::string RefusalText(const ZyrBACnetStack::BACnetStackErrorContainer& error) {
    if (error.GetKind() == ZyrBACnetStack::BACnetStackErrorContainer::kAbort) {
        return "abort " + std::to_string(error.GetCode());
    }
    return std::to_string(error.GetErrorClass()) + "/" + std::to_string(error.GetCode());
}

// A read through the stack's read path: the encoded value, or the refusal.
inline std::string ReadThroughStack(ZyrBACnetStack::BACnetDBDevice* device,
                                    ZyrBACnetStack::BACnetStackCallbackTable* callbacks, std::uint16_t type,
                                    std::uint32_t instance, std::uint32_t property, bool useArrayIndex = false,
                                    std::uint32_t arrayIndex = 0) {
    ZyrBACnetStack::BACnetAbstractSyntaxType value;
    ZyrBACnetStack::BACnetStackErrorContainer error;
    if (!ZyrBACnetStack::BACnetBusinessLogic::GetProperty(device, type, instance, property, useArrayIndex, arrayIndex,
                                                          callbacks, &error, &value, nullptr)) {
        return error.GetKind() == ZyrBACnetStack::BACnetStackErrorContainer::kAbort ? RefusalText(error)
                                                                                    : "error " + RefusalText(error);
    }
    return EncodeValue(value).hex;
}

// A write of `written` through the stack's write path, by `writer` when
// given: "ok" or the refusal.
inline std::string WriteThroughStack(ZyrBACnetStack::BACnetDBDevice* device,
                                     ZyrBACnetStack::BACnetStackCallbackTable* callbacks, std::uint16_t type,
                                     std::uint32_t instance, std::uint32_t property,
                                     const ZyrBACnetStack::BACnetAbstractSyntaxType& written,
                                     bool useArrayIndex = false, std::uint32_t arrayIndex = 0,
                                     std::uint8_t priority = 16, ZyrBACnetStack::BACnetValueSource* writer = nullptr) {
    ZyrBACnetStack::BACnetAbstractSyntaxType value(written);
    ZyrBACnetStack::BACnetStackErrorContainer error;
    if (ZyrBACnetStack::BACnetBusinessLogic::SetProperty(device, type, instance, property, useArrayIndex, arrayIndex,
                                                         priority, &value, callbacks, &error, false, writer, nullptr)) {
        return "ok";
    }
    return RefusalText(error);
}

}  // namespace ZyrTest
