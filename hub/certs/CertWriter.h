#pragma once

#include <string>

namespace ZyrSc {

// Who changes the certificate File objects over BACnet: a peer's
// certificate identity, the same on each of its connections, and how the
// log lines name the peer.
struct CertWriter {
    std::string key;          // the identity: stagings and commits are tied to it
    std::string description;  // for log lines: VMAC, address and certificate subject, escaped
};

}  // namespace ZyrSc
