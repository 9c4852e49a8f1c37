#pragma once

#include <cstdint>

#include "hub/certs/RemoteCredential.h"
#include "hub/host/PasswordBackoff.h"
#include "hub/host/RequestSource.h"

namespace ZyrSc {

// The device-control password as the requests of remote management present
// it: the configured credential behind the back-off of wrong passwords, per
// certificate identity of the connection a request arrived on. While that
// identity is held back, every password is refused at once, uncompared.
// The three must outlive it.
class ManagementPassword final : public RemoteCredential {
public:
    ManagementPassword(const RemoteCredential& configured, PasswordBackoff& backoff, const RequestSource& requests)
        : configured_(configured), backoff_(backoff), requests_(requests) {}

    bool IsConfigured() const override { return configured_.IsConfigured(); }
    bool Accepts(const char* password, std::uint32_t length) const override;

private:
    const RemoteCredential& configured_;
    PasswordBackoff& backoff_;
    const RequestSource& requests_;
};

}  // namespace ZyrSc
