#pragma once

// The sockets API of the tests on every system: the system's own headers
// (Winsock 2 on Windows), and the few calls that differ behind one name. A
// socket is an int on every system, -1 for none.
#if defined(_WIN32)
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <cstddef>
#include <cstdint>
#include <string>

namespace ZyrTest {

#if defined(_WIN32)
using TestSocketLength = int;
#else
using TestSocketLength = socklen_t;
#endif

// A new TCP socket of the family, not inherited by child processes; -1 when
// none can be made. Starts the system's sockets first where that is needed.
int OpenTestTcpSocket(int family);
// Accepts the next connection of a listening socket; -1 when none is there.
int AcceptTestSocket(int listener);
void CloseTestSocket(int fd);
// Switches the socket to non-blocking and turns Nagle's delay off.
void SetTestSocketNonBlocking(int fd);
// Waits up to `milliseconds` for the events (POLLIN, POLLOUT) on the
// socket; true when one came.
bool PollTestSocket(int fd, short events, int milliseconds);
// The calls of the system's sockets API on an int socket; each answers as
// the call it stands for.
int ConnectTestSocket(int fd, const sockaddr* address, TestSocketLength length);
int BindTestSocket(int fd, const sockaddr* address, TestSocketLength length);
int ListenTestSocket(int fd, int backlog);
int TestSocketName(int fd, sockaddr* address, TestSocketLength* length);
// setsockopt of an int value.
int SetTestSocketOption(int fd, int level, int name, int value);
// The socket address of an IPv4 or IPv6 address in numeric text and a port,
// in `out`; its length, 0 when the text is neither.
TestSocketLength TestSocketAddress(const std::string& address, std::uint16_t port, sockaddr_storage& out);
// The pending error of a socket (SO_ERROR), 0 for none.
int PendingTestSocketError(int fd);
// Sends or receives once; the bytes moved, -1 on an error.
long SendTestSocket(int fd, const void* data, std::size_t length);
long ReceiveTestSocket(int fd, void* buffer, std::size_t capacity);
// Ends the socket's sending and receiving (a thread blocked in accept or
// receive on it returns).
void ShutDownTestSocket(int fd);
// The error of the last socket call, and whether it says that a connect of
// a non-blocking socket is under way.
int LastTestSocketError();
bool TestConnectInProgress(int error);
bool TestAddressInUse(int error);
std::string TestSocketErrorText(int error);

}  // namespace ZyrTest
