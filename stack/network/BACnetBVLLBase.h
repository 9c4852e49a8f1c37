#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/ICodable.h"
#include "stack/encoding/IRenderable.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// The BVLC functions of BACnet/IP (Annex J).
namespace BACnetBVLCFunction {
#define BACNET_BVLC_FUNCTION(identifier, number, name) inline constexpr std::uint8_t identifier = number;
#include "stack/network/BACnetBVLCFunctions.def"
// One past the last function with a message class (kSecureBVLL has none).
inline constexpr std::uint8_t kFirstUnsupported = kSecureBVLL;
// The function's name as a BVLL renders it; null above kSecureBVLL.
const char* Name(std::uint8_t function);
}  // namespace BACnetBVLCFunction

// The result codes of BVLC-Result.
namespace BACnetBVLCResultCode {
#define BACNET_BVLC_RESULT(identifier, code, name, function) inline constexpr std::uint16_t identifier = code;
#include "stack/network/BACnetBVLCFunctions.def"
// The name its Result element renders; null for a code not in the table.
const char* Name(std::uint16_t code);
// The NAK of a function; false for a function that has none.
bool NakOfFunction(std::uint8_t function, std::uint16_t* code);
}  // namespace BACnetBVLCResultCode

// Base of the message classes of the BVLC functions: the 4-octet header
// (type 0x81, function, BVLC length of the whole message, most significant
// octet first). Each class decodes and encodes its whole message, header
// included; the codec records nothing in the error container, a 0 result is
// the failure. Messages are deleted through IRenderable.
class BACnetBVLLBase : public ICodable, public IRenderable {
    BACNET_LOG_CLASS(BACnetBVLLBase)
public:
    static constexpr std::uint8_t kTypeBACnetIP = 0x81;
    static constexpr std::uint16_t kHeaderLength = 4;

    ~BACnetBVLLBase() override = default;

    // The header: at least 4 octets, type 0x81 and a BVLC length of 4 up to
    // the octets given. The result is 4.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    // The header back to type 0x81, function 0 and length 4; a class then
    // restores its own length and clears its members.
    virtual void Reset();
    // A heap copy of the message, header and members; null when memory runs out.
    virtual BACnetBVLLBase* Clone() const = 0;

    // "type", "function" and "length" in decimal, then the class's own.
    bool GetAttributes(RenderableAttributes& attributes) const override;

    std::uint8_t GetType() const { return type_; }
    std::uint8_t GetFunction() const { return function_; }
    void SetFunction(std::uint8_t function) { function_ = function; }
    std::uint16_t GetLength() const { return length_; }
    void SetLength(std::uint16_t length) { length_ = length; }

protected:
    explicit BACnetBVLLBase(std::uint16_t defaultLength = kHeaderLength) : length_(defaultLength) {}
    BACnetBVLLBase(const BACnetBVLLBase&) = default;
    BACnetBVLLBase& operator=(const BACnetBVLLBase&) = default;

    // The attributes a class adds to the header's.
    virtual void AddOwnAttributes(RenderableAttributes& /*attributes*/) const {}

private:
    std::uint8_t type_ = kTypeBACnetIP;
    std::uint8_t function_ = 0;
    std::uint16_t length_;
};

}  // namespace ZyrBACnetStack
