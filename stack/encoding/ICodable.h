#pragma once

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetStackErrorContainer;

// Something that reads itself from and writes itself to BACnet octets.
// Results are octet counts, 0 for failure; the reason of a failure goes into
// the error container. Objects are never deleted through this interface.
class ICodable {
public:
    // Reads the value from the start of `buffer`; returns the octets consumed.
    virtual std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                                 BACnetStackErrorContainer* errorContainer) = 0;
    // Writes the value at the start of `buffer`; returns the octets written.
    virtual std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                 BACnetStackErrorContainer* errorContainer) const = 0;

protected:
    ICodable() = default;
    ICodable(const ICodable&) = default;
    ICodable& operator=(const ICodable&) = default;
    ~ICodable() = default;
};

}  // namespace ZyrBACnetStack
