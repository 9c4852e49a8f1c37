/*
 * Gives the web pages the transport's state by asking the transport anew on each call, with
 * nothing stored here. Two calls can therefore show different moments. The transport is held by
 * reference and has to outlive the view.
 */
#pragma once

#include <string>
#include <vector>

#include "hub/transport/ScTransport.h"
#include "hub/web/ScStatusView.h"

namespace ZyrSc {

// The web pages' view of the hub's BACnet/SC transport.
class ScTransportStatusView final : public ScStatusView {
public:
    explicit ScTransportStatusView(const ScTransport& transport) : transport_(transport) {}

    bool IsListening() const override { return transport_.IsListening(); }
    std::string ListeningUri() const override { return transport_.ListeningUri(); }
    ScTransportCounters Counters() const override {
        ScTransportCounters counters;
        transport_.GetCounters(counters);
        return counters;
    }
    std::vector<ScPeerInfo> Peers() const override { return transport_.GetPeers(); }

private:
    const ScTransport& transport_;
};

}  // namespace ZyrSc
