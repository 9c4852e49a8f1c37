#include "hub/transport/ScTransport.h"

#include <libwebsockets.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace ZyrSc {
namespace {

int IgnoreEverything(lws*, lws_callback_reasons, void*, void*, std::size_t) { return 0; }

// A context that listens on nothing and is never destroyed: it keeps the TLS
// library's global state alive while listener and client contexts come and go.
void CreateTlsLifetimeContextOnce(LogSink& log) {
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
        log.Line(kLogError, "BACnet/SC: could not create the TLS lifetime context - a listener restart may crash");
    }
}

}  // namespace

ScTransport::ScTransport(const ScTransportServices& services)
    : services_(services),
      certificates_(services.log, services.keyPassword, services.clock),
      repeatedLines_(services.clock, services.log),
      frames_(services.log, repeatedLines_, services.clock),
      connector_(services, certificates_, frames_),
      listener_(services, certificates_, frames_, repeatedLines_) {}

void ScTransport::Configure(const ScCertificateFiles& files, const std::string& subprotocol) {
    CreateTlsLifetimeContextOnce(services_.log);
    certificates_.SetFiles(files);
    listener_.Configure(subprotocol);
    connector_.Configure(subprotocol);
    configured_ = true;
}

void ScTransport::ServiceListener() {
    frames_.WriteDue();
    listener_.Service();
    connector_.Service();
    listener_.CloseSilentPeers();
    repeatedLines_.Flush();
}

void ScTransport::WaitForActivity(std::int64_t maxWaitNs) {
    frames_.WriteDue();
    if (maxWaitNs <= 0) {
        return;
    }
    const std::int64_t wait = connector_.HasContexts() ? std::min(maxWaitNs, kSharedWaitNs) : maxWaitNs;
    if (!listener_.Wait(wait)) {
        std::this_thread::sleep_for(std::chrono::nanoseconds(wait));
    }
}

bool ScTransport::SendFrame(const std::string& connection, const std::uint8_t* octets, std::uint16_t length) {
    if (const auto peer = listener_.ConnectionNumber(connection)) {
        return listener_.SendFrame(*peer, octets, length);
    }
    if (const auto hub = connector_.ConnectionNumber(connection)) {
        return connector_.SendFrame(*hub, octets, length);
    }
    return false;
}

void ScTransport::Disconnect(const std::string& connection) {
    if (const auto peer = listener_.ConnectionNumber(connection)) {
        listener_.Disconnect(*peer);
    } else if (const auto hub = connector_.ConnectionNumber(connection)) {
        connector_.Disconnect(*hub);
    }
}

std::optional<ScPeerIdentity> ScTransport::PeerIdentity(const std::string& connection) const {
    if (auto identity = listener_.PeerIdentity(connection)) {
        return identity;
    }
    return connector_.PeerIdentity(connection);
}

void ScTransport::ReserveConnections(std::uint32_t connections, ZyrPlatform::OpenFileLimit& limit) {
    const std::uint64_t wanted = connections + kSpareOpenFiles;
    const std::uint64_t granted = limit.RaiseTo(wanted);
    if (granted >= wanted) {
        services_.log.Line(kLogInfo, "BACnet/SC: room for %u connections (open-file limit %llu)", connections,
                           static_cast<unsigned long long>(granted));
        return;
    }
    const std::uint64_t room = granted > kSpareOpenFiles ? granted - kSpareOpenFiles : 0;
    services_.log.Line(kLogWarning,
                       "BACnet/SC: the open-file limit is %llu here - room for about %llu of the %u connections "
                       "configured; raise the hard limit (ulimit -Hn, or LimitNOFILE= of the service)",
                       static_cast<unsigned long long>(granted), static_cast<unsigned long long>(room), connections);
}

void ScTransport::ReloadCertificates() {
    listener_.ReloadCertificates();
    connector_.ReloadCertificates();
}

void ScTransport::GetCounters(ScTransportCounters& out) const {
    out = ScTransportCounters{};
    frames_.ReadCounters(out);
    listener_.ReadCounters(out);
}

}  // namespace ZyrSc
