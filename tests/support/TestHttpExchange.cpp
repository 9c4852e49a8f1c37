/*
 * Carries out one HTTP exchange over a new connection, plain or TLS: connect, send the request,
 * collect octets until the stream ends, then parse them. One deadline, set before connecting, is
 * shared by the handshake, the writes and the reads. The socket is made non-blocking after
 * connecting, so that waiting happens in the stream's waits, which take that deadline. Failures
 * are reported in the answer's error text, and a separate helper builds request texts.
 */
#include "tests/support/TestHttpExchange.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include <cctype>

#include "tests/support/TestSockets.h"

namespace ZyrTest {
namespace {

std::string Lower(std::string text) {
    for (char& c : text) {
        // tolower is undefined for negative values, which a plain char can hold, hence the cast to
        // unsigned char first.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

void Parse(const std::string& raw, TestHttpAnswer& answer) {
    const std::size_t end = raw.find("\r\n\r\n");
    if (end == std::string::npos) {
        answer.error = "no complete header block in " + std::to_string(raw.size()) + " octets";
        return;
    }
    std::size_t at = raw.find("\r\n");
    answer.statusLine = raw.substr(0, at);
    if (answer.statusLine.size() > 12) {
        // In "HTTP/1.1 200 OK" the code starts at index 9, after the eight characters of the
        // version and a space.
        answer.status = std::stoi(answer.statusLine.substr(9, 3));
    }
    // `at` stands on the line break before the next header. The break that ends the last header is
    // also the start of the blank-line marker, so `at` then equals `end` and the loop stops; with
    // no headers it does so at once.
    while (at < end) {
        const std::size_t next = raw.find("\r\n", at + 2);
        const std::string line = raw.substr(at + 2, next - at - 2);
        const std::size_t colon = line.find(':');
        std::string value = colon == std::string::npos ? std::string() : line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') {
            value.erase(0, 1);
        }
        answer.headers.emplace_back(Lower(line.substr(0, colon)), value);
        at = next;
    }
    // The body is whatever followed the headers, with no check against Content-Length and no
    // decoding of chunks; `complete` vouches for the header block alone.
    answer.body = raw.substr(end + 4);
    answer.complete = true;
}

// A connection to address:port from the source address, if any; loopback
// connects at once, before the server accepts. Non-blocking afterwards.
int Connect(const TestHttpTarget& target, std::string& error) {
    sockaddr_storage address{};
    const TestSocketLength length = TestSocketAddress(target.address, target.port, address);
    if (length == 0) {
        error = "no address: " + target.address;
        return -1;
    }
    const int fd = ::socket(address.ss_family, SOCK_STREAM, 0);
    sockaddr_storage source{};
    // Port 0 lets the system choose the source port. A length of 0 skips the bind.
    const TestSocketLength sourceLength =
        target.sourceAddress.empty() ? 0 : TestSocketAddress(target.sourceAddress, 0, source);
    if (sourceLength != 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&source), sourceLength) != 0) {
        error = "bind to " + target.sourceAddress + " failed";
        ::close(fd);
        return -1;
    }
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), length) != 0) {
        error = "connect failed";
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    return fd;
}

}  // namespace

// Parse stores names in lower case, so `name` must be lower case too. The first match wins, and a
// missing header looks the same as an empty one.
std::string TestHttpAnswer::Header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (key == name) {
            return value;
        }
    }
    return {};
}

TestHttpAnswer ExchangeHttp(const TestHttpTarget& target, const std::string& request) {
    TestHttpAnswer answer;
    const TestDeadline deadline = TestClock::now() + target.timeout;
    // Calling an empty std::function throws, so a target without a pump gets one that does
    // nothing.
    const TestPump pump = target.pump ? target.pump : TestPump([] {});
    const int fd = Connect(target, answer.error);
    if (fd < 0) {
        return answer;
    }
    TestTlsStream stream(fd, pump);
    if (target.tls != nullptr) {
        std::string error;
        const auto context = MakeTestTlsContext(*target.tls, false, error);
        if (!context || !stream.Handshake(context.get(), false, deadline)) {
            answer.error = "TLS: " + error + stream.Error();
            return answer;
        }
        if (!stream.WriteAll(request.data(), request.size(), deadline)) {
            answer.error = "write: " + stream.Error();
            return answer;
        }
    } else {
        for (std::size_t at = 0; at < request.size();) {
            // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE
            // that would end the test program. A partial send moves `at` on by what was taken.
            const ssize_t put = ::send(fd, request.data() + at, request.size() - at, MSG_NOSIGNAL);
            if (put > 0) {
                at += static_cast<std::size_t>(put);
            } else if ((put < 0 && errno != EAGAIN && errno != EWOULDBLOCK) || !stream.WaitFor(true, deadline)) {
                break;  // the server may answer before it read everything
            }
        }
    }
    std::string raw;
    char buffer[16384];
    // No length is looked at while reading, so a server that keeps the connection open holds the
    // exchange until the deadline; a request can avoid that by asking for the connection to be
    // closed.
    while (true) {
        long got = 0;
        if (target.tls != nullptr) {
            got = stream.Read(buffer, sizeof buffer, deadline);
        } else {
            if (!stream.WaitFor(false, deadline)) {
                got = -1;
            } else {
                got = ::read(fd, buffer, sizeof buffer);
                if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                    continue;
                }
            }
        }
        if (got <= 0) {
            // The end of the stream and a failure are treated alike: what arrived so far is still
            // parsed.
            break;
        }
        raw.append(buffer, static_cast<std::size_t>(got));
    }
    Parse(raw, answer);
    return answer;
}

std::string HttpRequestText(const std::string& method, const std::string& path,
                            const std::vector<std::string>& headerLines, const std::string& body) {
    std::string text = method + " " + path + " HTTP/1.1\r\n";
    bool host = false;
    for (const std::string& line : headerLines) {
        // The comparison is case-sensitive, so only a line beginning exactly "Host:" holds back
        // the default one.
        host = host || line.rfind("Host:", 0) == 0;
        text += line + "\r\n";
    }
    if (!host) {
        text += "Host: 127.0.0.1\r\n";
    }
    // A POST states its length even when it is 0, so the server need not guess whether a body
    // follows.
    if (!body.empty() || method == "POST") {
        text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    }
    return text + "\r\n" + body;
}

}  // namespace ZyrTest
