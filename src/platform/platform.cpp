#include "platform/platform.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace ov {
namespace platform {

namespace {
TimeSource *p_time_source = nullptr;
}

int timeBeginPeriod(unsigned int) { return 0; }

int timeEndPeriod(unsigned int) { return 0; }

void sleepMilliseconds(int ms) {
  if (p_time_source)
    p_time_source->sleepMilliseconds(ms);
  else
    systemSleepMilliseconds(ms);
}

void systemSleepMilliseconds(int ms) {
  if (ms > 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::int64_t clockMicroseconds() {
  if (p_time_source)
    return p_time_source->nowMicroseconds();
  return systemMicroseconds();
}

std::int64_t systemMicroseconds() {
  // Monotonic: a stepped system clock (NTP, a manual change) must not make a
  // split negative or huge and upset the loop's sleep.
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t secondsSinceEpoch() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void setTimeSource(TimeSource *p_source) { p_time_source = p_source; }

TimeSource *getTimeSource() { return p_time_source; }

int socketStartUp() { return 0; }

int lastSocketError() { return errno; }

std::string socketErrorText(int error_code) { return std::strerror(error_code); }

bool isWouldBlock(int error_code) { return error_code == EAGAIN || error_code == EWOULDBLOCK; }

int resolveStream(const std::string &host, const std::string &port, StreamAddress *p_address) {
  addrinfo hints;
  std::memset(&hints, 0, sizeof(hints));
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo *p_result = nullptr;
  int code = getaddrinfo(host.c_str(), port.c_str(), &hints, &p_result);
  if (code != 0)
    return code;
  if (p_result->ai_addrlen > sizeof(p_address->bytes)) {  // Never for IPv4; be safe anyway.
    freeaddrinfo(p_result);
    return EAI_FAMILY;
  }
  p_address->family = p_result->ai_family;
  p_address->type = p_result->ai_socktype;
  p_address->protocol = p_result->ai_protocol;
  p_address->length = (unsigned int)p_result->ai_addrlen;
  std::memcpy(p_address->bytes, p_result->ai_addr, p_result->ai_addrlen);
  freeaddrinfo(p_result);
  return 0;
}

std::string resolverErrorText(int resolver_code) { return gai_strerror(resolver_code); }

int openSocket(int family, int type, int protocol) {
  return socket(family, type | SOCK_CLOEXEC, protocol);
}

int openTcpSocket() { return openSocket(AF_INET, SOCK_STREAM, 0); }

int bindAnyAddress(int sock, int port) {
  if (port < 0 || port > 65535) {
    errno = EINVAL;
    return -1;
  }
  // Windows lets a server rebind while old connections linger in TIME_WAIT;
  // POSIX needs this to do the same. It never lets two listeners share a port.
  int on = 1;
  setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
  sockaddr_in address;
  std::memset(&address, 0, sizeof(address));
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  address.sin_port = htons((uint16_t)port);
  return bind(sock, (const sockaddr *)&address, sizeof(address));
}

int listenSocket(int sock, int backlog) { return listen(sock, backlog); }

int acceptSocket(int listen_sock) {
  // POSIX does not pass the listener's mode on to the accepted socket, so ask for it.
  return accept4(listen_sock, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
}

int connectSocket(int sock, const StreamAddress &address) {
  return connect(sock, (const sockaddr *)address.bytes, (socklen_t)address.length);
}

int setNonBlocking(int sock, bool non_blocking) {
  int flags = fcntl(sock, F_GETFL, 0);
  if (flags == -1)
    return -1;
  flags = non_blocking ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
  return fcntl(sock, F_SETFL, flags);
}

int setReceiveBufferSize(int sock, int bytes) {
  return setsockopt(sock, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof(bytes));
}

int bytesWaiting(int sock, int *p_count) {
  int count = 0;
  if (ioctl(sock, FIONREAD, &count) == -1)
    return -1;
  *p_count = count;
  return 0;
}

int sendSocket(int sock, const void *buffer, int bytes) {
  return (int)send(sock, buffer, (size_t)bytes, MSG_NOSIGNAL);
}

int receiveSocket(int sock, void *buffer, int nbytes, bool peek) {
  return (int)recv(sock, buffer, (size_t)nbytes, peek ? MSG_PEEK : 0);
}

bool peerHasClosed(int sock) {
  pollfd entry;
  entry.fd = sock;
  entry.events = POLLRDHUP;
  entry.revents = 0;
  if (poll(&entry, 1, 0) != 1)
    return false;
  return (entry.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

int closeSocket(int sock) { return ::close(sock); }

}  // namespace platform
}  // namespace ov

#if defined(__SANITIZE_ADDRESS__)
// Every program built with the engine under AddressSanitizer starts with these
// options (ASAN_OPTIONS still overrides them).
//
// intercept_tls_get_addr=0: the leak checker of g++ 12's runtime finds the
// thread-local block of a library loaded at run time (the GL driver loads
// libLLVM, which has one) by guessing that a block starting 16 bytes past a
// page boundary sits behind a 16-byte header of the C library's. With the
// sanitizer's own allocator there is no such header: the 16 bytes are its
// chunk header, the guess reads a stack id as the block's start, and the leak
// check at exit dies scanning that address ("Tracer caught signal 11:
// addr=0x1918"). Whether it happens depends only on where the block lands, so
// it came and went between runs. Without the guess the checker still reaches
// such a block: it is heap memory listed in the thread's table of blocks, which
// the checker scans from the thread's static storage. tests/sanitizer holds a
// program that places the block there on purpose.
extern "C" const char *__asan_default_options() { return "intercept_tls_get_addr=0"; }

// Libraries stay loaded to the end: Mesa unloads its GL driver at exit, and the
// leak checker would then take the driver's still-reachable memory for leaks
// from an unknown module (or from whatever took its place in memory).
extern "C" int dlclose(void *) { return 0; }
#endif
