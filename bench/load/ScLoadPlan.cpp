#include "bench/load/ScLoadPlan.h"

namespace ZyrBench {
namespace {

ScVmac VmacOf(std::uint8_t runTag, std::size_t index) {
    return {0x02, runTag, static_cast<std::uint8_t>(index >> 24), static_cast<std::uint8_t>(index >> 16),
            static_cast<std::uint8_t>(index >> 8), static_cast<std::uint8_t>(index)};
}

}  // namespace

std::unique_ptr<ScLoadPlan> ScLoadPlan::Make(const ScLoadOptions& options, std::uint8_t runTag) {
    auto plan = std::make_unique<ScLoadPlan>();
    plan->options = options;
    std::size_t active = 0;
    switch (options.mode) {
    case ScLoadMode::Unicast:
        active = 2 * options.pairs;
        break;
    case ScLoadMode::Broadcast:
        active = 1 + options.receivers;
        break;
    case ScLoadMode::Hold:
        active = options.hold;
        break;
    }
    const std::size_t total = active + (options.mode == ScLoadMode::Hold ? 0 : options.idle);
    for (std::size_t i = 0; i < total; ++i) {
        auto peer = std::make_unique<ScPlannedPeer>();
        peer->vmac = VmacOf(runTag, i);
        peer->uuid = {0x4C, 0x6F, 0x61, 0x64, 0x00, 0x00, 0x40, runTag, 0x80, 0x00};
        for (std::size_t k = 0; k < 6; ++k) {
            peer->uuid[10 + k] = peer->vmac[k];
        }
        // A pair shares a thread, so that a reply to a delivery costs no wake-up.
        peer->thread = (options.mode == ScLoadMode::Unicast ? i / 2 : i) % options.threads;
        plan->peers.push_back(std::move(peer));
    }
    auto addStream = [&](std::size_t sender, std::vector<std::size_t> receivers, const ScVmac& destination) {
        auto stream = std::make_unique<ScLoadStream>();
        stream->sender = sender;
        stream->receivers = std::move(receivers);
        stream->destination = destination;
        const long number = static_cast<long>(plan->streams.size());
        plan->peers[sender]->sendStream = number;
        for (const std::size_t receiver : stream->receivers) {
            plan->peers[receiver]->receiveStream = number;
        }
        plan->streams.push_back(std::move(stream));
    };
    if (options.mode == ScLoadMode::Unicast) {
        for (std::size_t pair = 0; pair < options.pairs; ++pair) {
            const std::size_t a = 2 * pair;
            const std::size_t b = a + 1;
            addStream(a, {b}, plan->peers[b]->vmac);
            addStream(b, {a}, plan->peers[a]->vmac);
        }
    } else if (options.mode == ScLoadMode::Broadcast) {
        // The hub hands a broadcast to every other peer: the idle ones receive it too.
        std::vector<std::size_t> receivers;
        for (std::size_t i = 1; i < total; ++i) {
            receivers.push_back(i);
        }
        addStream(0, std::move(receivers), kScBroadcastVmac);
    }
    return plan;
}

}  // namespace ZyrBench
