#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TestPki.h"

namespace ZyrTest {

// One request as the service read it off the socket.
struct TestServiceRequest {
    std::string requestLine;
    std::vector<std::pair<std::string, std::string>> headers;  // names as sent, in order
    std::string body;

    // The value of the first header of that name (any case); empty when none.
    std::string Header(const std::string& name) const;
};

// An HTTPS service on 127.0.0.1 with a certificate of the test's own CA,
// which the process trusts (SSL_CERT_FILE) while the service lives. A
// thread of its own takes one connection at a time, reads one request with
// a Content-Length body, records it and answers `status` and `body`; while
// `Hold` is on it keeps the request waiting unanswered.
class TestHttpsService {
public:
    TestHttpsService();
    ~TestHttpsService();
    TestHttpsService(const TestHttpsService&) = delete;
    TestHttpsService& operator=(const TestHttpsService&) = delete;

    std::string Url(const std::string& path) const;
    void Answer(int status, const std::string& body);
    void Hold(bool hold);
    // Waits up to 30 s until `count` requests have come; false when they did not.
    bool WaitForRequests(std::size_t count);
    std::vector<TestServiceRequest> Requests();

private:
    void Serve();

    TestPki pki_;
    const TestCertificate& ca_;
    const TestCertificate& site_;
    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    int status_ = 200;
    std::string body_ = "ok";
    bool hold_ = false;
    bool stop_ = false;
    std::vector<TestServiceRequest> requests_;
    std::thread thread_;
};

}  // namespace ZyrTest
