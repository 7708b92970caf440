#ifndef OV_PLATFORM_H
#define OV_PLATFORM_H

// The few operating-system services the engine needs, behind one small layer
// so the rest of the engine never touches a system header directly.

#include <cstdint>
#include <string>

namespace ov {
namespace platform {

// Ask for (and give back) a 1 ms scheduler resolution. Linux timers are already
// that fine, so these never refuse; they return 0, never the "refused" code 97.
int timeBeginPeriod(unsigned int ms);
int timeEndPeriod(unsigned int ms);

// Sleep for ms milliseconds (nothing for ms <= 0).
void sleepMilliseconds(int ms);

// A monotonic clock in microseconds. Only differences of two readings mean
// anything; a stepped system clock does not disturb them.
std::int64_t clockMicroseconds();

// Calendar time: seconds since the epoch.
std::int64_t secondsSinceEpoch();

// Test seam: a stand-in for the clock and for sleeping, so that time-dependent
// code (the game loop's arithmetic, a player's step time) runs deterministically.
class TimeSource {
 public:
  virtual ~TimeSource() {}
  virtual std::int64_t nowMicroseconds() = 0;
  virtual void sleepMilliseconds(int ms) = 0;
};

// The system's own clock and sleep, whatever source is installed: for a source
// that records or paces the real run.
std::int64_t systemMicroseconds();
void systemSleepMilliseconds(int ms);

// Install a time source (not owned); nullptr restores the real clock.
void setTimeSource(TimeSource *p_source);
TimeSource *getTimeSource();

// Sockets: POSIX stream sockets as plain int handles, -1 meaning none. A call
// that fails returns -1 and leaves its code for lastSocketError(), which must
// be read before anything else can change it.

// A resolved address, the first answer of a name lookup, kept opaque so that
// callers need no system header.
struct StreamAddress {
  int family = 0;
  int type = 0;
  int protocol = 0;
  unsigned int length = 0;
  alignas(8) unsigned char bytes[128] = {};
};

// Nothing to start on POSIX; 0 always. Kept so start-up reads like every platform's.
int socketStartUp();

// The code of the last failed socket call (errno), and its system text.
int lastSocketError();
std::string socketErrorText(int error_code);
// Whether the code only says that a non-blocking call had nothing to do yet.
bool isWouldBlock(int error_code);

// Looks up host and port as an IPv4 stream address: 0, or a resolver code
// whose text resolverErrorText() gives.
int resolveStream(const std::string &host, const std::string &port, StreamAddress *p_address);
std::string resolverErrorText(int resolver_code);

int openSocket(int family, int type, int protocol);
int openTcpSocket();  // IPv4 stream.
// Binds to every local address on the port; a port outside 0..65535 fails with EINVAL.
int bindAnyAddress(int sock, int port);
int listenSocket(int sock, int backlog);
// Takes one pending connection without waiting. The new socket is non-blocking,
// as a socket accepted from a non-blocking listener is on Windows.
int acceptSocket(int listen_sock);
// Waits until connected.
int connectSocket(int sock, const StreamAddress &address);
int setNonBlocking(int sock, bool non_blocking);
int setReceiveBufferSize(int sock, int bytes);
// Stores the number of bytes readable without waiting.
int bytesWaiting(int sock, int *p_count);
// Sends once; a vanished peer gives an error, never SIGPIPE.
int sendSocket(int sock, const void *buffer, int bytes);
// Receives once, up to nbytes; peek leaves the data in place. 0 means the peer closed.
int receiveSocket(int sock, void *buffer, int nbytes, bool peek);
// Whether the peer has closed or reset its end (data may still be waiting). Never waits.
bool peerHasClosed(int sock);
int closeSocket(int sock);

}  // namespace platform
}  // namespace ov

#endif
