#pragma once

#include <cstdint>
#include <string>

#include "hub/certs/DccPassword.h"
#include "hub/certs/RemoteCredential.h"

namespace ZyrSc {

// The dcc-password setting as the credential of remote device management
// (DeviceCommunicationControl, ReinitializeDevice and the certificate
// changes they guard). It fails closed: while no password is configured,
// every password is refused, none included. Presented passwords are compared
// in constant time.
class DeviceControlPassword final : public RemoteCredential {
public:
    explicit DeviceControlPassword(std::string configured) : password_(std::move(configured)) {}

    bool IsConfigured() const override { return password_.IsConfigured(); }
    bool Accepts(const char* password, std::uint32_t length) const override {
        return password_.IsConfigured() && password_.Accepts(password, length);
    }

private:
    DccPassword password_;
};

}  // namespace ZyrSc
