#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Records the BACnet/SC transport hands to its users: the port binding, the
// web pages, the metrics and the console snapshot.
namespace ZyrSc {

// One whole BVLC-SC message received from a connection.
struct ScReceivedFrame {
    std::string connection;  // the connection string of the sender
    std::string localUri;    // the listening URI for accepted connections; empty for hub connections
    std::vector<std::uint8_t> payload;
    // The connection's number for the stack: an accepted connection's client
    // number, never reused; 0 for a hub connection.
    std::uint64_t connectionNumber = 0;
};

// A WebSocket status change for the stack, one of BACnetStackConstants'
// WebSocket statuses: connected (a hub connection established), disconnected
// (closed normally), error (closed with another code, or failed).
struct ScWebSocketStatus {
    std::string connection;
    std::uint32_t status = 0;
    std::uint32_t closeCode = 0;
    std::uint64_t connectionNumber = 0;  // as a received frame's: 0 for a hub connection
};

// The certificate identity the other end of a connection presented in the
// TLS handshake: its subject and issuer as one-line RFC 2253 text, for log
// lines, and a SHA-256 digest over the DER subject followed by the DER
// issuer, for telling identities apart.
struct ScPeerIdentity {
    static constexpr std::size_t kDigestLength = 32;

    std::string subject;
    std::string issuer;
    std::array<std::uint8_t, kDigestLength> digest{};

    bool operator==(const ScPeerIdentity&) const = default;
};

// One accepted connection as the pages show it.
struct ScPeerInfo {
    std::string connection;
    std::string address;
    std::string certificateSubject;
    std::string vmac;
    std::string uuid;
    bool accepted = false;               // the hub has sent its Connect-Accept
    std::int64_t connectedSince = 0;     // 100-ns units since 1970-01-01 00:00 UTC
    std::uint64_t connectedSeconds = 0;  // how long it had been connected when copied, by the steady clock
    // Frames not sent to it because it had not taken what waited for it.
    std::uint64_t droppedBroadcasts = 0;
    std::uint64_t droppedUnicasts = 0;
};

// Whole seconds from `establishedAt` to `now`, both steady nanoseconds.
inline std::uint64_t ScConnectedSeconds(std::int64_t establishedAt, std::int64_t now) {
    constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
    return now > establishedAt ? static_cast<std::uint64_t>((now - establishedAt) / kNanosecondsPerSecond) : 0;
}

struct ScTransportCounters {
    std::uint64_t totalConnects = 0;
    std::uint64_t totalDisconnects = 0;
    std::uint64_t rateLimitRejections = 0;
    std::uint64_t rxMessages = 0;
    std::uint64_t rxBytes = 0;
    std::uint64_t txMessages = 0;
    std::uint64_t txBytes = 0;
    std::uint64_t txQueueOverflows = 0;  // connections closed because they did not read what waited for them
    std::uint64_t refusedConnectRequests = 0;
    std::uint64_t connectedDevices = 0;  // accepted connections whose Connect-Request the hub accepted
    std::uint64_t openConnections = 0;   // accepted connections
    std::uint64_t rxPauses = 0;          // times a connection stopped being read until the stack took its messages
    std::uint64_t txHolds = 0;           // times a connection was held back for feeding a full transmit queue
    // Frames not sent to a connection because it had not taken what waited for it.
    std::uint64_t txBroadcastsDropped = 0;
    std::uint64_t txUnicastsDropped = 0;

    // Adds the counts since start of `other` (everything but the two
    // figures of what is open now).
    void AddTotals(const ScTransportCounters& other) {
        totalConnects += other.totalConnects;
        totalDisconnects += other.totalDisconnects;
        rateLimitRejections += other.rateLimitRejections;
        rxMessages += other.rxMessages;
        rxBytes += other.rxBytes;
        txMessages += other.txMessages;
        txBytes += other.txBytes;
        txQueueOverflows += other.txQueueOverflows;
        refusedConnectRequests += other.refusedConnectRequests;
        rxPauses += other.rxPauses;
        txHolds += other.txHolds;
        txBroadcastsDropped += other.txBroadcastsDropped;
        txUnicastsDropped += other.txUnicastsDropped;
    }
};

// How the hub function's listener stands: what the log says at start-up and
// at the end, and what the hub's health shows.
struct ScListenerStatus {
    bool wanted = false;     // the stack asked for it
    bool listening = false;  // it listens on `uri`
    std::string uri;         // the URI wanted (or listened on)
    // Why the last start failed; empty while listening and before a start.
    std::string failure;
    bool certificateFailure = false;  // the failure lies with the certificate files or the key
    bool keyLocked = false;           // the private key was not unlocked: no retry helps before a restart
    std::int64_t failingSinceNs = 0;  // steady time of the first start that failed so
};

// What brings back a listener whose private key was not unlocked
// (ScListenerStatus::keyLocked), in the words the log and the health
// checklist both use.
inline constexpr const char* kLockedKeyRemedy =
    "Restart the hub and give the key's password at its prompt, or set sc-key-password in the config file and "
    "restart it.";

// The certificate files of the transport, all PEM.
struct ScCertificateFiles {
    std::string ca;           // issuer certificate: the trust anchor of both directions
    std::string certificate;  // the hub's operational certificate
    std::string key;          // its private key (may be password-protected)
    std::string crl;          // the issuer's revocation list; may name a missing file
};

}  // namespace ZyrSc
