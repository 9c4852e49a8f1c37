#pragma once

#include <string>
#include <string_view>

namespace ZyrSc {

// Whom a log line is about that a remote peer causes: its remote host and,
// once its TLS handshake is done, its certificate identity. Views, valid
// for the call they are handed to.
struct LogLinePeer {
    std::string_view address;      // the remote host, without a port
    std::string_view identity;     // the key of its certificate identity; empty before the handshake
    std::string_view certificate;  // how a summary names that certificate: its subject, as it stands
};

// A LogLinePeer that owns its texts, for a caller that makes them.
struct LogLinePeerCopy {
    std::string address;
    std::string identity;
    std::string certificate;

    LogLinePeer View() const { return {address, identity, certificate}; }
};

}  // namespace ZyrSc
