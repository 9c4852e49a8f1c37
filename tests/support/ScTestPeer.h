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
#include <vector>

namespace ZyrTest {

struct ScTestPeerOptions {
    std::string host = "127.0.0.1";
    std::string from;  // the address the connection comes from; empty: the system's choice
    std::uint16_t port = 0;
    std::string path = "/";
    // Value of the Sec-WebSocket-Protocol header; nullopt leaves the header out.
    std::optional<std::string> subprotocols = std::string("hub.bsc.bacnet.org");
    TestTlsConfig tls;  // caFile checks the hub; certFile/keyFile are the peer's own (empty: no certificate)
    std::chrono::milliseconds timeout{5000};
};

// A BACnet/SC device for tests: dials a hub over TCP, TLS and a WebSocket
// upgrade, each step callable on its own, then exchanges binary frames.
// Every wait runs the pump, so the hub may be serviced on the same thread.
class ScTestPeer {
public:
    explicit ScTestPeer(ScTestPeerOptions options, TestPump pump = {});

    bool OpenTcp();
    bool HandshakeTls();
    bool Upgrade();  // true on "101 Switching Protocols" with a correct accept key
    bool Connect();  // the three steps

    int HttpStatus() const { return httpStatus_; }
    const std::string& ResponseHead() const { return responseHead_; }
    std::string ResponseHeader(std::string_view name) const { return HttpHeaderValue(responseHead_, name); }
    // The body of a refused upgrade (Content-Length octets).
    std::string ReadResponseBody();

    bool SendBinary(std::span<const std::uint8_t> payload);
    bool SendText(std::string_view text);
    // One message in fragments of the given sizes (their sum is the message length).
    bool SendFragmented(std::span<const std::uint8_t> payload, const std::vector<std::size_t>& sizes);
    bool SendClose(std::uint16_t code, std::string_view reason = {});
    // Octets as they stand, outside any WebSocket frame: through TLS once it
    // runs, else on the TCP connection.
    bool SendRaw(std::span<const std::uint8_t> octets);
    // Reads and drops whatever comes until the other side ends the
    // connection (TCP or TLS); false when it still runs after `timeout`.
    bool WaitForEnd(std::chrono::milliseconds timeout);

    std::optional<WsMessage> Receive();
    std::optional<WsMessage> Receive(std::chrono::milliseconds timeout);
    bool WaitForClose();
    bool SawCloseFrame() const { return socket_ && socket_->SawCloseFrame(); }
    std::optional<std::uint16_t> CloseCode() const { return socket_ ? socket_->CloseCode() : std::nullopt; }
    std::string CloseReason() const { return socket_ ? socket_->CloseReason() : std::string(); }
    // Closed by the other side (close frame or end of the connection).
    bool Closed() const { return socket_ && (socket_->SawCloseFrame() || socket_->Ended()); }

    // Closes the TCP connection at once, without a close frame.
    void Drop();
    TestTlsStream* Stream() { return stream_.get(); }
    const std::string& Error() const { return error_; }

private:
    TestDeadline Deadline() const { return TestClock::now() + options_.timeout; }

    ScTestPeerOptions options_;
    TestPump pump_;
    ZyrSc::OpenSslPtr<SSL_CTX> context_;
    std::unique_ptr<TestTlsStream> stream_;
    std::unique_ptr<TestWebSocket> socket_;
    std::string responseHead_;
    int httpStatus_ = 0;
    std::string error_;
};

}  // namespace ZyrTest
