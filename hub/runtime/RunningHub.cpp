/*
 * Joins the transport, the certificate handling and the stack callbacks into one object, so that a
 * change made in one reaches the others. PrepareCertificates settles the files on disk and
 * configures the transport with them, CreateDevice registers the callbacks and builds the device,
 * and Run hands both to the main loop. Certificate changes arrive by BACnet or from the web
 * threads; both use the same certificate services, whose reload request sets one atomic flag that
 * the main loop takes. The settings are shared by reference, and PrepareCertificates writes some
 * of them, so readers of those values have to come after it.
 */
#include "hub/runtime/RunningHub.h"

#include "hub/certs/CertStagingConfig.h"
#include "hub/certs/PrivateKeyUnlock.h"
#include "hub/certs/PublicDemoCa.h"
#include "hub/host/HelperCallbacks.h"
#include "hub/host/HubDevice.h"
#include "hub/host/HubDeviceUuid.h"
#include "hub/host/HubObjects.h"
#include "hub/runtime/HealthSnapshot.h"
#include "hub/runtime/HubMainLoop.h"
#include "hub/runtime/LwsLogEmitter.h"
#include "hub/runtime/OpenFileReserve.h"
#include "platform/HeapMemory.h"
#include "platform/OpenFileLimit.h"

namespace ZyrSc {
namespace {

constexpr const char* kSubprotocol = "hub.bsc.bacnet.org";

}  // namespace

// The members are initialised in the order the class declares them, whatever the order of this
// list, and several keep references to earlier ones, so moving a declaration can hand out a member
// that does not exist yet. The lambdas store only `this`. Some reach members declared later, such
// as reloadRequested_ and requests_ from within certServices_, so none of them may be called
// before the construction has ended. The settings stay the caller's object, while the paths and
// the services record are copied.
RunningHub::RunningHub(HubSettings& settings, const CertLayout::HubCertPaths& paths, const HubProcessServices& services,
                       const std::string& keyPassword)
    : settings_(settings),
      services_(services),
      paths_(paths),
      newKeyPassword_(keyPassword),
      renewedKeyPassword_(keyPassword_, newKeyPassword_),
      acceptFailures_(services.log, services.clock),
      transport_(ScTransportServices{services.log, services.keyLog, services.events, keyPassword_, services.clock,
                                     ZyrPlatform::ProcessHeap(), ZyrPlatform::ProcessFileOwnership()}),
      writer_(services.files),
      certServices_{services.log,
                    writer_,
                    keyPassword_,
                    renewedKeyPassword_,
                    [](const std::string& password) { HoldKeyPassword(password); },
                    [this] { reloadRequested_.store(true); },
                    CertTool::PublicDemoCaFingerprints(),
                    [this] { return AdmitRefusalLine(); }},
      staging_(services.clock),
      activation_(staging_, certServices_),
      deviceControl_(settings.dccPassword),
      requests_(services.stack, transport_),
      stackLines_(services.stack, services.log, transport_.RepeatedLines(), requests_),
      backoff_(services.clock),
      managementPassword_(deviceControl_, backoff_, requests_),
      trust_(services.clock),
      certCallbacks_(settings.deviceInstance, staging_, certServices_, managementPassword_),
      installedCheck_(paths_, certServices_, services.clock, certCallbacks_.ChangeLock()),
      binding_(kHubScNetworkPort, transport_, services.stack, services.log, transport_.RepeatedLines()),
      uuidKeeper_(settings.certDir, services.files, CryptoRandomOctets, services.clock, services.log),
      callbacks_(HubStackCallbackServices{settings, transport_, certCallbacks_, managementPassword_, requests_, trust_,
                                          [this] { return activation_.HasUnsafeIssuerCertificate(); }, services.log,
                                          [this] { return AdmitRefusalLine(); }, [this] { return uuidKeeper_.Kept(); }},
                 services.stack) {
    // Registered in the body, when acceptFailures_ and all other members exist. The registered
    // pointer is to a member, so this object must stay where it is.
    SetLwsAcceptFailureLines(&acceptFailures_);
}

RunningHub::~RunningHub() {
    // The body of a destructor runs before the members are destroyed, so the pointer is withdrawn
    // while acceptFailures_ is still alive.
    SetLwsAcceptFailureLines(nullptr);
}

// The repeat count is kept per source, so that one noisy peer does not use up the lines of
// another. When the request has a frame peer, its copy is the key; without one, the log source of
// the request takes its place. The copy is held in `peer` because View() is used during the call
// to Admit.
bool RunningHub::AdmitRefusalLine() {
    LogRepeatLimiter& lines = transport_.RepeatedLines();
    const std::optional<LogLinePeerCopy> peer = requests_.FramePeer();
    return peer ? lines.Admit(LogLineKind::kManagementRefused, {}, peer->View())
                : lines.Admit(LogLineKind::kManagementRefused, requests_.LogSource());
}

// Each step reports through the same `message`, which is cleared in between so that an earlier
// text is not logged again. A text can come with success too: it is then logged at a lower level
// than a failure. No step returns early, so a failed unlock still leaves the staging and the
// transport configured.
void RunningHub::PrepareCertificates() {
    LogSink& log = services_.log;
    std::string message;
    const bool unlocked = UnlockPrivateKey(paths_.privateKey, newKeyPassword_.Text(), !services_.runningAsService,
                                           &message, services_.console, log);
    if (!unlocked || !message.empty()) {
        log.Line(unlocked ? kLogInfo : kLogError, "certificates: %s", message.c_str());
    }

    // The staging needs its paths before the activation, which works on it, can finish an
    // interrupted commit. That commit comes before the issuer check and the adoption of a key, so
    // both see the set of files it leaves behind.
    staging_.Configure(MakeCertStagingConfig(paths_));
    message.clear();
    const bool committed = activation_.FinishInterruptedCommit(message);
    if (!committed || !message.empty()) {
        log.Line(committed ? kLogWarning : kLogError, "certificates: %s", message.c_str());
    }
    // This only writes the line. The same question is asked again through the lambda given to
    // callbacks_, so a later answer can differ from the one at the start.
    if (activation_.HasUnsafeIssuerCertificate()) {
        log.Line(kLogError,
                 "certificates: BACnet/SC will NOT start - an issuer certificate in \"%s\" is not safe to trust: %s. "
                 "The hub is unreachable over BACnet until a safe issuer is installed.",
                 settings_.certDir.c_str(), CertTool::kPublicDemoCaSentence);
    }
    message.clear();
    const bool adopted = activation_.AdoptPendingKey(message);
    if (!adopted || !message.empty()) {
        log.Line(adopted ? kLogWarning : kLogError, "certificates: %s", message.c_str());
    }

    // Stored in the shared settings, so that code reading them later names the same files as the
    // transport.
    settings_.crlPath = paths_.issuerCrl;
    settings_.trustedIssuersPath = paths_.trustedIssuers;
    message.clear();
    const bool trusted = activation_.WriteTrustedIssuers(settings_.trustedIssuersPath, message);
    // When the trusted issuers could not be written, the transport gets the first issuer
    // certificate on its own instead of a file that may be absent or out of date.
    const ScCertificateFiles files{trusted ? settings_.trustedIssuersPath : paths_.issuerCertificate1,
                                   paths_.operationalCertificate, paths_.privateKey, settings_.crlPath};
    transport_.SetIoThreads(settings_.ioThreads);
    transport_.Configure(files, kSubprotocol);
    transport_.SetRateLimits(settings_.rateLimitPerAddress, settings_.rateLimitTotal);
    transport_.SetMaxConnectionsPerIdentity(settings_.maxConnectionsPerCertificate);
    // The number of web connections is derived from the hub connections and the open file limit of
    // the process, and replaces whatever the settings held. The web interface has to read it after
    // this point.
    settings_.httpMaxConnections =
        ReserveOpenFiles(settings_.maxHubConnections, ZyrPlatform::ProcessOpenFileLimit(), services_.log)
            .webConnections;
}

// The callbacks are registered before the device is built, so the stack can already call them
// during CreateHubDevice. The UUID is started first as well, because the device is created with
// it. On false the registrations stay in place, so this object must still outlive any further use
// of the stack.
bool RunningHub::CreateDevice() {
    StackApi& stack = services_.stack;
    RegisterHelperCallbacks(stack, services_.clock);
    binding_.RegisterCallbacks();
    callbacks_.RegisterCallbacks();
    const DeviceUuid uuid = uuidKeeper_.Start();
    if (!CreateHubDevice(stack, settings_, uuid, services_.log)) {
        return false;
    }
    if (!services_.runningAsService) {
        // A service reads no keys.
        services_.log.Line(kLogInfo, "Press 'h' for help, 'm' for a health/metrics snapshot, 'q' to quit.");
    }
    if (!deviceControl_.IsConfigured()) {
        services_.log.Line(kLogWarning,
                           "remote device management is off until a password is set: without a dcc-password in the "
                           "config file, DeviceCommunicationControl, ReinitializeDevice, certificate File writes and "
                           "the BACnet/SC Network Port's commands and settings over BACnet are refused");
    }
    return true;
}

// The returned parts hold `this`, references to members and the address of the change lock, so
// they may not be used after this object is gone. The inner lambdas capture the slot, body, files
// and message by reference, which holds because InstallFromWeb calls them before it returns.
HubWebParts RunningHub::WebParts(const SetupKey& setupKey) {
    return HubWebParts{
        [this] { return CopyState(); },
        paths_,
        keyPassword_,
        setupKey,
        [this](std::string& message) { return installedCheck_.Validate(message); },
        [this](const std::string& slot, const std::string& body, std::string& message) {
            return InstallFromWeb(
                [&](CertUpload& upload) { return upload.InstallUploadedCertificate(slot, body, message); });
        },
        [this](const CertTool::ResponseFiles& files, std::string& message) {
            return InstallFromWeb([&](CertUpload& upload) { return upload.InstallCariResponse(files, message); });
        },
        [](std::uint64_t cursor) { return ScEventsAfter(cursor); },
        &certCallbacks_.ChangeLock()};
}

HubStateCopy RunningHub::CopyState() const {
    HubStateCopy copy;
    copy.listening = transport_.IsListening();
    copy.listeningUri = transport_.ListeningUri();
    // The listener's status is asked for only while nothing listens; otherwise keyLocked and
    // failedOtherwise keep their initial values. A failure text without certificateFailure sets
    // failedOtherwise, while the same text with certificateFailure leaves it false, so a
    // certificate problem is not shown as some other failure.
    if (!copy.listening) {
        const ScListenerStatus listener = transport_.ListenerStatus();
        copy.keyLocked = listener.keyLocked;
        copy.failedOtherwise = !listener.failure.empty() && !listener.certificateFailure;
    }
    transport_.GetCounters(copy.counters);
    copy.peers = transport_.GetPeers();
    copy.stagedCertChanges = certCallbacks_.HasStagedChanges();
    copy.hubConnectionStatus = callbacks_.HubConnectionStatus();
    copy.connectorFailure = transport_.LastConnectorFailure();
    return copy;
}

int RunningHub::InstallFromWeb(const std::function<int(CertUpload&)>& install) {
    // The guard is declared first and therefore released last, after the upload and its staging
    // have been destroyed. The separate staging keeps an upload from mixing with changes staged
    // over BACnet; the lambda lets the upload ask whether there are such changes.
    const std::lock_guard<CertChangeLock> guard(certCallbacks_.ChangeLock());
    CertStaging staging(services_.clock);
    staging.Configure(MakeCertStagingConfig(paths_));
    CertUpload upload(staging, certServices_, [this] { return certCallbacks_.HasStagedChanges(); });
    return install(upload);
}

void RunningHub::Run(std::int64_t startNs) {
    HubMainLoop loop(
        HubLoopParts{services_.stack, transport_, binding_, services_.web, services_.console, services_.clock,
                     services_.log, settings_, services_.stopRequested, !services_.runningAsService,
                     [this] {
                         // The counters are fetched afresh for each snapshot.
                         ScTransportCounters counters;
                         transport_.GetCounters(counters);
                         PrintHealthSnapshot(counters);
                     },
                     services_.started, services_.logReopenRequested, services_.reopenLog,
                     [this] { return reloadRequested_.exchange(false); }, [this] { return uuidKeeper_.Tick(); }},
        startNs);
    // exchange(false) reads and clears the reload flag in one step: three changes before the next
    // look cause one reload, and a change that arrives just after it sets the flag again and is
    // not lost. Leave follows once Run has returned, while the transport and the binding still
    // exist.
    loop.Run();
    loop.Leave();
}

}  // namespace ZyrSc
