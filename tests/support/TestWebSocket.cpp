/*
 * Speaks WebSocket over a TLS stream, from the HTTP head of the handshake to the closing frames.
 * Everything received goes through Fill into one buffer, and ReadHttpHead, ReadBody and
 * ReceiveMessage each consume only their own part, so frames that arrive together with the HTTP
 * head are kept. ReceiveMessage also answers pings and closes, and records the close state that
 * WaitForClose and the accessors report. The free functions at the end pick values out of an HTTP
 * head and compute the accept key.
 */
#include "tests/support/TestWebSocket.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cctype>
#include <random>

namespace ZyrTest {

bool TestWebSocket::SendFrame(WsOpcode opcode, bool final, std::span<const std::uint8_t> payload,
                              TestDeadline deadline) {
    std::vector<std::uint8_t> frame;
    // The longest header is 14 octets: 2 fixed, 8 of extended length and 4 of mask.
    frame.reserve(payload.size() + 14);
    frame.push_back(static_cast<std::uint8_t>((final ? 0x80 : 0x00) | static_cast<std::uint8_t>(opcode)));
    const std::uint8_t maskBit = client_ ? 0x80 : 0x00;
    // The shortest of three length forms is used. A payload of 300 octets gets the marker 126
    // followed by 0x01 0x2C, high octet first; above 65535 the marker is 127 with eight octets.
    if (payload.size() < 126) {
        frame.push_back(static_cast<std::uint8_t>(maskBit | payload.size()));
    } else if (payload.size() <= 0xFFFF) {
        frame.push_back(static_cast<std::uint8_t>(maskBit | 126));
        frame.push_back(static_cast<std::uint8_t>(payload.size() >> 8));
        frame.push_back(static_cast<std::uint8_t>(payload.size()));
    } else {
        frame.push_back(static_cast<std::uint8_t>(maskBit | 127));
        for (int shift = 56; shift >= 0; shift -= 8) {
            frame.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(payload.size()) >> shift));
        }
    }
    // A server sends no mask, and the zeros kept here leave its payload unchanged by the XOR
    // below.
    std::uint8_t mask[4] = {0, 0, 0, 0};
    if (client_) {
        static thread_local std::mt19937 random(std::random_device{}());
        for (auto& octet : mask) {
            octet = static_cast<std::uint8_t>(random());
        }
        frame.insert(frame.end(), mask, mask + 4);
    }
    for (std::size_t i = 0; i < payload.size(); ++i) {
        frame.push_back(static_cast<std::uint8_t>(payload[i] ^ mask[i % 4]));
    }
    return stream_.WriteAll(frame.data(), frame.size(), deadline);
}

// The payload is the code, high octet first, then the reason: 1000 becomes 0x03 0xE8. sentClose_
// is set before sending, so that ReceiveMessage takes a later close frame as the answer and does
// not reply to it.
bool TestWebSocket::SendClose(std::uint16_t code, std::string_view reason, TestDeadline deadline) {
    std::vector<std::uint8_t> payload{static_cast<std::uint8_t>(code >> 8), static_cast<std::uint8_t>(code)};
    payload.insert(payload.end(), reason.begin(), reason.end());
    sentClose_ = true;
    return SendFrame(WsOpcode::Close, true, payload, deadline);
}

// Reads until the buffer holds at least wanted octets in total, not that many more. It may hold
// extra, and what has arrived stays there after a failure. A time-out leaves ended_ alone, so the
// caller may try again; an ended connection or a TLS failure sets it.
bool TestWebSocket::Fill(std::size_t wanted, TestDeadline deadline) {
    std::uint8_t chunk[16384];
    while (buffer_.size() < wanted) {
        const long got = stream_.Read(chunk, sizeof chunk, deadline);
        if (got <= 0) {
            ended_ = ended_ || got == 0 || stream_.Error() != "timed out";
            return false;
        }
        buffer_.insert(buffer_.end(), chunk, chunk + got);
    }
    return true;
}

// The count must not exceed the buffer size; callers make sure of that with Fill or by measuring
// the buffer first.
void TestWebSocket::Consume(std::size_t count) {
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(count));
}

// Takes one frame per round and returns once a data frame has its final bit set. After a close
// frame has been seen, it returns nothing without reading.
std::optional<WsMessage> TestWebSocket::ReceiveMessage(TestDeadline deadline) {
    WsMessage message;
    bool started = false;
    while (!sawClose_) {
        if (!Fill(2, deadline)) {
            return std::nullopt;
        }
        const bool final = (buffer_[0] & 0x80) != 0;
        const auto opcode = static_cast<WsOpcode>(buffer_[0] & 0x0F);
        const bool masked = (buffer_[1] & 0x80) != 0;
        std::uint64_t length = buffer_[1] & 0x7F;
        std::size_t header = 2;
        if (length == 126 || length == 127) {
            const std::size_t extra = length == 126 ? 2 : 8;
            // The wanted sizes count from the start of the frame, because nothing is consumed
            // until the frame is complete. A deadline in mid-frame thus leaves its octets for the
            // next call to parse from the beginning.
            if (!Fill(2 + extra, deadline)) {
                return std::nullopt;
            }
            length = 0;
            for (std::size_t i = 0; i < extra; ++i) {
                // High octet first: 0x01 0x2C gives 1 * 256 + 44 = 300.
                length = (length << 8) | buffer_[2 + i];
            }
            header += extra;
        }
        // The mask follows the length octets: at offset 2, 4 or 10, depending on the length form.
        const std::size_t maskAt = header;
        header += masked ? 4 : 0;
        if (!Fill(header + length, deadline)) {
            return std::nullopt;
        }
        std::vector<std::uint8_t> payload(buffer_.begin() + static_cast<std::ptrdiff_t>(header),
                                          buffer_.begin() + static_cast<std::ptrdiff_t>(header + length));
        if (masked) {
            for (std::size_t i = 0; i < payload.size(); ++i) {
                payload[i] ^= buffer_[maskAt + i % 4];
            }
        }
        Consume(header + length);
        switch (opcode) {
        case WsOpcode::Close:
            sawClose_ = true;
            // A close frame may carry no code; closeCode_ then stays empty and the answer below
            // uses 1000.
            if (payload.size() >= 2) {
                closeCode_ = static_cast<std::uint16_t>((payload[0] << 8) | payload[1]);
                closeReason_.assign(payload.begin() + 2, payload.end());
            }
            if (!sentClose_) {
                // The exchange empties the list, so these messages go out once, and ahead of our
                // close frame.
                for (const auto& crossing : std::exchange(beforeCloseAnswer_, {})) {
                    SendFrame(WsOpcode::Binary, true, crossing, deadline);
                }
                SendClose(closeCode_.value_or(1000), {}, deadline);
            }
            return std::nullopt;
        case WsOpcode::Ping:
            SendFrame(WsOpcode::Pong, true, payload, deadline);
            break;
        case WsOpcode::Pong:
            break;
        default:
            // Only the first frame sets opcode and masked, since later fragments carry the
            // continuation opcode. Pings and pongs between fragments leave the collected payload
            // untouched.
            if (!started) {
                message.opcode = opcode;
                message.masked = masked;
                started = true;
            }
            message.payload.insert(message.payload.end(), payload.begin(), payload.end());
            if (final) {
                return message;
            }
        }
    }
    return std::nullopt;
}

// ReceiveMessage returns after each data message, hence the loop. True also covers a connection
// that ended without a close frame; SawCloseFrame tells the two apart.
bool TestWebSocket::WaitForClose(TestDeadline deadline) {
    while (!sawClose_ && !ended_ && TestClock::now() < deadline) {
        ReceiveMessage(deadline);
    }
    return sawClose_ || ended_;
}

std::optional<std::string> TestWebSocket::ReadHttpHead(TestDeadline deadline) {
    static constexpr std::string_view kEnd = "\r\n\r\n";
    for (;;) {
        const auto found = std::search(buffer_.begin(), buffer_.end(), kEnd.begin(), kEnd.end());
        if (found != buffer_.end()) {
            std::string head(buffer_.begin(), found + static_cast<std::ptrdiff_t>(kEnd.size()));
            Consume(head.size());
            return head;
        }
        // Asking for one octet more than is buffered forces at least one new read before the next
        // search.
        if (!Fill(buffer_.size() + 1, deadline)) {
            return std::nullopt;
        }
    }
}

std::string TestWebSocket::ReadBody(std::size_t length, TestDeadline deadline) {
    // The result is not needed: on a deadline or an ended connection, the body is whatever has
    // arrived, possibly shorter than length.
    Fill(length, deadline);
    const std::size_t count = std::min(length, buffer_.size());
    std::string body(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(count));
    Consume(count);
    return body;
}

std::string HttpHeaderValue(std::string_view head, std::string_view name) {
    // The search starts at the first line break, so the request or status line is never taken for
    // a header.
    std::size_t at = head.find("\r\n");
    while (at != std::string_view::npos && at + 2 < head.size()) {
        const std::size_t start = at + 2;
        const std::size_t end = head.find("\r\n", start);
        const std::string_view line = head.substr(start, end - start);
        const std::size_t colon = line.find(':');
        // Comparing the colon's position with the name's length first makes sure the line is long
        // enough for std::equal and rules out names that merely start alike. The first matching
        // line wins.
        if (colon == name.size() &&
            std::equal(name.begin(), name.end(), line.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            })) {
            std::string_view value = line.substr(colon + 1);
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) {
                value.remove_prefix(1);
            }
            while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) {
                value.remove_suffix(1);
            }
            return std::string(value);
        }
        // On a last line without a line break, end is npos, which ends the loop.
        at = end;
    }
    return {};
}

// Reads exactly three digits after the first blank. In "HTTP/1.1 101 Switching Protocols" the
// blank is at 8, so positions 9 to 11 give 1, 10, 101. A head too short for them, or a non-digit
// among them, gives 0.
int HttpStatusCode(std::string_view head) {
    const std::size_t blank = head.find(' ');
    if (head.substr(0, 5) != "HTTP/" || blank == std::string_view::npos || blank + 4 > head.size()) {
        return 0;
    }
    int code = 0;
    for (std::size_t i = blank + 1; i < blank + 4; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(head[i]))) {
            return 0;
        }
        code = code * 10 + (head[i] - '0');
    }
    return code;
}

// The key is used as its text, not decoded, with the fixed RFC 6455 GUID appended. The 20-octet
// SHA-1 digest becomes 28 Base64 characters, well within the 64-octet buffer; the returned length
// leaves out the terminating zero.
std::string WebSocketAcceptFor(std::string_view key) {
    const std::string joined = std::string(key) + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(joined.data()), joined.size(), digest);
    unsigned char encoded[64] = {};
    const int length = EVP_EncodeBlock(encoded, digest, SHA_DIGEST_LENGTH);
    return std::string(reinterpret_cast<const char*>(encoded), static_cast<std::size_t>(length));
}

}  // namespace ZyrTest
