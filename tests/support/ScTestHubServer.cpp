/*
 * Plays the hub end of a BACnet/SC connection with one listening socket and one current
 * connection. The constructor builds the TLS context and binds the socket; Accept then takes the
 * next node that dials in through TCP, TLS and the WebSocket upgrade. The TLS stream and the
 * WebSocket on top of it carry the sends and receives until the next accept replaces both. Before
 * the first accept there is no WebSocket, so sends and close waits return false and receives
 * return nothing.
 */
#include "tests/support/ScTestHubServer.h"

#include <stdexcept>

#include "tests/support/TestSockets.h"

namespace ZyrTest {

ScTestHubServer::ScTestHubServer(ScTestHubServerOptions options, TestPump pump)
    : options_(std::move(options)), pump_(std::move(pump)) {
    context_ = MakeTestTlsContext(options_.tls, true, error_);
    if (!context_) {
        throw std::runtime_error("test hub server: " + error_);
    }
    listenFd_ = OpenTestTcpSocket(AF_INET);
    // The port stays 0, so the system picks one; the name call below writes the picked port back
    // into this same address, where port_ is read from.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    TestSocketLength size = sizeof address;
    if (listenFd_ < 0 || BindTestSocket(listenFd_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ListenTestSocket(listenFd_, 8) != 0 ||
        TestSocketName(listenFd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        throw std::runtime_error("test hub server: " + TestSocketErrorText(LastTestSocketError()));
    }
    port_ = ntohs(address.sin_port);
}

ScTestHubServer::~ScTestHubServer() {
    // The WebSocket was built on the stream object, so it has to go before the stream does.
    socket_.reset();
    stream_.reset();
    CloseTestSocket(listenFd_);
}

std::string ScTestHubServer::Uri(std::string_view path) const {
    return "wss://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

bool ScTestHubServer::AcceptTls() {
    // The old connection goes before the wait starts, so after an accept that found no node there
    // is nothing left to send on.
    socket_.reset();
    stream_.reset();
    const auto deadline = Deadline();
    const bool ready = WaitForSocket(listenFd_, false, deadline, pump_);
    const int fd = ready ? AcceptTestSocket(listenFd_) : -1;
    if (fd < 0) {
        error_ = "no connection came";
        return false;
    }
    stream_ = std::make_unique<TestTlsStream>(fd, pump_);
    socket_ = std::make_unique<TestWebSocket>(*stream_, false);
    if (!stream_->Handshake(context_.get(), true, deadline)) {
        error_ = "TLS handshake: " + stream_->Error();
        return false;
    }
    return true;
}

bool ScTestHubServer::Accept() {
    if (!AcceptTls()) {
        return false;
    }
    // A second deadline: the upgrade gets the whole time-out however long TCP and TLS took, so one
    // Accept can last about twice the time-out.
    const auto deadline = Deadline();
    const auto head = socket_->ReadHttpHead(deadline);
    if (!head) {
        error_ = "no upgrade request: " + stream_->Error();
        return false;
    }
    requestHead_ = *head;
    std::string response = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                           "Sec-WebSocket-Accept: " +
                           WebSocketAcceptFor(RequestHeader("Sec-WebSocket-Key")) + "\r\n";
    // Sent as configured, without regard to what the node offered; an empty option leaves the
    // header out.
    if (!options_.subprotocol.empty()) {
        response += "Sec-WebSocket-Protocol: " + options_.subprotocol + "\r\n";
    }
    response += "\r\n";
    return stream_->WriteAll(response.data(), response.size(), deadline);
}

bool ScTestHubServer::SendBinary(std::span<const std::uint8_t> payload) {
    return socket_ && socket_->SendFrame(WsOpcode::Binary, true, payload, Deadline());
}

bool ScTestHubServer::SendClose(std::uint16_t code, std::string_view reason) {
    return socket_ && socket_->SendClose(code, reason, Deadline());
}

std::optional<WsMessage> ScTestHubServer::Receive() {
    return Receive(options_.timeout);
}

std::optional<WsMessage> ScTestHubServer::Receive(std::chrono::milliseconds timeout) {
    return socket_ ? socket_->ReceiveMessage(TestClock::now() + timeout) : std::nullopt;
}

bool ScTestHubServer::WaitForClose() { return socket_ && socket_->WaitForClose(Deadline()); }

void ScTestHubServer::Drop() {
    if (stream_) {
        stream_->Drop();
    }
}

}  // namespace ZyrTest
