#include "bench/load/ScLoadPeer.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/epoll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "bench/load/ScSteadyClock.h"
#include "tests/support/TestWebSocket.h"

namespace ZyrBench {
namespace {

constexpr std::uint8_t kOpContinuation = 0x0;
constexpr std::uint8_t kOpBinary = 0x2;
constexpr std::uint8_t kOpClose = 0x8;
constexpr std::uint8_t kOpPing = 0x9;
constexpr std::uint8_t kOpPong = 0xA;
constexpr std::uint8_t kFinal = 0x80;
constexpr std::uint8_t kMasked = 0x80;
constexpr std::size_t kMaxHttpHead = 4096;
constexpr int kReportedFailures = 5;

std::atomic<int> reportedFailures{0};

std::string ErrorText() {
    char text[256] = {};
    ERR_error_string_n(ERR_get_error(), text, sizeof text);
    ERR_clear_error();
    return text;
}

}  // namespace

ScLoadPeer::ScLoadPeer(std::size_t index, ScPlannedPeer& plan, ScLoadCredential credential)
    : index_(index), plan_(plan), credential_(std::move(credential)) {}

ScLoadPeer::~ScLoadPeer() {
    if (ssl_ != nullptr) {
        SSL_free(ssl_);
    }
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

void ScLoadPeer::Fail(ScPeerContext& context, const std::string& why) {
    const bool wasReady = state_ == State::Ready;
    state_ = wasReady ? State::Closed : State::Failed;
    (wasReady ? context.counters.closed : context.counters.failed).fetch_add(1, std::memory_order_relaxed);
    if (reportedFailures.fetch_add(1) < kReportedFailures) {
        std::fprintf(stderr, "peer %zu: %s\n", index_, why.c_str());
    }
    if (fd_ >= 0) {
        ::epoll_ctl(context.epoll, EPOLL_CTL_DEL, fd_, nullptr);
        ::close(fd_);
        fd_ = -1;
    }
}

bool ScLoadPeer::Start(const sockaddr_storage& address, socklen_t length, SSL_CTX* tls, ScPeerContext& context) {
    fd_ = ::socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        Fail(context, std::string("socket: ") + std::strerror(errno));
        return false;
    }
    const int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    ssl_ = SSL_new(tls);
    if (ssl_ == nullptr || SSL_use_certificate(ssl_, credential_.cert.get()) != 1 ||
        SSL_use_PrivateKey(ssl_, credential_.key.get()) != 1 || SSL_set_fd(ssl_, fd_) != 1) {
        Fail(context, "TLS set-up: " + ErrorText());
        return false;
    }
    credential_ = {};
    state_ = State::Connecting;
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), length) != 0 && errno != EINPROGRESS) {
        Fail(context, std::string("connect: ") + std::strerror(errno));
        return false;
    }
    epoll_event event{};
    event.events = EPOLLOUT;
    event.data.ptr = this;
    watched_ = EPOLLOUT;
    if (::epoll_ctl(context.epoll, EPOLL_CTL_ADD, fd_, &event) != 0) {
        Fail(context, std::string("epoll: ") + std::strerror(errno));
        return false;
    }
    return true;
}

void ScLoadPeer::Watch(ScPeerContext& context, bool write) {
    const std::uint32_t wanted = EPOLLIN | (write ? EPOLLOUT : 0u);
    if (fd_ >= 0 && wanted != watched_) {
        epoll_event event{};
        event.events = wanted;
        event.data.ptr = this;
        ::epoll_ctl(context.epoll, EPOLL_CTL_MOD, fd_, &event);
        watched_ = wanted;
    }
}

void ScLoadPeer::OnEvent(std::uint32_t events, ScPeerContext& context) {
    if (state_ == State::Connecting) {
        int failure = 0;
        socklen_t size = sizeof failure;
        ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &failure, &size);
        if (failure != 0 || (events & (EPOLLERR | EPOLLHUP)) != 0) {
            Fail(context, std::string("connect: ") + std::strerror(failure));
            return;
        }
        state_ = State::Handshaking;
    }
    Advance(context);
    if ((events & EPOLLOUT) != 0 && wantWrite_) {
        Flush(context);
    }
}

bool ScLoadPeer::Handshake(ScPeerContext& context) {
    const int result = SSL_connect(ssl_);
    if (result == 1) {
        unsigned char key[16];
        RAND_bytes(key, sizeof key);
        RAND_bytes(mask_, sizeof mask_);
        char encoded[32] = {};
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded), key, sizeof key);
        upgradeKey_ = encoded;
        const std::string request = "GET " + std::string("/") +
                                    " HTTP/1.1\r\nHost: hub\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                    "Sec-WebSocket-Key: " +
                                    upgradeKey_ +
                                    "\r\nSec-WebSocket-Version: 13\r\nSec-WebSocket-Protocol: hub.bsc.bacnet.org\r\n\r\n";
        out_.insert(out_.end(), request.begin(), request.end());
        state_ = State::Upgrading;
        Flush(context);
        return true;
    }
    const int reason = SSL_get_error(ssl_, result);
    if (reason == SSL_ERROR_WANT_READ || reason == SSL_ERROR_WANT_WRITE) {
        Watch(context, reason == SSL_ERROR_WANT_WRITE);
        return false;
    }
    Fail(context, "TLS handshake: " + ErrorText());
    return false;
}

void ScLoadPeer::Advance(ScPeerContext& context) {
    if (state_ == State::Handshaking && !Handshake(context)) {
        return;
    }
    if (state_ == State::Upgrading || state_ == State::Joining || state_ == State::Ready) {
        if (!ReadAvailable(context)) {
            return;
        }
        if (state_ == State::Upgrading) {
            ParseUpgradeResponse(context);
        }
        if (state_ == State::Joining || state_ == State::Ready) {
            ParseFrames(context);
        }
    }
}

// Reads what TLS has; false when the connection ended.
bool ScLoadPeer::ReadAvailable(ScPeerContext& context) {
    for (;;) {
        std::size_t got = 0;
        const int result = SSL_read_ex(ssl_, context.scratch.data(), context.scratch.size(), &got);
        if (result == 1) {
            in_.insert(in_.end(), context.scratch.data(), context.scratch.data() + got);
            continue;
        }
        const int reason = SSL_get_error(ssl_, result);
        if (reason == SSL_ERROR_WANT_READ || reason == SSL_ERROR_WANT_WRITE) {
            return true;
        }
        Fail(context, reason == SSL_ERROR_ZERO_RETURN ? "closed by the hub" : "TLS read: " + ErrorText());
        return false;
    }
}

void ScLoadPeer::ParseUpgradeResponse(ScPeerContext& context) {
    const std::string_view text(reinterpret_cast<const char*>(in_.data()), in_.size());
    const std::size_t end = text.find("\r\n\r\n");
    if (end == std::string_view::npos) {
        if (in_.size() > kMaxHttpHead) {
            Fail(context, "upgrade: no end of the response head");
        }
        return;
    }
    const std::string_view head = text.substr(0, end + 4);
    if (ZyrTest::HttpStatusCode(head) != 101 ||
        ZyrTest::HttpHeaderValue(head, "Sec-WebSocket-Accept") != ZyrTest::WebSocketAcceptFor(upgradeKey_)) {
        Fail(context, "upgrade refused: " + std::string(head.substr(0, head.find("\r\n"))));
        return;
    }
    in_.erase(in_.begin(), in_.begin() + static_cast<std::ptrdiff_t>(head.size()));
    std::uint8_t request[kConnectMessageLength];
    WriteConnectMessage(request, kScConnectRequest, 1, plan_.vmac, plan_.uuid);
    Queue(request, sizeof request);
    state_ = State::Joining;
    Flush(context);
}

void ScLoadPeer::ParseFrames(ScPeerContext& context) {
    std::size_t at = 0;
    while (fd_ >= 0 && in_.size() - at >= 2) {
        const std::uint8_t* frame = in_.data() + at;
        const std::size_t available = in_.size() - at;
        std::size_t header = 2;
        std::size_t length = frame[1] & 0x7F;
        if (length == 126) {
            header = 4;
            if (available < header) {
                break;
            }
            length = static_cast<std::size_t>(frame[2]) << 8 | frame[3];
        } else if (length == 127) {
            header = 10;
            if (available < header) {
                break;
            }
            length = 0;
            for (std::size_t i = 2; i < 10; ++i) {
                length = length << 8 | frame[i];
            }
        }
        if ((frame[1] & kMasked) != 0 || available - header < length) {
            if ((frame[1] & kMasked) != 0) {
                Fail(context, "masked frame from the hub");
            }
            break;
        }
        const std::uint8_t opcode = frame[0] & 0x0F;
        const bool final = (frame[0] & kFinal) != 0;
        const std::uint8_t* payload = frame + header;
        at += header + length;
        if (opcode == kOpPing) {
            QueueFrame(kOpPong, payload, length);
        } else if (opcode == kOpClose) {
            Fail(context, "close frame from the hub");
        } else if (opcode == kOpBinary && final && fragments_.empty()) {
            OnMessage(payload, length, context);
        } else if (opcode == kOpBinary || opcode == kOpContinuation) {
            fragments_.insert(fragments_.end(), payload, payload + length);
            if (final) {
                OnMessage(fragments_.data(), fragments_.size(), context);
                fragments_.clear();
            }
        } else if (opcode != kOpPong) {
            context.counters.corrupted.fetch_add(1, std::memory_order_relaxed);
        }
    }
    in_.erase(in_.begin(), in_.begin() + static_cast<std::ptrdiff_t>(std::min(at, in_.size())));
    Flush(context);
}

void ScLoadPeer::OnMessage(const std::uint8_t* message, std::size_t length, ScPeerContext& context) {
    if (length < 4) {
        context.counters.corrupted.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    switch (message[0]) {
    case kScEncapsulatedNpdu:
        OnLoadMessage(message, length, context);
        break;
    case kScConnectAccept:
        if (state_ == State::Joining) {
            state_ = State::Ready;
            context.counters.suite.store(SSL_CIPHER_get_name(SSL_get_current_cipher(ssl_)));
            context.counters.ready.fetch_add(1, std::memory_order_relaxed);
        }
        break;
    case kScHeartbeatAck:
        context.counters.heartbeatAcks.fetch_add(1, std::memory_order_relaxed);
        break;
    case kScResult:
        context.counters.naks.fetch_add(1, std::memory_order_relaxed);
        if (state_ == State::Joining) {
            Fail(context, "the hub refused the Connect-Request");
        }
        break;
    case kScHeartbeatRequest: {
        std::uint8_t ack[4];
        WriteControlMessage(ack, kScHeartbeatAck, static_cast<std::uint16_t>(message[2] << 8 | message[3]));
        Queue(ack, sizeof ack);
        break;
    }
    default:
        break;
    }
}

void ScLoadPeer::OnLoadMessage(const std::uint8_t* message, std::size_t length, ScPeerContext& context) {
    const ScLoadDelivery delivery = CheckLoadMessage(
        message, length, context.plan.options.npdu,
        [](const void* plan, std::uint32_t stream) -> const ScVmac* {
            const auto& streams = static_cast<const ScLoadPlan*>(plan)->streams;
            return stream < streams.size() ? &static_cast<const ScLoadPlan*>(plan)->peers[streams[stream]->sender]->vmac
                                           : nullptr;
        },
        &context.plan);
    if (!delivery.valid || static_cast<long>(delivery.stream) != plan_.receiveStream) {
        context.counters.corrupted.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    if (delivery.sequence < nextSequence_) {
        context.counters.reordered.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    nextSequence_ = delivery.sequence + 1;
    context.latency.Add(static_cast<std::uint64_t>(SteadyNs()) - delivery.sendNs);
    context.counters.delivered.fetch_add(1, std::memory_order_relaxed);
    plan_.received.fetch_add(1, std::memory_order_release);
}

void ScLoadPeer::QueueFrame(std::uint8_t opcode, const std::uint8_t* payload, std::size_t length) {
    std::uint8_t header[8];
    std::size_t size = 2;
    header[0] = static_cast<std::uint8_t>(kFinal | opcode);
    if (length < 126) {
        header[1] = static_cast<std::uint8_t>(kMasked | length);
    } else {
        header[1] = kMasked | 126;
        header[2] = static_cast<std::uint8_t>(length >> 8);
        header[3] = static_cast<std::uint8_t>(length);
        size = 4;
    }
    std::memcpy(header + size, mask_, sizeof mask_);
    size += sizeof mask_;
    const std::size_t at = out_.size();
    out_.resize(at + size + length);
    std::memcpy(out_.data() + at, header, size);
    std::uint8_t* masked = out_.data() + at + size;
    for (std::size_t i = 0; i < length; ++i) {
        masked[i] = static_cast<std::uint8_t>(payload[i] ^ mask_[i & 3]);
    }
}

void ScLoadPeer::Queue(const std::uint8_t* message, std::size_t length) { QueueFrame(kOpBinary, message, length); }

void ScLoadPeer::Flush(ScPeerContext& context) {
    while (fd_ >= 0 && outSent_ < out_.size()) {
        std::size_t written = 0;
        const int result = SSL_write_ex(ssl_, out_.data() + outSent_, out_.size() - outSent_, &written);
        if (result == 1) {
            outSent_ += written;
            continue;
        }
        const int reason = SSL_get_error(ssl_, result);
        if (reason == SSL_ERROR_WANT_WRITE || reason == SSL_ERROR_WANT_READ) {
            wantWrite_ = true;
            Watch(context, true);
            return;
        }
        Fail(context, "TLS write: " + ErrorText());
        return;
    }
    out_.clear();
    outSent_ = 0;
    if (wantWrite_ || watched_ != EPOLLIN) {
        wantWrite_ = false;
        Watch(context, false);
    }
}

}  // namespace ZyrBench
