/*
 * Runs a small TLS server on one background thread, so a test can set its answers and look at what
 * it was sent. The constructor makes the certificates and opens the listening socket before it
 * starts the thread, which loops in Serve: accept, handshake, read a request, record it, wait out
 * a hold, answer, close. The test's calls and that thread share the answer, the flags and the
 * recorded requests under mutex_. One condition variable tells both of a new request and of a
 * changed hold.
 */
#include "tests/support/TestHttpsService.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <strings.h>
#include <chrono>
#include <cstdlib>

namespace ZyrTest {
namespace {

// Clients connect by address, and certificate checks match an address against an IP entry, not a
// DNS name or the common name.
TestCertificateOptions SiteOptions() {
    TestCertificateOptions options;
    options.subjectAltNames = {"IP:127.0.0.1"};
    return options;
}

// Reads until the header block and the Content-Length body are in; false when the peer stops first.
bool ReadRequest(SSL* ssl, TestServiceRequest& request) {
    std::string data;
    char buffer[4096];
    std::size_t headerEnd = std::string::npos;
    std::size_t wanted = 0;
    // With the blank line found at offset 60 and a Content-Length of 5, reading goes on until 60 +
    // 4 + 5 = 69 bytes are in. Until it is found the first test decides alone, so npos never
    // enters the sum.
    while (headerEnd == std::string::npos || data.size() < headerEnd + 4 + wanted) {
        const int got = SSL_read(ssl, buffer, sizeof buffer);
        if (got <= 0) {
            return false;
        }
        data.append(buffer, static_cast<std::size_t>(got));
        // Searches all the data again, since the four bytes may arrive split over two reads. Once
        // headerEnd is set the headers are not parsed again.
        if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
            std::size_t at = data.find("\r\n");
            request.requestLine = data.substr(0, at);
            // `at` stands on the line end before the next header, so the header starts at at + 2.
            // The last header ends at headerEnd itself, which stops the loop; a request without
            // headers never enters it.
            while (at < headerEnd) {
                const std::size_t next = data.find("\r\n", at + 2);
                const std::string line = data.substr(at + 2, next - at - 2);
                const std::size_t colon = line.find(':');
                if (colon != std::string::npos) {
                    const std::size_t value = line.find_first_not_of(' ', colon + 1);
                    request.headers.emplace_back(line.substr(0, colon),
                                                 value == std::string::npos ? "" : line.substr(value));
                }
                at = next;
            }
            // Without the header strtoul reads an empty text and gives 0, so the request ends with
            // its header block.
            wanted = std::strtoul(request.Header("Content-Length").c_str(), nullptr, 10);
        }
    }
    request.body = data.substr(headerEnd + 4, wanted);
    return true;
}

}  // namespace

std::string TestServiceRequest::Header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (::strcasecmp(key.c_str(), name.c_str()) == 0) {
            return value;
        }
    }
    return {};
}

TestHttpsService::TestHttpsService()
    : ca_(pki_.MakeRoot("service-ca")), site_(pki_.MakeLeaf("service", ca_, SiteOptions())) {
    ::setenv("SSL_CERT_FILE", ca_.certPath.c_str(), 1);
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, so the system picks a free one; getsockname reads it back after the bind.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 8);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, because Serve uses the listener and the certificate paths.
    thread_ = std::thread([this] { Serve(); });
}

TestHttpsService::~TestHttpsService() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
        // Serve may be waiting for hold_ to clear and does not look at stop_ there, so the join
        // would never return if the hold stayed on.
        hold_ = false;
        changed_.notify_all();
    }
    thread_.join();
    ::close(listener_);
    ::unsetenv("SSL_CERT_FILE");
}

std::string TestHttpsService::Url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
}

// Also applies to a request being held: Serve reads status and body only after the hold ends.
void TestHttpsService::Answer(int status, const std::string& body) {
    const std::lock_guard lock(mutex_);
    status_ = status;
    body_ = body;
}

void TestHttpsService::Hold(bool hold) {
    const std::lock_guard lock(mutex_);
    hold_ = hold;
    changed_.notify_all();
}

bool TestHttpsService::WaitForRequests(std::size_t count) {
    std::unique_lock lock(mutex_);
    // `count` is the total since construction, so after one request a wait for 2 needs just one
    // more.
    return changed_.wait_for(lock, std::chrono::seconds(30), [&] { return requests_.size() >= count; });
}

std::vector<TestServiceRequest> TestHttpsService::Requests() {
    const std::lock_guard lock(mutex_);
    return requests_;
}

void TestHttpsService::Serve() {
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate_file(context, site_.certPath.c_str(), SSL_FILETYPE_PEM);
    SSL_CTX_use_PrivateKey_file(context, site_.keyPath.c_str(), SSL_FILETYPE_PEM);
    while (true) {
        {
            const std::lock_guard lock(mutex_);
            if (stop_) {
                break;
            }
        }
        pollfd ready{listener_, POLLIN, 0};
        // The 50 ms limit lets the loop look at stop_ again while nobody connects.
        if (::poll(&ready, 1, 50) <= 0) {
            continue;
        }
        const int connection = ::accept(listener_, nullptr, nullptr);
        if (connection < 0) {
            continue;
        }
        SSL* ssl = SSL_new(context);
        SSL_set_fd(ssl, connection);
        TestServiceRequest request;
        if (SSL_accept(ssl) == 1 && ReadRequest(ssl, request)) {
            std::unique_lock lock(mutex_);
            // Recorded before the hold, so a test can see the request while its client still
            // waits. The wait below gives up the mutex, which lets Answer and Hold in.
            requests_.push_back(request);
            changed_.notify_all();
            changed_.wait(lock, [this] { return !hold_; });
            const std::string answer = "HTTP/1.1 " + std::to_string(status_) +
                                       " Answer\r\nContent-Length: " + std::to_string(body_.size()) +
                                       "\r\nConnection: close\r\n\r\n" + body_;
            // The answer is a local copy by now, so a slow client does not keep the mutex from the
            // test.
            lock.unlock();
            SSL_write(ssl, answer.data(), static_cast<int>(answer.size()));
            SSL_shutdown(ssl);
        }
        SSL_free(ssl);
        ::close(connection);
    }
    SSL_CTX_free(context);
}

}  // namespace ZyrTest
