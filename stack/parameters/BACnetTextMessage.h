#pragma once

#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableElementList.h"
#include "stack/parameters/BACnetMessageClass.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

class BACnetStackErrorContainer;

// The body both text-message requests share (ANSI/ASHRAE 135 clause 21):
// textMessageSourceDevice [0], messageClass [1] optional (present when
// valid), messagePriority [2] (0 normal, 1 urgent) and message [3].
class BACnetTextMessage {
    BACNET_LOG_CLASS(BACnetTextMessage)
public:
    static constexpr std::uint8_t kSourceDeviceTag = 0;
    static constexpr std::uint8_t kMessageClassTag = 1;
    static constexpr std::uint8_t kPriorityTag = 2;
    static constexpr std::uint8_t kMessageTag = 3;
    static constexpr std::uint32_t kLargestPriority = 1;

    BACnetTextMessage() { Reset(); }

    // A priority above 1 is refused with reject reason 6, a message class
    // that is there but does not decode with reject reason 4.
    // The request's class name plays no part in the log lines.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length, BACnetStackErrorContainer* errorContainer,
                         const char* className = nullptr);
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity, BACnetStackErrorContainer* errorContainer,
                         const char* className = nullptr) const;
    std::uint16_t GetEncodedLength() const;
    void Reset();
    bool IsEqual(const BACnetTextMessage& other) const;
    void AddElements(RenderableElementList& elements) const;

    std::uint32_t GetTextMessageSourceDevice() const { return sourceDevice_.GetObjectInstance(); }
    std::uint32_t GetMessagePriority() const { return priority_.GetValue(); }
    const BACnetMessageClass& GetMessageClass() const { return messageClass_; }
    const BACnetPrimitiveCharSTRING& GetMessage() const { return message_; }

private:
    BACnetPrimitiveObjectIdentifier sourceDevice_;
    BACnetPrimitiveENUM priority_;
    BACnetMessageClass messageClass_;
    BACnetPrimitiveCharSTRING message_;
};

}  // namespace ZyrBACnetStack
