#pragma once

#include <string_view>

namespace ZyrSc {

// Takes note of noteworthy moments of BACnet/SC connections: a kind
// ("connected", "rate-limited", "tls-refused", ...), the peer's address, its
// certificate's subject and issuer when known, and free text.
class ScEventRecorder {
public:
    virtual ~ScEventRecorder() = default;

    virtual void Record(std::string_view kind, std::string_view address, std::string_view subject,
                        std::string_view issuer, std::string_view detail) = 0;
};

}  // namespace ZyrSc
