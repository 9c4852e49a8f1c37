/*
 * Gives the tests one set of TCP calls on int sockets, written once over Winsock and once over
 * POSIX, with the address parser shared by both. Results come back as return values, and nothing
 * here throws on a socket error. For a non-blocking connect, a failed ConnectTestSocket is
 * followed by LastTestSocketError and TestConnectInProgress, then PollTestSocket for POLLOUT, then
 * PendingTestSocketError for the outcome. The only state kept is that Winsock has been started.
 */
#include "tests/support/TestSockets.h"

#include <cerrno>
#include <cstring>

#if !defined(_WIN32)
#include <fcntl.h>
#endif

namespace ZyrTest {

#if defined(_WIN32)

namespace {

void StartSockets() {
    // A static local is initialised once even when threads race, so WSAStartup runs a single time
    // however often this is called.
    static const bool started = [] {
        WSADATA data{};
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    (void)started;
}

SOCKET Native(int fd) {
    return static_cast<SOCKET>(fd);
}

}  // namespace

int OpenTestTcpSocket(int family) {
    StartSockets();
    const SOCKET socket = WSASocketW(family, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
    // INVALID_SOCKET is an unsigned value, so it is turned into the -1 that callers test for.
    return socket == INVALID_SOCKET ? -1 : static_cast<int>(socket);
}

int AcceptTestSocket(int listener) {
    const SOCKET socket = ::accept(Native(listener), nullptr, nullptr);
    return socket == INVALID_SOCKET ? -1 : static_cast<int>(socket);
}

void CloseTestSocket(int fd) {
    // Lets a caller pass on the -1 of a failed open or accept without a check.
    if (fd >= 0) {
        ::closesocket(Native(fd));
    }
}

void SetTestSocketNonBlocking(int fd) {
    // FIONBIO does not fit the long ioctlsocket takes: the system's headers
    // define it so.
    u_long on = 1;
    ::ioctlsocket(Native(fd), static_cast<long>(static_cast<unsigned long>(FIONBIO)), &on);
    const BOOL noDelay = TRUE;
    ::setsockopt(Native(fd), IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay), sizeof noDelay);
}

bool PollTestSocket(int fd, short events, int milliseconds) {
    WSAPOLLFD entry{Native(fd), events, 0};
    // A timeout (0) and an error (negative) both give false. True can also mean an error or a
    // hang-up, which are reported without being asked for.
    return ::WSAPoll(&entry, 1, milliseconds) > 0;
}

int ConnectTestSocket(int fd, const sockaddr* address, TestSocketLength length) {
    return ::connect(Native(fd), address, length);
}
int BindTestSocket(int fd, const sockaddr* address, TestSocketLength length) {
    return ::bind(Native(fd), address, length);
}
int ListenTestSocket(int fd, int backlog) {
    return ::listen(Native(fd), backlog);
}
int TestSocketName(int fd, sockaddr* address, TestSocketLength* length) {
    return ::getsockname(Native(fd), address, length);
}

int SetTestSocketOption(int fd, int level, int name, int value) {
    return ::setsockopt(Native(fd), level, name, reinterpret_cast<const char*>(&value), sizeof value);
}

int PendingTestSocketError(int fd) {
    int failure = 0;
    int size = sizeof failure;
    ::getsockopt(Native(fd), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&failure), &size);
    return failure;
}

long SendTestSocket(int fd, const void* data, std::size_t length) {
    // One call may take fewer bytes than given; the caller has to send the rest.
    return ::send(Native(fd), static_cast<const char*>(data), static_cast<int>(length), 0);
}

long ReceiveTestSocket(int fd, void* buffer, std::size_t capacity) {
    return ::recv(Native(fd), static_cast<char*>(buffer), static_cast<int>(capacity), 0);
}

void ShutDownTestSocket(int fd) {
    ::shutdown(Native(fd), SD_BOTH);
}

int LastTestSocketError() {
    // To be read right after the failed call, before another socket call replaces it.
    return ::WSAGetLastError();
}
bool TestConnectInProgress(int error) {
    // Winsock answers a non-blocking connect that is under way with WSAEWOULDBLOCK, where POSIX
    // has EINPROGRESS.
    return error == WSAEWOULDBLOCK || error == WSAEINPROGRESS;
}
bool TestAddressInUse(int error) {
    // Windows reports WSAEACCES when another socket holds the port for exclusive use.
    return error == WSAEADDRINUSE || error == WSAEACCES;
}

std::string TestSocketErrorText(int error) {
    return "socket error " + std::to_string(error);
}

#else

int OpenTestTcpSocket(int family) {
    // Setting the flag at creation leaves no moment in which a fork and exec on another thread
    // could inherit the socket.
    return ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
}

int AcceptTestSocket(int listener) {
    // An accepted socket does not take the close-on-exec flag from its listener, so it is asked
    // for again.
    return ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
}

void CloseTestSocket(int fd) {
    if (fd >= 0) {
        ::close(fd);
    }
}

void SetTestSocketNonBlocking(int fd) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

bool PollTestSocket(int fd, short events, int milliseconds) {
    pollfd entry{fd, events, 0};
    // A signal that interrupts the wait also gives false, possibly before the time is up.
    return ::poll(&entry, 1, milliseconds) > 0;
}

int ConnectTestSocket(int fd, const sockaddr* address, TestSocketLength length) {
    return ::connect(fd, address, length);
}
int BindTestSocket(int fd, const sockaddr* address, TestSocketLength length) {
    return ::bind(fd, address, length);
}
int ListenTestSocket(int fd, int backlog) {
    return ::listen(fd, backlog);
}
int TestSocketName(int fd, sockaddr* address, TestSocketLength* length) {
    return ::getsockname(fd, address, length);
}

int SetTestSocketOption(int fd, int level, int name, int value) {
    return ::setsockopt(fd, level, name, &value, sizeof value);
}

int PendingTestSocketError(int fd) {
    int failure = 0;
    socklen_t size = sizeof failure;
    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &failure, &size);
    // Reading SO_ERROR clears it, so a second call gives 0 unless a new error has come up.
    return failure;
}

// A peer that has gone raises no SIGPIPE: the send fails instead.
long SendTestSocket(int fd, const void* data, std::size_t length) {
    return ::send(fd, data, length, MSG_NOSIGNAL);
}

long ReceiveTestSocket(int fd, void* buffer, std::size_t capacity) {
    return ::recv(fd, buffer, capacity, 0);
}

void ShutDownTestSocket(int fd) {
    ::shutdown(fd, SHUT_RDWR);
}

int LastTestSocketError() {
    return errno;
}
bool TestConnectInProgress(int error) {
    return error == EINPROGRESS;
}
bool TestAddressInUse(int error) {
    return error == EADDRINUSE;
}

std::string TestSocketErrorText(int error) {
    return std::strerror(error);
}

#endif

TestSocketLength TestSocketAddress(const std::string& address, std::uint16_t port, sockaddr_storage& out) {
#if defined(_WIN32)
    // inet_pton is a Winsock call too, and an address may be parsed before the first socket is
    // opened.
    StartSockets();
#endif
    out = {};
    // Both names are views of the same storage; the family that parses decides which one is filled
    // in. "::1" fails as IPv4, passes as IPv6 and returns the size of sockaddr_in6.
    auto& ipv4 = reinterpret_cast<sockaddr_in&>(out);
    auto& ipv6 = reinterpret_cast<sockaddr_in6&>(out);
    if (::inet_pton(AF_INET, address.c_str(), &ipv4.sin_addr) == 1) {
        ipv4.sin_family = AF_INET;
        // The port is stored in network byte order: 8080 is 0x1F90 and lies in memory as 1F 90.
        ipv4.sin_port = htons(port);
        return sizeof ipv4;
    }
    if (::inet_pton(AF_INET6, address.c_str(), &ipv6.sin6_addr) == 1) {
        ipv6.sin6_family = AF_INET6;
        ipv6.sin6_port = htons(port);
        return sizeof ipv6;
    }
    // Leaves `out` all zero when neither family matched, together with the length 0.
    out = {};
    return 0;
}

}  // namespace ZyrTest
