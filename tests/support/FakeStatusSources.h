#pragma once

#include <memory>
#include <string>
#include <vector>

#include "hub/certs/HubCertPaths.h"
#include "hub/log/KeyLog.h"
#include "hub/runtime/HubSettings.h"
#include "hub/web/HubStatusSources.h"
#include "hub/web/ScStatusView.h"
#include "hub/web/UpdateChecker.h"
#include "platform/HttpClient.h"

namespace ZyrTest {

// The hub's state as the pages see it, set by the test: each read is a
// fresh copy of these fields, or the copy `published` while there is one
// (as the running hub's reads share the copy it published).
class FakeStatusView final : public ZyrSc::ScStatusView {
public:
    bool listening = true;
    std::string uri = "wss://0.0.0.0:4443/";
    ZyrSc::ScTransportCounters counters;
    std::vector<ZyrSc::ScPeerInfo> peers;
    std::uint32_t hubConnectionStatus = 0;
    std::string connectorFailure;
    bool staged = false;
    std::shared_ptr<const ZyrSc::HubStateCopy> published;

    std::shared_ptr<const ZyrSc::HubStateCopy> Current() const override {
        if (published) {
            return published;
        }
        ZyrSc::HubStateCopy copy;
        copy.listening = listening;
        copy.listeningUri = uri;
        copy.counters = counters;
        copy.peers = peers;
        copy.hubConnectionStatus = hubConnectionStatus;
        copy.connectorFailure = connectorFailure;
        copy.stagedCertChanges = staged;
        copy.taken = true;
        return std::make_shared<const ZyrSc::HubStateCopy>(std::move(copy));
    }
};

class FakeKeyLog final : public ZyrSc::KeyLog {
public:
    std::string path;  // empty: off

    bool Enabled() const override { return !path.empty(); }
    std::string Path() const override { return path; }
    void Attach(SSL_CTX*) override {}
};

// An HTTP client that answers every request with `answer` and reaches nothing.
class CannedHttpClient final : public ZyrPlatform::HttpClient {
public:
    ZyrPlatform::HttpClientResult answer;

    ZyrPlatform::HttpClientResult Request(const ZyrPlatform::HttpClientRequest&) override { return answer; }
};

// Everything the status documents and pages read, as fakes a test sets.
struct FakeStatusSources {
    ZyrSc::HubSettings settings;
    ZyrSc::CertLayout::HubCertPaths paths;
    FakeStatusView transport;
    FakeKeyLog keyLog;
    CannedHttpClient client;
    ZyrSc::UpdateChecker updates{client};
    bool valid = true;
    std::string invalidReason = "the certificate is not for the hub's key";
    std::uint64_t uptime = 0;
    std::string hubUri = "wss://192.0.2.7:4443/";
    ZyrSc::HubStatusSources sources{settings,
                                    paths,
                                    transport,
                                    keyLog,
                                    updates,
                                    [this](std::string& message) {
                                        message = invalidReason;
                                        return valid;
                                    },
                                    [this] { return uptime; },
                                    [this] { return hubUri; }};

    // Runs one update check whose answer is the version document `body`.
    void CheckForUpdates(const std::string& body);
};

}  // namespace ZyrTest
