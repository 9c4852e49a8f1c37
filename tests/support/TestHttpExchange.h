#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/TestTlsStream.h"

namespace ZyrTest {

// One HTTP answer as a test reads it off the socket.
struct TestHttpAnswer {
    bool complete = false;  // the status line and the header block came
    int status = 0;
    std::string statusLine;
    std::vector<std::pair<std::string, std::string>> headers;  // names in lower case, in order
    std::string body;
    std::string error;

    // The value of the first header of that (lower-case) name; empty when none.
    std::string Header(const std::string& name) const;
};

// Where and how a test talks HTTP: to address:port, over TLS when `tls`
// is set, with the pump called while it waits.
struct TestHttpTarget {
    std::uint16_t port = 0;
    TestPump pump;
    const TestTlsConfig* tls = nullptr;
    std::string address = "127.0.0.1";  // an IPv4 or IPv6 loopback address
    std::string sourceAddress;          // a loopback address of its family to connect from; empty: any
    std::chrono::milliseconds timeout = std::chrono::seconds(20);
};

// Sends `request` as it stands and reads until the server closes the
// connection (or the time is up).
TestHttpAnswer ExchangeHttp(const TestHttpTarget& target, const std::string& request);

// A request text: the method and path, the extra header lines (each
// without its line end), "Host: 127.0.0.1" unless one of them begins "Host:", a Content-Length when there is a body
// or the method is POST, and the body.
std::string HttpRequestText(const std::string& method, const std::string& path,
                            const std::vector<std::string>& headerLines = {}, const std::string& body = {});

}  // namespace ZyrTest
