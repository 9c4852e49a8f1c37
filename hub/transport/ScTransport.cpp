#include "hub/transport/ScTransport.h"

#include <libwebsockets.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace ZyrSc {
namespace {

int IgnoreEverything(lws*, lws_callback_reasons, void*, void*, std::size_t) { return 0; }

// A context that listens on nothing and is never destroyed: it keeps the TLS
// library's global state alive while listener and client contexts come and go.
void CreateTlsLifetimeContextOnce() {
    static bool created = false;
    static lws_context* lifetime = nullptr;  // kept for the whole process, never destroyed
    if (created) {
        return;
    }
    created = true;
    static const lws_protocols kProtocols[] = {
        {"bacnet-sc-tls-lifetime", IgnoreEverything, 0, 0, 0, nullptr, 0},
        {nullptr, nullptr, 0, 0, 0, nullptr, 0},
    };
    lws_context_creation_info info{};
    info.port = CONTEXT_PORT_NO_LISTEN;
    info.protocols = kProtocols;
    info.options = LWS_SERVER_OPTION_DO_SSL_GLOBAL_INIT;
    info.gid = -1;
    info.uid = -1;
    lifetime = lws_create_context(&info);
    if (lifetime == nullptr) {
        std::fputs("BACnet/SC: could not create the TLS lifetime context - a listener restart may crash\n", stderr);
    }
}

std::int64_t SteadyClockNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

ScTransport::ScTransport() : steadyNow_(SteadyClockNanoseconds) {}

ScTransport::~ScTransport() {
    CloseListener();
    for (auto& [uri, hub] : hubConnections_) {
        DestroyHubContext(*hub);
    }
    hubConnections_.clear();
}

void ScTransport::Configure(const ScCertificateFiles& files, const std::string& subprotocol) {
    CreateTlsLifetimeContextOnce();
    files_ = files;
    subprotocol_ = subprotocol;
    protocolName_ = subprotocol;
    configured_ = true;
}

bool ScTransport::PopReceivedFrame(ScReceivedFrame* out) {
    if (out == nullptr || receiveQueue_.empty()) {
        return false;
    }
    QueuedFrame& frame = receiveQueue_.front();
    out->connection.assign(frame.connection->text);
    if (frame.localUri) {
        out->localUri.assign(*frame.localUri);
    } else {
        out->localUri.clear();
    }
    // The caller's previous payload buffer goes back to the pool for the next message.
    out->payload.swap(frame.payload);
    buffers_.Give(std::move(frame.payload));
    --frame.connection->queuedFrames;
    receiveQueue_.pop_front();
    if (receiveQueue_.size() < kMaxRxQueuedTotal / 2) {
        rxQueueFullReported_ = false;
    }
    return true;
}

bool ScTransport::PopWebSocketStatus(ScWebSocketStatus* out) {
    if (out == nullptr || statusQueue_.empty()) {
        return false;
    }
    *out = std::move(statusQueue_.front());
    statusQueue_.pop_front();
    return true;
}

void ScTransport::SetRateLimits(std::uint32_t perAddress, std::uint32_t total) {
    rateLimiter_.SetLimits(perAddress, total);
}

bool ScTransport::AllowNewConnection(const std::string& address, const char*& limitName) {
    return rateLimiter_.Allow(address, SteadyNow(), limitName);
}

void ScTransport::GetCounters(ScTransportCounters& out) const {
    out = counters_;
    out.openConnections = peers_.size();
    out.connectedDevices = static_cast<std::uint64_t>(
        std::count_if(peers_.begin(), peers_.end(), [](const auto& entry) { return entry.second.audited; }));
}

std::vector<ScPeerInfo> ScTransport::GetPeers() const {
    std::vector<const ScPeerConnection*> ordered;
    ordered.reserve(peers_.size());
    for (const auto& entry : peers_) {
        ordered.push_back(&entry.second);
    }
    std::sort(ordered.begin(), ordered.end(),
              [](const ScPeerConnection* a, const ScPeerConnection* b) { return a->clientNumber < b->clientNumber; });
    std::vector<ScPeerInfo> result;
    result.reserve(ordered.size());
    for (const ScPeerConnection* peer : ordered) {
        result.push_back({peer->Name(), peer->address, peer->certificateSubject, peer->vmac, peer->uuid,
                          peer->audited, peer->connectedSince});
    }
    return result;
}

}  // namespace ZyrSc
