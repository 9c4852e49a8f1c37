#pragma once

#include "stack/encoding/ICodable.h"
#include "stack/encoding/IRenderable.h"

#include <cstdint>
#include <vector>

namespace ZyrBACnetStack {

class BACnetDBDevice;

// The PDU types of ANSI/ASHRAE 135 clause 20.1, the high nibble of an
// APDU's first octet.
namespace BACnetPDUType {

inline constexpr std::uint8_t kConfirmedRequest = 0;
inline constexpr std::uint8_t kUnconfirmedRequest = 1;
inline constexpr std::uint8_t kSimpleAck = 2;
inline constexpr std::uint8_t kComplexAck = 3;
inline constexpr std::uint8_t kSegmentAck = 4;
inline constexpr std::uint8_t kError = 5;
inline constexpr std::uint8_t kReject = 6;
inline constexpr std::uint8_t kAbort = 7;
inline constexpr std::uint8_t kCount = 8;

}  // namespace BACnetPDUType

// Base of the application-layer PDU classes. A packet owns one; PDUs are
// deleted through IRenderable.
class BACnetPDU : public ICodable, public IRenderable {
public:
    ~BACnetPDU() override = default;

    std::uint16_t Decode(const std::uint8_t* /*buffer*/, std::uint16_t /*length*/,
                         BACnetStackErrorContainer* /*errorContainer*/) override {
        return 0;
    }
    std::uint16_t Encode(std::uint8_t* /*buffer*/, std::uint16_t /*capacity*/,
                         BACnetStackErrorContainer* /*errorContainer*/) const override {
        return 0;
    }
    // A new heap copy owned by the caller, null when memory runs out.
    virtual BACnetPDU* Clone() const = 0;
    virtual std::uint8_t GetPDUType() const = 0;
    // Every class clears its fields and ends with this body, which clears
    // the valid flag.
    virtual void Reset() = 0;
    // Decode that refuses a service none of `devices` supports; only the
    // request classes tell services apart.
    virtual std::uint16_t DecodeUsingSupportedServices(const std::uint8_t* /*buffer*/, std::uint16_t /*length*/,
                                                       const std::vector<BACnetDBDevice*>& /*devices*/,
                                                       BACnetStackErrorContainer* /*errorContainer*/) {
        return 0;
    }

    bool IsValid() const { return valid_; }
    void SetValid(bool valid) { valid_ = valid; }

protected:
    BACnetPDU() = default;
    BACnetPDU(const BACnetPDU&) = default;
    BACnetPDU& operator=(const BACnetPDU&) = default;

private:
    bool valid_ = false;
};

inline void BACnetPDU::Reset() {
    valid_ = false;
}

}  // namespace ZyrBACnetStack
