#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "hub/host/ScPortBinding.h"
#include "hub/host/StackApi.h"
#include "hub/log/LogSink.h"
#include "hub/runtime/HubSettings.h"
#include "hub/runtime/WebInterface.h"
#include "hub/transport/ScHostTransport.h"
#include "platform/Clock.h"
#include "platform/Console.h"

namespace ZyrSc {

// What the main loop drives and reads. Each must outlive the loop.
struct HubLoopParts {
    StackApi& stack;
    ScHostTransport& transport;
    ScPortBinding& binding;
    WebInterface& web;
    ZyrPlatform::Console& console;
    const ZyrPlatform::Clock& clock;
    LogSink& log;
    HubSettings& settings;
    std::function<bool()> stopRequested;
    bool readKeys = true;               // false when running as a service
    std::function<void()> printHealth;  // the m key
    // Called once, when the start-up has come to an end: the listener runs,
    // or its first start failed and it retries, or the listening check came.
    std::function<void()> started;
    // True once after each request to open the log file again; then reopenLog.
    std::function<bool()> logReopenRequested;
    std::function<void()> reopenLog;
    // True once after each certificate change made on another thread; the
    // transport then loads its certificates again.
    std::function<bool()> takeReloadRequest = {};
    // Each pass: goes on keeping the device UUID; true while BACnet/SC waits
    // for it (its keeper has said why).
    std::function<bool()> keepDeviceUuid = {};
};

// The hub's one loop on the main thread, until a stop is requested or the q
// key is pressed. A pass ticks the stack once (a received message and the
// stack's periodic duties), hands it the further received frames that are
// queued (up to kMaxMessagesPerPass in all, so that the rest of the pass
// still comes round), services the transport, hands its WebSocket status
// changes to the stack, tells once that the start-up has ended, runs the
// timed duties (the listening check 3 s after the start, the issuer CRL
// watch every 5 s, a requested certificate reload, a requested reopening of
// the log file), services the web interface and reads a console key. A pass that
// found nothing to do waits for socket activity, at most kIdleWaitNs; a pass
// that did work goes round again at once. kMaxMessagesPerPass is the bound of
// the transport's receive queue: a pass hands the stack everything that
// waits, so that what it sends one peer leaves in one write.
class HubMainLoop {
public:
    static constexpr int kMaxMessagesPerPass = 1024;
    static constexpr std::int64_t kListeningCheckNs = 3'000'000'000;
    static constexpr std::int64_t kCrlCheckNs = 5'000'000'000;
    static constexpr std::int64_t kIdleWaitNs = 10'000'000;
    static constexpr std::int64_t kLeaveWaitNs = 1'000'000'000;
    static constexpr float kAnalogInputStep = 1.1f;

    // `startNs` is the steady time of the start; the CRL watch starts from
    // the file as it is now.
    HubMainLoop(const HubLoopParts& parts, std::int64_t startNs);

    // One pass; false when the loop is to end.
    bool RunPass();
    void Run();
    // After the loop: the stack asks every BACnet/SC peer and remote hub to
    // disconnect, so that none takes the hub's end for a failure, and is
    // ticked with the transport until all answered or closed, at most
    // kLeaveWaitNs for all of them together.
    void Leave();

private:
    // True when a tick did work.
    bool TickStack();
    void CheckListening(std::int64_t now);
    void TellStarted();
    void WatchCrl(std::int64_t now);
    // False when the key ends the loop.
    bool HandleKey();
    // Tells the stack that Analog Input 1's Present_Value changed, so that
    // its subscribers are notified.
    void ReportAnalogInput();

    HubLoopParts parts_;
    std::int64_t startNs_;
    bool listeningChecked_ = false;
    bool startedTold_ = false;
    bool uuidWaiting_ = false;  // BACnet/SC waits for the device UUID to be kept
    std::int64_t lastCrlCheckNs_;
    std::string crlSignature_;
};

}  // namespace ZyrSc
