// The listener of the hub function: start, stop, retry, service, and the
// libwebsockets events of an accepted connection from TCP to closed.
#include "hub/transport/ScListener.h"

#include "hub/log/LogText.h"
#include "hub/transport/ListenAddressOptions.h"
#include "hub/transport/ParseWssUri.h"
#include "hub/transport/ScCertificateChecks.h"
#include "hub/transport/ScConnectionText.h"
#include "platform/SocketAddress.h"
#include "stack/api/BACnetStackConstants.h"

#include <libwebsockets.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

namespace ZyrSc {
namespace {

// Listed in the protocol table beside the hub's own subprotocol, so that a client asking for it
// gets through the upgrade and is then closed in OnEstablished with a reason it can read.
constexpr const char* kDirectConnectSubprotocol = "dc.bsc.bacnet.org";
// Bounds how much of a peer's own header text can reach a log line or an event.
constexpr std::size_t kEscapeLimit = 512;
// 100 ms: the least time between two walks over the peers in CloseSilentPeers, however often that
// is called.
constexpr std::int64_t kSilentPeerCheckNs = 100'000'000;
constexpr unsigned kProtocolRxBuffer = 4096;
constexpr int kReadRoundsPerService = 4;
// The close reason of a connection whose certificate holds all it may.
constexpr const char* kIdentityLimitReason = "too many connections with this certificate";

// The slot of the listener's TLS context that names the listener, for the
// certificate verification, which libwebsockets calls without connection.
int ListenerSlot() {
    // The index is allocated on the first call and is the same for every listener of the process;
    // a second allocation would give a slot in which no listener was stored.
    static const int slot = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    return slot;
}

// The entry point for libwebsockets, which finds the listener by one of two routes: certificate
// verification through the TLS context's slot, the other events through the user pointer that
// Start puts into the context.
int ScServerCallback(lws* wsi, lws_callback_reasons reason, void* user, void* in, std::size_t length) {
    if (reason == LWS_CALLBACK_OPENSSL_PERFORM_CLIENT_CERT_VERIFICATION) {
        auto* session = static_cast<SSL*>(in);
        SSL_CTX* context = session != nullptr ? SSL_get_SSL_CTX(session) : nullptr;
        auto* listener =
            static_cast<ScListener*>(context != nullptr ? SSL_CTX_get_ex_data(context, ListenerSlot()) : nullptr);
        // For this event `length` is no length: it carries OpenSSL's verdict so far, nonzero for
        // accepted.
        const int resultSoFar = static_cast<int>(length);
        // With no listener to ask, OpenSSL's verdict stands. The callback counts the other way
        // round: a verdict of 1 returns 0 (accept), a verdict of 0 returns 1 (refuse).
        if (listener == nullptr) {
            return resultSoFar != 0 ? 0 : 1;
        }
        return listener->VerifyClientCertificate(static_cast<X509_STORE_CTX*>(user), session, resultSoFar);
    }
    lws_context* context = wsi != nullptr ? lws_get_context(wsi) : nullptr;
    auto* listener = context != nullptr ? static_cast<ScListener*>(lws_context_user(context)) : nullptr;
    return listener != nullptr ? listener->OnEvent(wsi, reason, user, in, length) : 0;
}

// The pointer is set in OnEstablished and cleared in OnClosed; outside that span it is null and
// callers have to test it. It points at the entry in `peers_`, so an entry must keep its address
// for as long as its connection lives.
ScPeerConnection* PeerOf(lws* wsi) {
    return static_cast<ScPeerConnection*>(lws_get_opaque_user_data(wsi));
}

}  // namespace

ScListener::ScListener(const ScTransportServices& services, ScCertificates& certificates, ScFrameQueues& frames,
                       LogRepeatLimiter& lines)
    : services_(services),
      certificates_(certificates),
      frames_(frames),
      lines_(lines),
      audit_(services.log, services.events, lines) {}

// Closing here runs the last closed events while the members they use still exist.
ScListener::~ScListener() {
    Close();
}

// Has to run before Start can open anything: until then Start reports a failure and returns false.
void ScListener::Configure(const std::string& subprotocol) {
    subprotocol_ = subprotocol;
    configured_ = true;
}

// Keeps a failure that returns on each retry from filling the log. A new message is written at
// once and restarts the failing time; the same message is repeated only after kFailureRepeatNs.
// Start and Stop clear `failure_` when they succeed or give up the address, so the same failure
// later counts as new.
void ScListener::ReportStartFailure(const std::string& message, bool certificates) {
    const std::int64_t now = SteadyNow();
    if (message != failure_) {
        failure_ = message;
        certificateFailure_ = certificates;
        failingSince_ = now;
        failureToldAt_ = now;
        services_.log.Line(kLogWarning, "BACnet/SC: %s", message.c_str());
    } else if (now - failureToldAt_ >= kFailureRepeatNs) {
        failureToldAt_ = now;
        services_.log.Line(kLogWarning, "BACnet/SC: %s (still failing after %lld s)", message.c_str(),
                           static_cast<long long>((now - failingSince_) / 1'000'000'000));
    }
}

// Shows the open address while listening, otherwise the wanted one. The failure fields are filled
// only while the listener is down, so a reader never sees an old failure next to a working
// listener.
ScListenerStatus ScListener::Status() const {
    ScListenerStatus status;
    status.wanted = !wantedUri_.empty();
    status.listening = context_ != nullptr;
    status.uri = status.listening ? uri_ : wantedUri_;
    if (!status.listening) {
        status.failure = failure_;
        status.certificateFailure = certificateFailure_;
        status.keyLocked = certificates_.KeyIsLocked();
        status.failingSinceNs = failingSince_;
    }
    return status;
}

// Returns true if the listener is open on `uri` at the end, also when it already was. Otherwise
// the address is remembered in `wantedUri_`, and Service calls this again on later passes until it
// succeeds or Stop is called.
bool ScListener::Start(const std::string& uri) {
    if (uri != wantedUri_) {
        wantedUri_ = uri;
        lastFailedStart_ = 0;  // a new address is tried at once
    }
    // This failure does not go through `fail`, so no retry wait begins and the first call after
    // Configure tries at once.
    if (!configured_) {
        ReportStartFailure("cannot listen on " + uri + " yet: the transport is not configured", false);
        return false;
    }
    // One listener holds one address: asking for another closes the open one first, and its
    // connections with it.
    if (context_ != nullptr) {
        if (uri_ == uri) {
            return true;
        }
        services_.log.Line(kLogInfo, "BACnet/SC: no longer listening on %s", uri_.c_str());
        Close();
    }
    // While the listener is down, the files are read again only once the retry wait is over.
    const std::int64_t now = SteadyNow();
    // Zero stands for "no failed attempt", so the first try and the try after a reload are not
    // held back.
    if (lastFailedStart_ != 0 && now - lastFailedStart_ < kRetryNs) {
        return false;
    }
    // Ends an attempt that really began: it starts the retry wait and reports the cause.
    // `certificates` tells Status whether the files or something else were to blame.
    auto fail = [&](const std::string& message, bool certificates) {
        lastFailedStart_ = now;
        ReportStartFailure(message, certificates);
        return false;
    };

    std::string host;
    std::uint16_t port = 0;
    if (!ParseWssUri(uri, host, port)) {
        return fail("cannot start listening: \"" + uri + "\" is not a valid wss://host:port/... URI", false);
    }
    const bool bracketed = host.size() >= 2 && host.front() == '[' && host.back() == ']';
    const std::optional<std::string> iface =
        ListenInterface(bracketed ? std::string_view(host).substr(1, host.size() - 2) : std::string_view(host));
    // No value means that the host is no usable address; an empty text is a valid result and means
    // every address, which becomes a null interface further down.
    if (!iface) {
        return fail(
            "cannot listen on " + uri + ": \"" + host + "\" is not an IP address (0.0.0.0 listens on every address)",
            false);
    }
    // The certificate checks run from the plainest cause to the subtlest: unreadable file, locked
    // key, key that does not match. Each has its own message, which the library's bare refusal
    // could not give.
    const std::string unreadable = certificates_.UnreadableFiles();
    if (!unreadable.empty()) {
        return fail("cannot start listening on " + uri + ": " + unreadable, true);
    }
    if (certificates_.KeyIsLocked()) {
        return fail("cannot start listening on " + uri + ": the private key \"" + certificates_.Files().key +
                        "\" is password protected and was not unlocked at start-up (see the \"certificates:\" "
                        "line above). " +
                        kLockedKeyRemedy,
                    true);
    }
    if (!certificates_.CheckFiles()) {
        return fail("cannot start listening on " + uri +
                        ": certificate/private key mismatch (see the \"DOES NOT MATCH\" line above). Fix the "
                        "cert/key pair under --sc-cert-dir; the hub retries on its own.",
                    true);
    }

    // The protocol table points into this copy, so a later Configure, which changes
    // `subprotocol_`, cannot pull the text away from a running context.
    protocolName_ = subprotocol_;
    // The entry of nulls ends the table, as libwebsockets expects. The context keeps using the
    // table, so it may be freed only after the context is destroyed.
    protocols_.reset(new lws_protocols[3]{
        {protocolName_.c_str(), ScServerCallback, 0, kProtocolRxBuffer, 0, nullptr, ScFrameQueues::kMaxTxWrite},
        {kDirectConnectSubprotocol, ScServerCallback, 0, kProtocolRxBuffer, 0, nullptr, ScFrameQueues::kMaxTxWrite},
        {nullptr, nullptr, 0, 0, 0, nullptr, 0},
    });

    const ScCertificateFiles& files = certificates_.Files();
    lws_context_creation_info info{};
    info.iface = iface->empty() ? nullptr : iface->c_str();
    info.protocols = protocols_.get();
    // A listener that only adopts opens no port; its connections arrive through Adopt.
    info.port = adoptOnly_ ? CONTEXT_PORT_NO_LISTEN_SERVER : port;
    info.ssl_private_key_password = certificates_.KeyPassword();
    info.ssl_cert_filepath = files.certificate.c_str();
    info.ssl_private_key_filepath = files.key.c_str();
    info.ssl_ca_filepath = files.ca.c_str();
    // With every version up to 1.2 switched off, TLS 1.3 is what remains.
    info.ssl_options_set = static_cast<long>(SSL_OP_NO_SSLv3 | SSL_OP_NO_TLSv1 | SSL_OP_NO_TLSv1_1 | SSL_OP_NO_TLSv1_2);
    // Offering HTTP/1.1 alone keeps a client from negotiating HTTP/2, where the classic WebSocket
    // upgrade handled here does not exist.
    info.alpn = "http/1.1";
    // -1 for group and user leaves the process running under the ids it has.
    info.gid = -1;
    info.uid = -1;
    // Devices are checked against the configured issuer alone; the
    // operating system's issuers, which libwebsockets would load into each
    // context, are neither trusted nor kept in memory.
    info.options = LWS_SERVER_OPTION_REQUIRE_VALID_OPENSSL_CLIENT_CERT |  // includes the TLS global init
                   LWS_SERVER_OPTION_DISABLE_OS_CA_CERTS | ListenAddressOptions(info.iface);
    // ScServerCallback reads this pointer back, so the listener must stay at its address while the
    // context lives.
    info.user = this;
    // A listener dials nothing; the client TLS context libwebsockets would
    // make for it is one it does not free once a later context started.
    unusedClientTls_.reset(SSL_CTX_new(TLS_client_method()));
    info.provided_client_ssl_ctx = unusedClientTls_.get();

    {
        // The lock guards `context_` against Wake on another thread. The other methods read
        // `context_` without it, so they belong on the thread that starts and closes the listener.
        // Events raised during the creation run under the lock and must not call Wake, which would
        // wait for it forever.
        const std::lock_guard<std::mutex> lock(contextLock_);
        context_ = CreateContext(info);
    }
    if (context_ == nullptr) {
        // No context came to be, so nothing points at the table or the client TLS context any
        // more.
        protocols_.reset();
        unusedClientTls_.reset();
        // The library does not say why; the address itself tells whether it was the port.
        const std::string refusal = ZyrPlatform::TcpListenRefusal(*iface, port);
        // A refusal text proves that the address or port was the trouble; an empty one leaves the
        // TLS set-up as the cause, and that failure is marked as one of certificates.
        if (!refusal.empty()) {
            return fail("cannot listen on " + uri + ": " + (host.empty() ? "0.0.0.0" : host) + ":" +
                            std::to_string(port) + ": " + refusal +
                            " (another program - another hub? - has the port: stop it, or set another sc-port) "
                            "- retrying every 5 s",
                        false);
        }
        return fail("cannot listen on " + uri + ": the TLS set-up refused the certificate files" + OpenSslReason() +
                        " - retrying every 5 s",
                    true);
    }
    ++starts_;
    // Without a port of its own there is no listening socket to pause.
    if (!adoptOnly_) {
        acceptPause_.Watch(context_, port);
    }
    uri_ = uri;
    // Each connection's name shares this text, so a name that is still held after Close keeps the
    // address it was opened under.
    sharedUri_ = std::make_shared<const std::string>(uri);
    failure_.clear();
    lastFailedStart_ = 0;
    // An adopt-only listener leaves out the lines below.
    if (adoptOnly_) {
        return true;
    }
    // The listener opens with a certificate devices refuse; that is said at once, not left to them.
    const std::string refused =
        HubCertificateProblem(files.certificate, files.ca, ZyrPlatform::UnixSeconds(services_.clock.UnixTime100ns()));
    // A refused certificate only changes the line that is written: the listener stays open and
    // Start still returns true.
    if (refused.empty()) {
        services_.log.Line(kLogOk,
                           "BACnet/SC: listening for WebSocket/TLS connections on %s (subprotocol \"%s\", TLS 1.3, "
                           "mutual auth)",
                           uri.c_str(), subprotocol_.c_str());
    } else {
        services_.log.Line(kLogWarning,
                           "BACnet/SC: listening for WebSocket/TLS connections on %s, but NO device will accept this "
                           "hub: its certificate %s. Install a valid one; the status page's health checklist and the "
                           "set-up guide say what is wrong.",
                           uri.c_str(), refused.c_str());
    }
    if (services_.keyLog.Enabled()) {
        services_.log.Line(
            kLogWarning, "BACnet/SC: TLS key log ON - this listener's session secrets go to \"%s\" (--sc-keylog-file)",
            services_.keyLog.Path().c_str());
    }
    return true;
}

// Tries the event loop first and falls back to libwebsockets' own polling. `onEventLoop_` records
// which one the context got, and the service and wait calls have to be given that same answer.
lws_context* ScListener::CreateContext(const lws_context_creation_info& info) {
    // Reset first, so that a fallback does not keep the answer of an earlier start.
    onEventLoop_ = false;
    if (loop_.Available()) {
        // Attach changes the settings; working on a copy leaves `info` clean of them for the
        // polling attempt.
        lws_context_creation_info onLoop = info;
        loop_.Attach(onLoop);
        if (lws_context* context = lws_create_context(&onLoop)) {
            onEventLoop_ = true;
            return context;
        }
        // A port that is taken refuses the poll loop too: the library's
        // lines about it are written once for each start.
        if (info.port > 0 && !ZyrPlatform::TcpListenRefusal(info.iface == nullptr ? "" : info.iface,
                                                            static_cast<std::uint16_t>(info.port))
                                  .empty()) {
            return nullptr;
        }
    }
    lws_context* context = lws_create_context(&info);
    // Written once in the listener's life, and only if polling worked where the loop did not: that
    // rules out a cause that would have stopped both.
    if (context != nullptr && loop_.Available() && !pollFallbackReported_) {
        pollFallbackReported_ = true;
        services_.log.Line(kLogWarning,
                           "BACnet/SC: libwebsockets has no libev plugin here (libwebsockets-evlib-ev) - the listener "
                           "polls every connection on each pass");
    }
    return context;
}

// Forgetting the wanted address is what keeps Service from opening the listener again. A URI that
// is neither wanted nor open changes nothing.
void ScListener::Stop(const std::string& uri) {
    if (wantedUri_ == uri) {
        wantedUri_.clear();
        failure_.clear();
    }
    if (context_ != nullptr && uri_ == uri) {
        services_.log.Line(kLogInfo, "BACnet/SC: no longer listening on %s", uri.c_str());
        Close();
    }
}

// Leaves `wantedUri_` alone, so after a plain Close the next Service pass starts the listener
// again; Stop clears it first for that reason.
void ScListener::Close() {
    if (context_ == nullptr) {
        return;
    }
    // Destroying the context closes its connections; their closed events still find them in `peers_`.
    acceptPause_.Forget();
    {
        // The closed events run inside the destroy call, under this lock. A peer-change handler
        // that called Wake from there would block on it for good.
        const std::lock_guard<std::mutex> lock(contextLock_);
        lws_context_destroy(context_);
        context_ = nullptr;
    }
    // Cleared after the destroy, so that handlers of the closed events can still look connections
    // up by their text, which is matched against this address.
    uri_.clear();
    // OnClosed erases its own entry, so these are connections whose closed event did not come; no
    // certificate place is given back twice.
    for (auto& [number, peer] : peers_) {
        ReleaseIdentityPlace(peer);
        frames_.Forget(peer);
    }
    peers_.clear();
    // Freed last, because the destroyed context pointed at both of them.
    protocols_.reset();
    unusedClientTls_.reset();
}

// One pass without waiting: reopens the listener if it is wanted but down, gives memory back, then
// reads and writes what is ready. It can be called at any rate, since Start keeps to its own retry
// wait.
void ScListener::Service() {
    if (context_ == nullptr && !wantedUri_.empty()) {
        Start(std::string(wantedUri_));
    }
    ReturnUnusedMemory();
    // A connection gives one TLS record a round: while rounds bring
    // messages, a few more, so that what waits goes to the stack together
    // and its answers leave in fewer, fuller writes.
    for (int round = 0; context_ != nullptr && round < kReadRoundsPerService; ++round) {
        // Comparing the count before and after shows whether the round brought messages. Two busy
        // rounds followed by an empty one make three rounds; steady traffic stops at four, so that
        // one pass cannot go on without end.
        const std::uint64_t before = frames_.ReceivedCount();
        loop_.ServiceReady(context_, onEventLoop_);
        frames_.ApplyPauses();
        frames_.ServiceReadAhead();
        if (frames_.ReceivedCount() == before) {
            break;
        }
    }
    if (context_ != nullptr) {
        acceptPause_.AfterPass(SteadyNow());
    }
}

// Hands freed memory back to the system at most once per kMemoryCheckNs. It does so when enough
// buffers were released, when enough peers had left by the previous check, or when another holder
// of the shared counter has just done it.
void ScListener::ReturnUnusedMemory() {
    const std::int64_t now = SteadyNow();
    if (now < nextMemoryCheck_) {
        return;
    }
    nextMemoryCheck_ = now + kMemoryCheckNs;
    std::size_t released = frames_.TrimSpareBuffers();
    // An optional hook that frees more and returns how many octets that was.
    if (returningMemory_) {
        released += returningMemory_();
    }
    const bool due = released >= kReturnHeapOctets || closedBeforeCheck_ >= kDepartedPeersReturnMemory;
    // A due listener raises the counter and takes the new value as seen: from 4 it becomes 5.
    // Another one sharing it still has 4, sees 5, returns memory as well and only notes the 5.
    // Raising it there too would have the listeners trigger each other without end.
    if (due || heapReturns_->load(std::memory_order_relaxed) != heapReturnsSeen_) {
        services_.heap.ReturnFreeMemory();
        closedBeforeCheck_ = 0;
        heapReturnsSeen_ = due ? heapReturns_->fetch_add(1, std::memory_order_relaxed) + 1
                               : heapReturns_->load(std::memory_order_relaxed);
    }
    // Departures are added after the test, so they count from the next check on; that leaves one
    // interval between a wave of closings and the return of its memory.
    closedBeforeCheck_ += std::exchange(closedSinceCheck_, 0);
}

// Returns false at once if there is no listener: the caller then has to do its own waiting, or it
// would spin.
bool ScListener::Wait(std::int64_t maxWaitNs) {
    if (context_ == nullptr) {
        return false;
    }
    // Records TLS read ahead come without a socket event: no waiting for one.
    if (frames_.HasReadAhead()) {
        loop_.ServiceReady(context_, onEventLoop_);
    } else {
        // The wait may be shorter than asked, because a pause in accepting has its own moment to
        // end.
        loop_.Wait(context_, onEventLoop_, acceptPause_.WaitAtMost(SteadyNow(), maxWaitNs));
    }
    frames_.ApplyPauses();
    frames_.ServiceReadAhead();
    acceptPause_.AfterPass(SteadyNow());
    return true;
}

// The files are read while a context is created, so new ones need a new context. This drops the
// open connections, and the devices have to connect again.
void ScListener::ReloadCertificates() {
    if (wantedUri_.empty()) {
        return;
    }
    // Copied because Start may write to `wantedUri_` while it reads its argument.
    const std::string uri = wantedUri_;
    services_.log.Line(kLogInfo, "BACnet/SC: reloading certificates - restarting the listener on %s", uri.c_str());
    Close();
    // Clears the retry wait, so that repaired files are tried now and not after the rest of it.
    lastFailedStart_ = 0;
    // The address is still wanted after a failure, so Service carries on with the retries.
    if (!Start(uri)) {
        services_.log.Line(kLogWarning,
                           "BACnet/SC: could not restart the listener on %s with the new certificates - retrying "
                           "every %d s",
                           uri.c_str(), 5);
    }
}

// An accepted WebSocket that does not send its Connect-Request within the
// connect wait is closed, so that idle sockets cannot hold the hub's slots;
// one that reads nothing of what waits for it goes too.
void ScListener::CloseSilentPeers() {
    if (peers_.empty()) {
        return;
    }
    const std::int64_t now = SteadyNow();
    if (now < nextSilentPeerCheck_) {
        return;
    }
    nextSilentPeerCheck_ = now + kSilentPeerCheckNs;
    // Widened before multiplying: 10 s are 10,000,000,000 ns, which does not fit into 32 bits.
    const std::int64_t wait = static_cast<std::int64_t>(connectWaitSeconds_) * 1'000'000'000;
    // Stalled peers are collected by number and closed after the walk, so that closing one cannot
    // disturb the loop over `peers_`.
    std::vector<std::uint64_t> stalled;
    for (auto& [number, peer] : peers_) {
        // Tested first and whatever the connect wait is, so a wait of 0 turns off only the
        // Connect-Request check below.
        if (frames_.IsStalled(peer)) {
            stalled.push_back(number);
            continue;
        }
        // A close already pending is not asked for again. With a wait of 10 s, a peer established
        // at 100 s is closed by the first check at or after 110 s.
        if (connectWaitSeconds_ != 0 && !peer.connectRequestSeen && !peer.close.pending &&
            now - peer.establishedAt >= wait) {
            // Admit limits only the log line; the close is requested either way.
            if (Admit(LogLineKind::kSilentPeer, peer)) {
                services_.log.Line(kLogWarning,
                                   "SC audit: %s sent no Connect-Request within %u s - closing the connection (1008)",
                                   peer.Label().c_str(), connectWaitSeconds_);
            }
            frames_.RequestClose(peer, LWS_CLOSE_STATUS_POLICY_VIOLATION, "no Connect-Request");
        }
    }
    for (const std::uint64_t number : stalled) {
        // Looked up again, so a number whose entry has gone in the meantime is skipped.
        if (const auto found = peers_.find(number); found != peers_.end()) {
            frames_.CloseStalled(found->second);
        }
    }
}

// The text must belong to the address now open and its number to a connection still in `peers_`.
// Callers rely on the second part when they use `at` without a further test.
std::optional<std::uint64_t> ScListener::ConnectionNumber(std::string_view connection) const {
    const auto number = ClientNumberOfConnection(connection, uri_);
    return number && peers_.count(*number) != 0 ? number : std::nullopt;
}

std::optional<ScPeerIdentity> ScListener::PeerIdentity(std::string_view connection) const {
    const auto number = ConnectionNumber(connection);
    return number ? peers_.at(*number).identity : std::nullopt;
}

// Returns false for a connection that is gone; otherwise the answer is that of the queue.
bool ScListener::SendFrame(std::uint64_t clientNumber, const std::uint8_t* octets, std::uint16_t length) {
    const auto found = peers_.find(clientNumber);
    if (found == peers_.end()) {
        return false;
    }
    ScPeerConnection& peer = found->second;
    // Outgoing frames are looked at only until the peer is audited. The flag is tested again
    // afterwards so that the change is told once, at the frame that brought it about, and later
    // frames skip the work.
    if (!peer.audited) {
        audit_.AuditOutgoingFrame(peer, octets, length);
        if (peer.audited) {
            TellPeerChange(peer, ScPeerChange::kUpdated);
        }
    }
    return frames_.Enqueue(peer, octets, length);
}

// The variant for a frame that came from another connection. The source is handed to the queues
// first, as state for the Enqueue that follows, so nothing may be sent between the two calls.
bool ScListener::SendFrame(std::uint64_t clientNumber, const std::uint8_t* octets, std::uint16_t length,
                           std::uint64_t source) {
    const auto found = peers_.find(source);
    // A source that is not in `peers_` is passed on by its bare number, since there is no entry
    // here to point at.
    if (found != peers_.end()) {
        frames_.SetSource(&found->second);
    } else {
        frames_.SetRemoteSource(source);
    }
    return SendFrame(clientNumber, octets, length);
}

void ScListener::HoldFromElsewhere(std::uint64_t clientNumber, bool hold) {
    if (const auto found = peers_.find(clientNumber); found != peers_.end()) {
        frames_.HoldFromElsewhere(found->second, hold);
    }
}

// Called inside the libwebsockets events and sends; the reference is good only during the call, as
// the entry goes soon after kClosed.
void ScListener::TellPeerChange(const ScPeerConnection& peer, ScPeerChange change) const {
    if (peerChange_) {
        peerChange_(peer, change);
    }
}

// Meant for other threads: lws_cancel_service may be called from them and ends a wait in progress.
// The lock keeps the context from being destroyed between the test and the call.
void ScListener::Wake() {
    const std::lock_guard<std::mutex> lock(contextLock_);
    if (context_ != nullptr) {
        lws_cancel_service(context_);
    }
}

// Leaves `out` untouched when it returns false.
bool ScListener::NameConnection(std::uint64_t clientNumber, std::string& out) const {
    const auto found = peers_.find(clientNumber);
    if (found == peers_.end()) {
        return false;
    }
    found->second.name->AssignConnectionString(out);
    return true;
}

// Only asks for a normal close. The entry stays in `peers_` until the closed event arrives.
void ScListener::Disconnect(std::uint64_t clientNumber) {
    const auto found = peers_.find(clientNumber);
    if (found != peers_.end()) {
        frames_.RequestClose(found->second, LWS_CLOSE_STATUS_NORMAL, "");
    }
}

bool ScListener::AllowNewConnection(const std::string& address, const char*& limitName) {
    return rateLimiter_.Allow(address, SteadyNow(), limitName);
}

void ScListener::ReadCounters(ScTransportCounters& out) const {
    out.totalConnects = totalConnects_;
    out.totalDisconnects = totalDisconnects_;
    out.rateLimitRejections = rateLimitRejections_;
    out.refusedConnectRequests = audit_.RefusedConnectRequests();
    out.openConnections = peers_.size();
    out.connectedDevices = 0;
    for (const auto& [number, peer] : peers_) {
        // A connection counts as a device once it is audited: five open sockets of which three are
        // audited give 5 open connections and 3 devices.
        out.connectedDevices += peer.audited ? 1 : 0;
    }
}

namespace {

// Takes the time from the caller, so that all rows of one list are measured against the same
// moment.
ScPeerInfo InfoOf(const ScPeerConnection& peer, std::int64_t now) {
    ScPeerInfo info{peer.ConnectionString(), peer.address, peer.certificateSubject, peer.ids.VmacText(),
                    peer.ids.UuidText(),     peer.audited, peer.connectedSince};
    info.connectedSeconds = ScConnectedSeconds(peer.establishedAt, now);
    peer.dropped->CopyTo(info);
    return info;
}

}  // namespace

std::vector<ScPeerInfo> ScListener::Peers() const {
    std::vector<ScPeerInfo> result;
    result.reserve(peers_.size());
    const std::int64_t now = SteadyNow();
    for (const auto& [number, peer] : peers_) {
        result.push_back(InfoOf(peer, now));
    }
    return result;
}

std::optional<ScPeerInfo> ScListener::Peer(std::string_view connection) const {
    const auto number = ConnectionNumber(connection);
    return number ? std::optional(InfoOf(peers_.at(*number), SteadyNow())) : std::nullopt;
}

// lws_hdr_copy reports a header that does not fit into the buffer as an error, so a missing header
// and one of more than 255 characters both read as empty.
std::string ScListener::ReadSubprotocolHeader(lws* wsi) const {
    char header[256] = {};
    return lws_hdr_copy(wsi, header, sizeof header, WSI_TOKEN_PROTOCOL) > 0 ? std::string(header) : std::string();
}

// Hands each event to its handler. Zero lets the connection go on, nonzero makes libwebsockets end
// it; events without a case are left to pass.
int ScListener::OnEvent(lws* wsi, int reason, void* user, void* in, std::size_t length) {
    switch (reason) {
        case LWS_CALLBACK_FILTER_NETWORK_CONNECTION:
            return OnNewTcpConnection(user);
        case LWS_CALLBACK_OPENSSL_LOAD_EXTRA_SERVER_VERIFY_CERTS:
            return OnLoadVerifyCertificates(static_cast<SSL_CTX*>(user));
        case LWS_CALLBACK_HTTP_CONFIRM_UPGRADE:
            return OnConfirmUpgrade(wsi);
        case LWS_CALLBACK_ESTABLISHED:
            return OnEstablished(wsi);
        case LWS_CALLBACK_RECEIVE: {
            ScPeerConnection* peer = PeerOf(wsi);
            // A refused connection never got an entry, and its remaining events are ignored.
            if (peer == nullptr) {
                return 0;
            }
            const ScFragmentResult result = frames_.OnReceive(wsi, in, length, *peer);
            // Only a complete message that was queued can be read as the newest one; a fragment or
            // a dropped message would leave an older one there. Once the peer is audited this is
            // skipped.
            if (result == ScFragmentResult::Queued && !peer->audited) {
                // A copy taken beforehand, since the audit writes into the peer; listeners to
                // changes hear of it only if the ids really differ.
                const ScDeviceIds before = peer->ids;
                audit_.NoteConnectRequest(*peer, frames_.NewestReceived());
                if (peer->ids != before) {
                    TellPeerChange(*peer, ScPeerChange::kUpdated);
                }
            }
            return result == ScFragmentResult::Close ? -1 : 0;
        }
        case LWS_CALLBACK_SERVER_WRITEABLE: {
            ScPeerConnection* peer = PeerOf(wsi);
            return peer != nullptr ? frames_.OnWriteable(wsi, *peer) : 0;
        }
        case LWS_CALLBACK_WS_PEER_INITIATED_CLOSE:
            // The code is kept in the peer for OnClosed, whose own event does not bring it.
            if (ScPeerConnection* peer = PeerOf(wsi)) {
                ScFrameQueues::NotePeerCloseCode(*peer, in, length);
            }
            return 0;
        case LWS_CALLBACK_CLOSED:
            return OnClosed(wsi);
        default:
            return 0;
    }
}

// Runs while the context is being created, before any handshake. A revocation list that cannot be
// loaded is answered with the failure value 1.
int ScListener::OnLoadVerifyCertificates(SSL_CTX* context) {
    services_.keyLog.Attach(context);
    WatchRefusedHandshakes(context, services_.log, services_.events, lines_);
    if (context != nullptr) {
        // Without this entry ScServerCallback could not find the listener during a handshake and
        // would fall back to OpenSSL's verdict alone.
        SSL_CTX_set_ex_data(context, ListenerSlot(), this);
        // The TLS buffers of an idle connection go back to the heap.
        SSL_CTX_set_mode(context, SSL_MODE_RELEASE_BUFFERS);
    }
    return certificates_.LoadRevocationList(context, certificates_.Files().crl, "listener") ? 0 : 1;
}

int ScListener::VerifyClientCertificate(X509_STORE_CTX* store, SSL* session, int resultSoFar) {
    // The qualifier picks the free function; without it the name would mean this method, which
    // takes fewer arguments.
    return ZyrSc::VerifyClientCertificate(store, session, resultSoFar, services_.log, services_.events, lines_);
}

// The first look at a connection, before TLS. The limits come first, so a flood costs no
// handshake; after that the socket is either served here or handed on.
int ScListener::OnNewTcpConnection(void* socketAddress) {
    const auto* arguments = static_cast<const lws_filter_network_conn_args*>(socketAddress);
    const void* remote = arguments != nullptr ? &arguments->cli_addr : nullptr;
    // The limits are the remote host's; the events name the connection, as its later ones do.
    const std::string address = FormatSocketAddress(remote);
    const std::string connection = FormatSocketAddressAndPort(remote);
    const char* limitName = "";
    if (!AllowNewConnection(address, limitName)) {
        ++rateLimitRejections_;
        services_.events.Record("rate-limited", connection, "", "",
                                std::string(limitName) + " limit reached (--sc-rate-limit)");
        // The limit's name decides which number the line shows, the one for all hosts or the one
        // per address.
        const bool total = std::string_view(limitName) == "total";
        audit_.WriteRateLimitLine(address, uri_, limitName,
                                  total ? rateLimiter_.TotalLimit() : rateLimiter_.PerAddressLimit(), SteadyNow());
        return -1;
    }
    // Reached only by connections within the limits; refused ones are not counted as accepted.
    acceptPause_.Accepted();
    services_.events.Record("tcp", connection, "", "", "TCP connection to " + uri_);
    if (!handOff_) {
        return 0;
    }
    // The handle libwebsockets accepted is closed once this returns nonzero; the second one goes on elsewhere.
    const ZyrPlatform::SocketHandle copy =
        ZyrPlatform::DuplicateSocket(static_cast<ZyrPlatform::SocketHandle>(arguments->accept_fd));
    // Without a second handle nothing could go on elsewhere, so the connection is dropped.
    if (copy == ZyrPlatform::kNoSocket) {
        return -1;
    }
    // On true the receiver owns the copy. On false it is still ours and is closed, while the
    // original handle stays with libwebsockets.
    if (!handOff_(copy)) {
        ZyrPlatform::CloseSocket(copy);
        return 0;  // served here after all
    }
    return -1;
}

// Takes the socket over in every case: a caller must not use or close it afterwards, not even when
// false comes back.
bool ScListener::Adopt(ZyrPlatform::SocketHandle socket) {
    // "default" is the name libwebsockets gives the host of a context that was created without
    // one.
    lws_vhost* vhost = context_ != nullptr ? lws_get_vhost_by_name(context_, "default") : nullptr;
    if (vhost == nullptr) {
        ZyrPlatform::CloseSocket(socket);
        return false;
    }
    // On failure libwebsockets closes the socket itself.
    return lws_adopt_socket_vhost(vhost, static_cast<lws_sockfd_type>(socket)) != nullptr;
}

// Refuses a wrong subprotocol while the exchange is still HTTP, so the client gets a readable 400.
// A request without the header passes here and is judged in OnEstablished, as is direct-connect.
int ScListener::OnConfirmUpgrade(lws* wsi) {
    const std::string header = ReadSubprotocolHeader(wsi);
    if (header.empty() || SubprotocolListContains(header, subprotocol_) ||
        SubprotocolListContains(header, kDirectConnectSubprotocol)) {
        return 0;
    }
    const std::string address = PeerAddressOfConnection(wsi);
    // The header is the peer's own text; escaping keeps control characters in it from forging or
    // breaking log lines.
    const std::string escaped = EscapeForLog(header, kEscapeLimit);
    if (Admit(LogLineKind::kSubprotocolRefused, address)) {
        services_.log.Line(kLogWarning,
                           "BACnet/SC: refusing a WebSocket upgrade from %s - it asked for subprotocol(s) \"%s\", this "
                           "hub speaks \"%s\" (HTTP 400)",
                           address.c_str(), escaped.c_str(), subprotocol_.c_str());
    }
    services_.events.Record("subprotocol", address, "", "",
                            "asked for \"" + escaped + "\"; this hub speaks \"" + subprotocol_ + "\"");
    const std::string body = "unsupported WebSocket subprotocol; this BACnet/SC hub accepts \"" + subprotocol_ + "\"\n";
    const std::string response =
        "HTTP/1.1 400 Bad Request\r\ncontent-type: text/plain\r\ncontent-length: " + std::to_string(body.size()) +
        "\r\nconnection: close\r\n\r\n" + body;
    // lws_write puts its framing in front of the data, so LWS_PRE octets must be free before it.
    std::vector<unsigned char> buffer(LWS_PRE + response.size());
    std::memcpy(buffer.data() + LWS_PRE, response.data(), response.size());
    // A positive result tells libwebsockets that the request has been answered here; a negative
    // one, after a failed write, drops the connection.
    return lws_write(wsi, buffer.data() + LWS_PRE, response.size(), LWS_WRITE_HTTP_HEADERS) < 0 ? -1 : 1;
}

// Admits a connection in a fixed order: subprotocol, place for its certificate, entry in `peers_`.
// One turned away has no entry, so its closed event changes no counter and releases no place.
int ScListener::OnEstablished(lws* wsi) {
    const std::string header = ReadSubprotocolHeader(wsi);
    if (!SubprotocolListContains(header, subprotocol_)) {
        const char* reasonText = SubprotocolListContains(header, kDirectConnectSubprotocol)
                                     ? "direct-connect (dc.bsc.bacnet.org) not supported by this hub"
                                     : "unsupported subprotocol";
        const std::string address = PeerAddressOfConnection(wsi);
        if (Admit(LogLineKind::kSubprotocolRefused, address)) {
            services_.log.Line(kLogWarning,
                               "BACnet/SC: rejecting the connection from peer %s - it asked for subprotocol(s) \"%s\", "
                               "not \"%s\"",
                               address.c_str(), EscapeForLog(header, kEscapeLimit).c_str(), subprotocol_.c_str());
        }
        // This only records the code and text; the close frame goes out because of the nonzero
        // return. A WebSocket close reason holds at most 123 octets, which new texts have to keep
        // to.
        lws_close_reason(wsi, LWS_CLOSE_STATUS_PROTOCOL_ERR,
                         reinterpret_cast<unsigned char*>(const_cast<char*>(reasonText)), std::strlen(reasonText));
        return -1;
    }
    std::optional<ScPeerIdentity> identity = PeerCertificateIdentity(wsi);
    // From here on the connection holds a place under its certificate, which OnClosed or Close
    // gives back.
    if (!TakeIdentityPlace(wsi, identity)) {
        lws_close_reason(wsi, LWS_CLOSE_STATUS_POLICY_VIOLATION,
                         reinterpret_cast<unsigned char*>(const_cast<char*>(kIdentityLimitReason)),
                         std::strlen(kIdentityLimitReason));
        return -1;
    }
    // Counted up and never reused, so an old number cannot reach a newer connection; listeners
    // that share the counter cannot give out the same one.
    const std::uint64_t number = nextClientNumber_->fetch_add(1, std::memory_order_relaxed);
    ScPeerConnection& peer = peers_[number];
    peer = ScPeerConnection{};
    peer.handle = wsi;
    peer.name = std::make_shared<ScLinkName>(ScLinkName{sharedUri_, number, 0});
    peer.address = PeerAddressOfConnection(wsi);
    peer.certificateSubject = PeerCertificateSubject(wsi);
    peer.identity = std::move(identity);
    peer.connectedSince = services_.clock.UnixTime100ns();
    peer.establishedAt = SteadyNow();
    // A plain pointer inside a shared name: it is good only while the entry exists.
    peer.name->link = &peer;
    // From this line on PeerOf finds the connection, so the fields that the event handlers read
    // are filled in before it.
    lws_set_opaque_user_data(wsi, &peer);
    // From here on a read takes what the socket holds, many records at once
    // under load; ServiceReadAhead delivers those that wait in TLS. (Before,
    // the upgrade request could wait there unseen.)
    if (SSL* tls = lws_get_ssl(wsi)) {
        SSL_set_read_ahead(tls, 1);
    }
    ++totalConnects_;
    // Told once the entry is complete, so a handler sees the address, certificate and name.
    TellPeerChange(peer, ScPeerChange::kOpened);
    if (Admit(LogLineKind::kConnected, peer)) {
        services_.log.Line(kLogInfo, "BACnet/SC: accepted WebSocket connection from %s, certificate \"%s\"",
                           peer.Label().c_str(), peer.certificateSubject.c_str());
    }
    services_.events.Record("connected", peer.address, peer.certificateSubject, "",
                            "TLS and WebSocket done; waiting for its Connect-Request");
    return 0;
}

// True means that the connection may go on; if it has an identity, it then holds a place that has
// to be released exactly once.
bool ScListener::TakeIdentityPlace(lws* wsi, const std::optional<ScPeerIdentity>& identity) {
    if (!identity) {
        return true;  // no certificate to count: the handshake requires one
    }
    // Places are counted by the certificate's digest, so several hosts using one certificate share
    // its limit.
    const ScIdentityConnections::Admission admission = identities_->Open(identity->digest, SteadyNow());
    if (admission == ScIdentityConnections::Admission::kAdmitted) {
        return true;
    }
    const std::string address = PeerAddressOfConnection(wsi);
    const std::uint32_t limit = identities_->Limit();
    // Only the log line is thinned out; each refusal is still recorded as an event.
    if (admission == ScIdentityConnections::Admission::kRefusedAndTell) {
        services_.log.Line(kLogWarning,
                           "BACnet/SC: refusing a connection from %s - certificate \"%s\" (issuer \"%s\") already "
                           "has %u open, the most one certificate may (sc-max-connections-per-certificate); further "
                           "refusals of it are left out for %lld s",
                           address.c_str(), identity->subject.c_str(), identity->issuer.c_str(), limit,
                           static_cast<long long>(ScIdentityConnections::kTellIntervalNs / 1'000'000'000));
    }
    services_.events.Record(
        "identity-limit", address, identity->subject, "",
        "the certificate has " + std::to_string(limit) + " connections open (--sc-max-connections-per-certificate)");
    return false;
}

void ScListener::ReleaseIdentityPlace(const ScPeerConnection& peer) {
    // The mirror of TakeIdentityPlace: without an identity no place was taken.
    if (peer.identity) {
        identities_->Close(peer.identity->digest, SteadyNow());
    }
}

// The steps that read the peer come first and the erase comes last. Connections refused in
// OnEstablished have no entry and leave at the first test.
int ScListener::OnClosed(lws* wsi) {
    ScPeerConnection* found = PeerOf(wsi);
    if (found == nullptr) {
        return 0;
    }
    const ScPeerConnection& peer = *found;
    const std::uint32_t code = peer.peerCloseCode;
    // No close frame (0) and a normal close (1000) count as disconnected; any other code, such as
    // 1008, is reported as an error.
    const std::uint32_t status = code == 0 || code == LWS_CLOSE_STATUS_NORMAL
                                     ? ZyrBACnetStack::BACnetStackConstants::kWebSocketDisconnected
                                     : ZyrBACnetStack::BACnetStackConstants::kWebSocketError;
    frames_.QueueStatus(peer, status, code);
    ++totalDisconnects_;
    if (Admit(LogLineKind::kDisconnected, peer)) {
        const std::string vmac = peer.ids.known ? peer.ids.VmacText() : "?";
        const std::string uuid = peer.ids.known ? peer.ids.UuidText() : "?";
        // A close the hub asked for is described by the hub's own code, since the peer's may be
        // missing or just an echo.
        const std::string how = peer.close.pending ? "closed by the hub, close code " + std::to_string(peer.close.code)
                                                   : CloseCodeText(code);
        services_.log.Line(
            kLogInfo, "SC audit: %s disconnected (%s) - BACnet/SC device VMAC %s, UUID %s, certificate \"%s\"",
            peer.Label().c_str(), how.c_str(), vmac.c_str(), uuid.c_str(), peer.certificateSubject.c_str());
    }
    services_.events.Record(
        "disconnected", peer.address, peer.certificateSubject, "",
        "close code " + std::to_string(code) + (code == 0 ? " (no close frame: the connection dropped)" : ""));
    TellPeerChange(peer, ScPeerChange::kClosed);
    // Cleared before the entry goes, so a later event on this handle finds null and not freed
    // memory.
    lws_set_opaque_user_data(wsi, nullptr);
    ReleaseIdentityPlace(peer);
    frames_.Forget(*found);
    // Ends the life of `peer` and `found`; neither may be used below.
    peers_.erase(peer.ClientNumber());
    // Counted for ReturnUnusedMemory, which gives heap back after many departures.
    ++closedSinceCheck_;
    return 0;
}

}  // namespace ZyrSc
