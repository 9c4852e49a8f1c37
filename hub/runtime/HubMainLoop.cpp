/*
 * Drives the stack, the transport, the port binding and the web interface in turn from a single
 * thread, so a slow step delays the others. Each pass reads the clock once for its timed duties,
 * and these run before the steps that act on what they find. Requests from elsewhere arrive
 * through optional callbacks, which are polled once a pass and tested for being set first. Run()
 * does not disconnect the peers; Leave() does that and is called separately once the loop has
 * ended.
 */
#include "hub/runtime/HubMainLoop.h"

#include <chrono>
#include <thread>

#include "common/ConsoleKeys.h"
#include "common/VersionBanner.h"
#include "hub/host/HubBacnetValues.h"
#include "hub/host/HubObjects.h"
#include "hub/runtime/TextFunctions.h"
#include "hub/transport/ScTransportTypes.h"

namespace ZyrSc {

// The CRL signature is taken now, so a change made before the first check, 5 s later, still shows
// as a difference.
HubMainLoop::HubMainLoop(const HubLoopParts& parts, std::int64_t startNs)
    : parts_(parts),
      startNs_(startNs),
      lastCrlCheckNs_(parts.clock.SteadyNanoseconds()),
      crlSignature_(CrlFileSignature(parts.settings.crlPath)) {}

void HubMainLoop::Run() {
    while (RunPass()) {
    }
}

bool HubMainLoop::RunPass() {
    if (parts_.stopRequested && parts_.stopRequested()) {
        return false;
    }
    // Set before CheckListening() below, which gives no warning while the UUID is waited for.
    uuidWaiting_ = parts_.keepDeviceUuid && parts_.keepDeviceUuid();
    const bool worked = TickStack();
    parts_.transport.ServiceListener();
    parts_.binding.Tick();

    const std::int64_t now = parts_.clock.SteadyNanoseconds();
    CheckListening(now);
    if (!startedTold_) {
        const ScListenerStatus listener = parts_.transport.ListenerStatus();
        // CheckListening() has already run in this pass, so a listener that neither runs nor has
        // failed holds the start-up open for about 3 s at most.
        if (listeningChecked_ || listener.listening || !listener.failure.empty()) {
            TellStarted();
        }
    }
    WatchCrl(now);
    if (parts_.logReopenRequested && parts_.logReopenRequested() && parts_.reopenLog) {
        parts_.reopenLog();
    }
    // Taken into a variable first: inside the || below, a request of our own would skip this call,
    // and the other one would stay pending and cause a second reload in the next pass.
    const bool changedElsewhere = parts_.takeReloadRequest && parts_.takeReloadRequest();
    // Stands after WatchCrl(), so a CRL change found in this pass is loaded in this pass. Requests
    // that come together share one reload.
    if (parts_.settings.reloadRequested || changedElsewhere) {
        parts_.settings.reloadRequested = false;
        parts_.transport.ReloadCertificates();
    }

    parts_.web.Service();
    parts_.web.PollResults();
    if (parts_.readKeys && !HandleKey()) {
        return false;
    }
    // Frames may have come in while the later steps ran; waiting with them queued would hold them
    // up for as long as 10 ms.
    if (!worked && !parts_.transport.HasReceivedFrames()) {
        parts_.transport.WaitForActivity(kIdleWaitNs);
    }
    return true;
}

void HubMainLoop::Leave() {
    StackApi& stack = parts_.stack;
    if (stack.DisconnectBACnetSC() == 0) {
        return;
    }
    // One deadline for all peers, so many silent ones take no longer than a single one: about 1 s
    // in all.
    const std::int64_t until = parts_.clock.SteadyNanoseconds() + kLeaveWaitNs;
    while (parts_.clock.SteadyNanoseconds() < until) {
        TickStack();
        parts_.transport.ServiceListener();
        parts_.binding.Tick();
        if (stack.GetBACnetSCPendingDisconnects() == 0) {
            break;
        }
        if (!parts_.transport.HasReceivedFrames()) {
            parts_.transport.WaitForActivity(kIdleWaitNs);
        }
    }
    // What the last answers asked for (closes, Disconnect-ACKs) goes out.
    parts_.transport.ServiceListener();
}

bool HubMainLoop::TickStack() {
    bool worked = parts_.stack.Tick();
    // Counts from 1 because the Tick() above stands for the first message; at most 1023 more
    // follow, and the loop ends early once the queue is empty.
    for (int messages = 1; messages < kMaxMessagesPerPass && parts_.transport.HasReceivedFrames(); ++messages) {
        // The call stands on the left of the ||, as it would be skipped after the first true if
        // `worked` came first.
        worked = parts_.stack.ProcessReceived() || worked;
    }
    return worked;
}

void HubMainLoop::TellStarted() {
    // Set even when there is no callback, so that the listener's status is not asked for again in
    // each pass.
    startedTold_ = true;
    if (parts_.started) {
        parts_.started();
    }
}

void HubMainLoop::CheckListening(std::int64_t now) {
    if (listeningChecked_ || now - startNs_ < kListeningCheckNs) {
        return;
    }
    // The check is spent whatever it finds: a listener that stops later is not reported from here.
    listeningChecked_ = true;
    const ScListenerStatus listener = parts_.transport.ListenerStatus();
    if (listener.listening || uuidWaiting_) {
        return;
    }
    // Tested first because this case ends only with a restart, while the messages below speak of a
    // start still to come.
    if (listener.keyLocked) {
        parts_.log.Line(kLogWarning,
                        "BACnet/SC is NOT listening: the private key was not unlocked (see the lines above) - this "
                        "device is UNREACHABLE over BACnet until the hub is restarted. %s",
                        kLockedKeyRemedy);
    } else if (listener.failure.empty() || listener.certificateFailure) {
        parts_.log.Line(kLogWarning,
                        "BACnet/SC is NOT listening (see the certificate messages above) - this device is "
                        "UNREACHABLE over BACnet until it starts. Fix the certificates in \"%s\" (it retries every "
                        "5 s).",
                        parts_.settings.certDir.c_str());
    } else {
        parts_.log.Line(kLogWarning,
                        "BACnet/SC is NOT listening (see the BACnet/SC line above) - this device is "
                        "UNREACHABLE over BACnet until it starts.");
    }
}

void HubMainLoop::WatchCrl(std::int64_t now) {
    if (now - lastCrlCheckNs_ < kCrlCheckNs) {
        return;
    }
    // Moved on even when nothing changed, so the file is looked at once per interval and not in
    // every pass after the first 5 s.
    lastCrlCheckNs_ = now;
    std::string signature = CrlFileSignature(parts_.settings.crlPath);
    if (signature == crlSignature_) {
        return;
    }
    crlSignature_ = std::move(signature);
    // Reads the stored signature, since the local one has been moved from; an empty one counts as
    // a removed file.
    parts_.log.Line(kLogInfo,
                    "SC revocation: \"%s\" %s - reloading BACnet/SC TLS; devices reconnect, revoked ones are refused",
                    parts_.settings.crlPath.c_str(), crlSignature_.empty() ? "removed" : "changed");
    parts_.settings.reloadRequested = true;
}

void HubMainLoop::ReportAnalogInput() {
    // A refusal is the stack's to log.
    parts_.stack.UpdateValue(parts_.settings.deviceInstance,
                             static_cast<std::uint16_t>(HubBacnet::BACnetObjectType::kAnalogInput), kHubAnalogInput,
                             HubBacnet::BACnetPropertyIdentifier::kPresentValue);
}

bool HubMainLoop::HandleKey() {
    HubSettings& settings = parts_.settings;
    const ZyrCommon::ConsoleKey key = ZyrCommon::ReadConsoleKey(parts_.console);
    switch (key) {
        case ZyrCommon::kConsoleKeyHelp:
            ZyrCommon::PrintConsoleHelp(settings.productName.c_str(), settings.productVersion.c_str());
            break;
        case ZyrCommon::kConsoleKeyQuit:
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return false;
        case ZyrCommon::kConsoleKeyUp:
        case ZyrCommon::kConsoleKeyDown:
            // Steps by 1.1 with no limit at either end: from 21.0, up gives 22.1 and down gives
            // 19.9.
            settings.analogInputValue += key == ZyrCommon::kConsoleKeyUp ? kAnalogInputStep : -kAnalogInputStep;
            parts_.log.Print(LogStream::Output, "Analog Input 1 (Bronze) = %.1f C\n",
                             static_cast<double>(settings.analogInputValue));
            // The call hands over no value, only which property changed, so the new value must
            // already be in the settings.
            ReportAnalogInput();
            break;
        case ZyrCommon::kConsoleKeyMetrics:
            if (parts_.printHealth) {
                parts_.printHealth();
            }
            break;
        default:
            break;
    }
    return true;
}

}  // namespace ZyrSc
