/*
 * Plays the device end of a BACnet/SC connection, as a WebSocket client over TLS. OpenTcp,
 * HandshakeTls and Upgrade must run in that order, and each builds on what the one before left in
 * the stream and WebSocket members; Connect chains them and stops at the first that fails. After
 * that, messages go through the WebSocket, while SendRaw and WaitForEnd work on the stream below
 * it and so can be used at any stage once TCP is open. Each wait takes its own deadline and is
 * given the pump.
 */
#include "tests/support/ScTestPeer.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdlib>

#include "tests/support/TestSockets.h"

namespace ZyrTest {

ScTestPeer::ScTestPeer(ScTestPeerOptions options, TestPump pump) : options_(std::move(options)), pump_(std::move(pump)) {}

bool ScTestPeer::OpenTcp() {
    const int fd = ConnectTestTcp(options_.host, options_.port, Deadline(), pump_, error_, options_.from);
    if (fd < 0) {
        return false;
    }
    stream_ = std::make_unique<TestTlsStream>(fd, pump_);
    socket_ = std::make_unique<TestWebSocket>(*stream_, true);
    return true;
}

bool ScTestPeer::HandshakeTls() {
    // Built at the first handshake and kept, so a later handshake of the same peer reuses it.
    if (!context_) {
        context_ = MakeTestTlsContext(options_.tls, false, error_);
    }
    if (!context_ || !stream_) {
        return false;
    }
    if (!stream_->Handshake(context_.get(), false, Deadline())) {
        error_ = "TLS handshake: " + stream_->Error();
        return false;
    }
    return true;
}

bool ScTestPeer::Upgrade() {
    if (!stream_ || stream_->Ssl() == nullptr) {
        error_ = "no TLS session";
        return false;
    }
    // The 16 random octets encode to 24 base64 characters; with the NUL that EVP_EncodeBlock adds,
    // 25 of the 32 octets are used, and the key can be read as a C string.
    unsigned char nonce[16];
    RAND_bytes(nonce, sizeof nonce);
    unsigned char encoded[32] = {};
    EVP_EncodeBlock(encoded, nonce, sizeof nonce);
    const std::string key(reinterpret_cast<const char*>(encoded));

    std::string request = "GET " + options_.path + " HTTP/1.1\r\nHost: " + options_.host + ":" +
                          std::to_string(options_.port) +
                          "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: " + key +
                          "\r\nSec-WebSocket-Version: 13\r\n";
    if (options_.subprotocols) {
        request += "Sec-WebSocket-Protocol: " + *options_.subprotocols + "\r\n";
    }
    request += "\r\n";
    // One deadline covers both sending the request and waiting for the answer.
    const auto deadline = Deadline();
    if (!stream_->WriteAll(request.data(), request.size(), deadline)) {
        error_ = "sending the upgrade: " + stream_->Error();
        return false;
    }
    const auto head = socket_->ReadHttpHead(deadline);
    if (!head) {
        error_ = "no upgrade response: " + stream_->Error();
        return false;
    }
    // Stored before the status is judged, so a refused upgrade still leaves its status and headers
    // to the test, and its body to ReadResponseBody.
    responseHead_ = *head;
    httpStatus_ = HttpStatusCode(responseHead_);
    if (httpStatus_ != 101) {
        error_ = "upgrade refused with HTTP " + std::to_string(httpStatus_);
        return false;
    }
    // The hub has to derive this value from the random key of this very request, so a fixed or
    // repeated answer does not pass.
    if (ResponseHeader("Sec-WebSocket-Accept") != WebSocketAcceptFor(key)) {
        error_ = "wrong Sec-WebSocket-Accept";
        return false;
    }
    return true;
}

bool ScTestPeer::Connect() { return OpenTcp() && HandshakeTls() && Upgrade(); }

std::string ScTestPeer::ReadResponseBody() {
    // The length comes from the stored response head, so Upgrade must have read one first. A value
    // without digits counts as 0 octets.
    const std::string length = ResponseHeader("Content-Length");
    return socket_ ? socket_->ReadBody(static_cast<std::size_t>(std::strtoul(length.c_str(), nullptr, 10)), Deadline())
                   : std::string();
}

bool ScTestPeer::SendBinary(std::span<const std::uint8_t> payload) {
    return socket_ && socket_->SendFrame(WsOpcode::Binary, true, payload, Deadline());
}

bool ScTestPeer::SendText(std::string_view text) {
    return socket_ && socket_->SendFrame(WsOpcode::Text, true,
                                         {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, Deadline());
}

// Sizes {3, 4, 2} over 9 octets send a Binary frame from offset 0, then Continuation frames from 3
// and 7, the last with the final flag. The sizes must not add up to more than the payload, as
// subspan does not check. An empty list sends nothing and returns true.
bool ScTestPeer::SendFragmented(std::span<const std::uint8_t> payload, const std::vector<std::size_t>& sizes) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const auto opcode = i == 0 ? WsOpcode::Binary : WsOpcode::Continuation;
        if (!socket_ || !socket_->SendFrame(opcode, i + 1 == sizes.size(), payload.subspan(at, sizes[i]), Deadline())) {
            return false;
        }
        at += sizes[i];
    }
    return true;
}

bool ScTestPeer::SendClose(std::uint16_t code, std::string_view reason) {
    return socket_ && socket_->SendClose(code, reason, Deadline());
}

std::optional<WsMessage> ScTestPeer::Receive() { return Receive(options_.timeout); }

std::optional<WsMessage> ScTestPeer::Receive(std::chrono::milliseconds timeout) {
    return socket_ ? socket_->ReceiveMessage(TestClock::now() + timeout) : std::nullopt;
}

bool ScTestPeer::SendRaw(std::span<const std::uint8_t> octets) {
    if (!stream_) {
        return false;
    }
    // Without a TLS session the octets go out in plain, which lets a test send something other
    // than a handshake to the hub's TLS port.
    return stream_->Ssl() != nullptr ? stream_->WriteAll(octets.data(), octets.size(), Deadline())
                                     : stream_->WritePlain(octets.data(), octets.size());
}

bool ScTestPeer::WaitForEnd(std::chrono::milliseconds timeout) {
    if (!stream_ || stream_->Fd() < 0) {
        return false;
    }
    // A single deadline for the whole loop, so a hub that keeps sending cannot stretch the wait.
    const auto deadline = TestClock::now() + timeout;
    char buffer[4096];
    for (;;) {
        if (stream_->Ssl() == nullptr) {
            if (!WaitForSocket(stream_->Fd(), false, deadline, pump_)) {
                return false;
            }
            if (ReceiveTestSocket(stream_->Fd(), buffer, sizeof buffer) <= 0) {
                return true;  // the end, or a reset
            }
            continue;
        }
        // Reading through TLS is needed here to tell the end of the session from data. A negative
        // result is ambiguous: before the deadline it is a failed connection and counts as ended,
        // after it the time simply ran out.
        const long got = stream_->Read(buffer, sizeof buffer, deadline);
        if (got <= 0) {
            return got == 0 || TestClock::now() < deadline;  // the end, or a TLS failure before the deadline
        }
    }
}

bool ScTestPeer::WaitForClose() { return socket_ && socket_->WaitForClose(Deadline()); }

void ScTestPeer::Drop() {
    if (stream_) {
        stream_->Drop();
    }
}

}  // namespace ZyrTest
