#pragma once

#include <cstdint>

namespace ZyrSc {

// The credential a BACnet client presents for device control (the
// dcc-password setting).
class RemoteCredential {
public:
    virtual ~RemoteCredential() = default;

    // True when a password is configured.
    virtual bool IsConfigured() const = 0;
    // True when no password is configured, or the given one (none counts as
    // empty) equals it.
    virtual bool Accepts(const char* password, std::uint32_t length) const = 0;
};

}  // namespace ZyrSc
