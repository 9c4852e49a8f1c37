#pragma once

#include "tests/support/TestTlsStream.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ZyrTest {

enum class WsOpcode : std::uint8_t { Continuation = 0, Text = 1, Binary = 2, Close = 8, Ping = 9, Pong = 10 };

struct WsMessage {
    WsOpcode opcode = WsOpcode::Binary;
    std::vector<std::uint8_t> payload;
    bool masked = false;  // its first frame was masked
};

// RFC 6455 framing over a TestTlsStream, as client (masked frames) or server.
class TestWebSocket {
public:
    TestWebSocket(TestTlsStream& stream, bool client) : stream_(stream), client_(client) {}

    bool SendFrame(WsOpcode opcode, bool final, std::span<const std::uint8_t> payload, TestDeadline deadline);
    bool SendClose(std::uint16_t code, std::string_view reason, TestDeadline deadline);

    // The next data message, its fragments joined. Pings are answered; a close
    // frame is recorded (and answered, unless the other side is answering ours)
    // and ends the wait with nothing, as do the end of the connection and the deadline.
    std::optional<WsMessage> ReceiveMessage(TestDeadline deadline);
    // Reads and drops data until the close frame or the end of the connection.
    bool WaitForClose(TestDeadline deadline);

    // Binary messages sent when the other side's close frame is read, before
    // it is answered: messages that cross the close.
    void SendBeforeAnsweringClose(std::vector<std::vector<std::uint8_t>> messages) {
        beforeCloseAnswer_ = std::move(messages);
    }

    bool SawCloseFrame() const { return sawClose_; }
    std::optional<std::uint16_t> CloseCode() const { return closeCode_; }
    const std::string& CloseReason() const { return closeReason_; }
    bool Ended() const { return ended_; }

    // HTTP part of the handshake: the head up to the empty line, and body octets.
    std::optional<std::string> ReadHttpHead(TestDeadline deadline);
    std::string ReadBody(std::size_t length, TestDeadline deadline);

private:
    bool Fill(std::size_t wanted, TestDeadline deadline);
    void Consume(std::size_t count);

    TestTlsStream& stream_;
    bool client_;
    std::vector<std::uint8_t> buffer_;
    bool sawClose_ = false;
    bool sentClose_ = false;
    bool ended_ = false;
    std::optional<std::uint16_t> closeCode_;
    std::string closeReason_;
    std::vector<std::vector<std::uint8_t>> beforeCloseAnswer_;
};

// Value of the header `name` (case-insensitive) in an HTTP head; empty when absent.
std::string HttpHeaderValue(std::string_view head, std::string_view name);
// The status code of an HTTP response head; 0 when it has none.
int HttpStatusCode(std::string_view head);
// Sec-WebSocket-Accept for a Sec-WebSocket-Key.
std::string WebSocketAcceptFor(std::string_view key);

}  // namespace ZyrTest
