#include "stack/network/BACnetBVLLBase.h"

#include "stack/encoding/BACnetPrimitiveBase.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetNetworkOctets.h"

namespace ZyrBACnetStack {

namespace BACnetBVLCFunction {

const char* Name(std::uint8_t function) {
    switch (function) {
#define BACNET_BVLC_FUNCTION(identifier, number, name) \
    case identifier:                                   \
        return name;
#include "stack/network/BACnetBVLCFunctions.def"
        default:
            return nullptr;
    }
}

}  // namespace BACnetBVLCFunction

namespace BACnetBVLCResultCode {

const char* Name(std::uint16_t code) {
    switch (code) {
#define BACNET_BVLC_RESULT(identifier, code, name, function) \
    case identifier:                                         \
        return name;
#include "stack/network/BACnetBVLCFunctions.def"
        default:
            return nullptr;
    }
}

bool NakOfFunction(std::uint8_t function, std::uint16_t* code) {
    switch (function) {
#define BACNET_BVLC_RESULT(identifier, value, name, nakOf) \
    case nakOf:                                            \
        if (identifier == kSuccess) {                      \
            return false;                                  \
        }                                                  \
        *code = identifier;                                \
        return true;
#include "stack/network/BACnetBVLCFunctions.def"
        default:
            return false;
    }
}

}  // namespace BACnetBVLCResultCode

std::uint16_t BACnetBVLLBase::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                     BACnetStackErrorContainer* /*errorContainer*/) {
    if (buffer == nullptr || length < kHeaderLength) {
        BACNET_LOG_ERROR("Not enough bytes to decode BACnetBVLLBase message");
        return 0;
    }
    type_ = buffer[0];
    function_ = buffer[1];
    if (type_ != kTypeBACnetIP) {
        BACNET_LOG_ERROR("BVLC Type is not BACnet/IP. type=[%u]", unsigned{type_});
        return 0;
    }
    const std::uint16_t declared = ReadNetworkU16(buffer + 2);
    if (declared < kHeaderLength || declared > length) {
        BACNET_LOG_ERROR(
            "BVLC Length is not consistent with the received datagram. declaredLength=[%u], "
            "bufferLength=[%u]",
            unsigned{declared}, unsigned{length});
        length_ = kHeaderLength;
        return 0;
    }
    length_ = declared;
    return kHeaderLength;
}

std::uint16_t BACnetBVLLBase::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                     BACnetStackErrorContainer* /*errorContainer*/) const {
    if (buffer == nullptr || capacity < kHeaderLength) {
        BACNET_LOG_ERROR("Not enough bytes to encode BACnetBVLLBase message");
        return 0;
    }
    buffer[0] = type_;
    buffer[1] = function_;
    WriteNetworkU16(buffer + 2, length_);
    return kHeaderLength;
}

void BACnetBVLLBase::Reset() {
    type_ = kTypeBACnetIP;
    length_ = kHeaderLength;
}

bool BACnetBVLLBase::GetAttributes(RenderableAttributes& attributes) const {
    attributes["type"] = UIntToString(type_);
    attributes["function"] = UIntToString(function_);
    attributes["length"] = UIntToString(length_);
    AddOwnAttributes(attributes);
    return true;
}

}  // namespace ZyrBACnetStack
