#pragma once

#include "tests/support/TestTlsStream.h"
#include "tests/support/TestWebSocket.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ZyrTest {

struct ScTestHubServerOptions {
    TestTlsConfig tls;  // the hub's own certificate; caFile and requirePeerCert check the connecting side
    std::string subprotocol = "hub.bsc.bacnet.org";
    std::chrono::milliseconds timeout{5000};
};

// A remote hub for tests of the hub connector: listens on 127.0.0.1 (an
// ephemeral port), takes one connection at a time through TLS and the
// WebSocket upgrade, then exchanges binary frames. Waits run the pump.
class ScTestHubServer {
public:
    explicit ScTestHubServer(ScTestHubServerOptions options, TestPump pump = {});
    ~ScTestHubServer();
    ScTestHubServer(const ScTestHubServer&) = delete;
    ScTestHubServer& operator=(const ScTestHubServer&) = delete;

    std::uint16_t Port() const { return port_; }
    std::string Uri(std::string_view path = "/") const;  // wss://127.0.0.1:<port><path>

    // Takes the next connection: TCP, TLS and upgrade (answered with 101 and the subprotocol).
    bool Accept();
    // Takes the next TCP connection and tries TLS only: false when the handshake fails.
    bool AcceptTls();
    const std::string& RequestHead() const { return requestHead_; }
    std::string RequestHeader(std::string_view name) const { return HttpHeaderValue(requestHead_, name); }

    bool SendBinary(std::span<const std::uint8_t> payload);
    // Binary messages sent when the node's close frame is read, before it is
    // answered.
    void SendBeforeAnsweringClose(std::vector<std::vector<std::uint8_t>> messages) {
        if (socket_) {
            socket_->SendBeforeAnsweringClose(std::move(messages));
        }
    }
    bool SendClose(std::uint16_t code, std::string_view reason = {});
    std::optional<WsMessage> Receive();
    std::optional<WsMessage> Receive(std::chrono::milliseconds timeout);
    bool WaitForClose();
    std::optional<std::uint16_t> CloseCode() const { return socket_ ? socket_->CloseCode() : std::nullopt; }
    bool Closed() const { return socket_ && (socket_->SawCloseFrame() || socket_->Ended()); }
    void Drop();
    const std::string& Error() const { return error_; }

private:
    TestDeadline Deadline() const { return TestClock::now() + options_.timeout; }

    ScTestHubServerOptions options_;
    TestPump pump_;
    int listenFd_ = -1;
    std::uint16_t port_ = 0;
    ZyrSc::OpenSslPtr<SSL_CTX> context_;
    std::unique_ptr<TestTlsStream> stream_;
    std::unique_ptr<TestWebSocket> socket_;
    std::string requestHead_;
    std::string error_;
};

}  // namespace ZyrTest
