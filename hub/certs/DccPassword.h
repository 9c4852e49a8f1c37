#pragma once

#include <string>

#include "hub/certs/RemoteCredential.h"

namespace ZyrSc {

// The dcc-password setting as the credential of device control; an empty
// setting means none is configured.
class DccPassword final : public RemoteCredential {
public:
    explicit DccPassword(std::string configured) : configured_(std::move(configured)) {}
    ~DccPassword() override;
    DccPassword(const DccPassword&) = delete;
    DccPassword& operator=(const DccPassword&) = delete;

    bool IsConfigured() const override { return !configured_.empty(); }
    bool Accepts(const char* password, std::uint32_t length) const override;

private:
    std::string configured_;
};

}  // namespace ZyrSc
