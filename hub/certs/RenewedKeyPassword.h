#pragma once

#include "hub/certs/KeyPasswordSource.h"

namespace ZyrSc {

// What a key the hub makes for itself is encrypted with: the password of the
// key it is to replace while that key is encrypted (configured or typed at
// the console), else the configured sc-key-password; none when there is
// neither. A renewed key so keeps at least the protection of the key it
// replaces. Both sources must outlive it.
class RenewedKeyPassword final : public KeyPasswordSource {
public:
    RenewedKeyPassword(const KeyPasswordSource& currentKey, const KeyPasswordSource& configured)
        : currentKey_(currentKey), configured_(configured) {}

    const char* Password() const override {
        const char* current = currentKey_.Password();
        return current != nullptr ? current : configured_.Password();
    }

private:
    const KeyPasswordSource& currentKey_;
    const KeyPasswordSource& configured_;
};

}  // namespace ZyrSc
