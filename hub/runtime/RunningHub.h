#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "hub/certs/CertActivation.h"
#include "hub/certs/CertBacnetCallbacks.h"
#include "hub/certs/CertFileWriter.h"
#include "hub/certs/CertServices.h"
#include "hub/certs/CertStaging.h"
#include "hub/certs/CertUpload.h"
#include "hub/certs/HubCertPaths.h"
#include "hub/certs/InstalledCertCheck.h"
#include "hub/certs/KeyPassword.h"
#include "hub/certs/KeyPasswordText.h"
#include "hub/certs/RenewedKeyPassword.h"
#include "hub/host/CountedStackLogLines.h"
#include "hub/host/DeviceControlPassword.h"
#include "hub/host/DeviceUuidKeeper.h"
#include "hub/host/HubStackCallbacks.h"
#include "hub/host/ManagementPassword.h"
#include "hub/host/ManagementTrust.h"
#include "hub/host/PasswordBackoff.h"
#include "hub/host/ScPortBinding.h"
#include "hub/host/StackApi.h"
#include "hub/host/StackRequestSource.h"
#include "hub/log/KeyLog.h"
#include "hub/log/LogSink.h"
#include "hub/log/ScEventRecorder.h"
#include "hub/runtime/AcceptFailureLines.h"
#include "hub/runtime/HubSettings.h"
#include "hub/runtime/WebInterface.h"
#include "hub/transport/ScTransport.h"
#include "hub/web/HubStateCopy.h"
#include "hub/web/HubWebParts.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/DurableFiles.h"

namespace ZyrSc {

// What the running hub works with from its process. Each must outlive it.
struct HubProcessServices {
    LogSink& log;
    KeyLog& keyLog;
    ScEventRecorder& events;
    const ZyrPlatform::Clock& clock;
    ZyrPlatform::Console& console;
    ZyrPlatform::DurableFiles& files;
    StackApi& stack;
    WebInterface& web;
    std::function<bool()> stopRequested;
    bool runningAsService = false;
    std::function<void()> started;  // once, when the start-up has come to its end
    // True once after each request to open the log file again; then reopenLog.
    std::function<bool()> logReopenRequested;
    std::function<void()> reopenLog;
};

// The hub once its settings are resolved: the BACnet/SC transport, the
// certificate File objects and their callbacks, the port binding and the
// stack callbacks, made in that order and taken down in the reverse one, so
// that nothing the stack can call outlives what it uses. The log, the key
// log and the connection events outlive it.
class RunningHub {
public:
    RunningHub(HubSettings& settings, const CertLayout::HubCertPaths& paths, const HubProcessServices& services,
               const std::string& keyPassword);
    // Takes the limits of the repeated log lines back from the stack and the
    // WebSocket library, and hands the stack's lines to the plain sink again.
    ~RunningHub();
    RunningHub(const RunningHub&) = delete;
    RunningHub& operator=(const RunningHub&) = delete;

    // Unlocks the private key, configures the staging of the certificate
    // File objects, finishes or undoes a certificate commit that was cut
    // short, warns about an unsafe issuer, adopts a pending key,
    // writes the trusted issuers and configures the transport. Nothing here
    // ends the start-up: without usable certificates BACnet/SC does not start.
    void PrepareCertificates();
    // Registers the stack callbacks and builds the hub's device; false when
    // the stack refused a step (its line has been written).
    bool CreateDevice();
    // The main loop until a stop; `startNs` is the steady time of the start.
    void Run(std::int64_t startNs);

    ScTransport& Transport() { return transport_; }
    // What the web interface reads and does, on its own threads: an upload
    // is a change of the password holder's (the bearer token is the web's
    // proof of it), the other changes are the set-up key holder's. The key
    // must outlive the web interface.
    HubWebParts WebParts(const SetupKey& setupKey);

private:
    // Whether a line about a refused request of remote management may be
    // written now: counted by the address and certificate identity of the
    // peer whose request it is.
    bool AdmitRefusalLine();
    // Main thread: what the pages show of the transport and the staged changes.
    HubStateCopy CopyState() const;
    // Any thread: `install` on a staging of its own, while no BACnet request
    // stages or commits; its HTTP status.
    int InstallFromWeb(const std::function<int(CertUpload&)>& install);

    HubSettings& settings_;
    HubProcessServices services_;
    CertLayout::HubCertPaths paths_;
    HeldKeyPassword keyPassword_;
    KeyPasswordText newKeyPassword_;
    RenewedKeyPassword renewedKeyPassword_;
    AcceptFailureLines acceptFailures_;  // before the transport: it outlives the transport's threads
    ScTransport transport_;
    CertFileWriter writer_;
    CertServices certServices_;
    CertStaging staging_;
    CertActivation activation_;
    DeviceControlPassword deviceControl_;
    StackRequestSource requests_;
    // Counts the stack's lines by their place and the peer whose frame they
    // are about, with the transport's.
    CountedStackLogLines stackLines_;
    PasswordBackoff backoff_;
    ManagementPassword managementPassword_;
    ManagementTrust trust_;
    CertBacnetCallbacks certCallbacks_;
    // The installed set as the health checks judge it, on the web's threads.
    InstalledCertCheck installedCheck_;
    ScPortBinding binding_;
    DeviceUuidKeeper uuidKeeper_;
    HubStackCallbacks callbacks_;
    // Set by a certificate change of any thread; the main loop reloads the transport.
    std::atomic<bool> reloadRequested_{false};
};

}  // namespace ZyrSc
