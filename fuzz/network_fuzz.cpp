// The network's length-prefixed stream: any bytes written by a real TCP peer on
// 127.0.0.1 into a connection the network manager accepted, then the peer
// leaves. The manager raises DATA events as it would in the game loop, and a
// handler takes each announced message off the connection, until the manager
// has closed the connection (a cut message, an impossible length or the end).
//
// The first input byte steers the peer and the handler: bit 0, the peer leaves
// with a reset instead of an orderly end; bit 1, the handler reads each message
// in two pieces; bit 2, it peeks at the message first. The rest is the stream.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include <orvane/core/Config.h>
#include <orvane/events/EventNetwork.h>
#include <orvane/network/NetworkManager.h>
#include <orvane/world/Object.h>
#include <orvane/world/WorldManager.h>
#include "fuzz_support.h"

namespace {

ov::NetworkManager &NM() { return ov::NetworkManager::getInstance(); }

bool reads_in_pieces = false;
bool peeks_first = false;

// Takes each whole message off its connection, as a game's handler must.
class Reader : public ov::Object {
 public:
  Reader() { registerInterest(ov::NETWORK_EVENT); }
  int eventHandler(const ov::Event *p_event) override {
    auto *p_net = dynamic_cast<const ov::EventNetwork *>(p_event);
    if (!p_net || p_net->getLabel() != ov::DATA)
      return 0;
    int bytes = p_net->getBytes();
    int index = p_net->getSocketIndex();
    // The manager promises a length it checked: anything else is its fault.
    if (bytes < ov::MESSAGE_PREFIX_BYTES || bytes > ov::MAX_MESSAGE_BYTES)
      __builtin_trap();
    buffer.resize((size_t)bytes);
    if (peeks_first && NM().receive(buffer.data(), bytes, true, index) != bytes)
      __builtin_trap();
    int first = reads_in_pieces ? bytes / 2 : bytes;
    if (NM().receive(buffer.data(), first, false, index) != first)
      __builtin_trap();  // A DATA event whose message is not all there.
    if (first < bytes &&
        NM().receive(buffer.data() + first, bytes - first, false, index) != bytes - first)
      __builtin_trap();
    return 1;
  }
  std::vector<char> buffer;
};

int port = -1;

void setUp() {
  ovfuzz::startQuietLog(30);
  ov::Config::getInstance().loadConfig("headless:true,networking:true,");
  ov::WorldManager::getInstance().startUp();
  if (NM().startUp() != 0 || NM().setServer(true, "0") != 0)
    std::abort();
  sockaddr_in address;
  socklen_t length = sizeof(address);
  if (getsockname(NM().getSocket(-1), (sockaddr *)&address, &length) != 0)
    std::abort();
  port = ntohs(address.sin_port);
  new Reader;  // Lives for the whole run; the world destroys it at exit.
  std::atexit([] {
    NM().shutDown();
    ov::WorldManager::getInstance().shutDown();
  });
}

int connectPeer() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_port = htons((uint16_t)port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd < 0 || connect(fd, (sockaddr *)&address, sizeof(address)) != 0)
    std::abort();
  return fd;
}

void waitReadable(int fd) {
  pollfd entry = {fd, POLLIN | POLLRDHUP, 0};
  poll(&entry, 1, 1000);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool ready = (setUp(), true);
  (void)ready;
  if (size < 1)
    return 0;
  bool reset = data[0] & 1;
  reads_in_pieces = data[0] & 2;
  peeks_first = data[0] & 4;
  data++;
  size--;

  int peer = connectPeer();
  waitReadable(NM().getSocket(-1));
  if (NM().accept() != 0)
    std::abort();
  // The connection's receive buffer holds far more than the largest input.
  if (size > 0 && send(peer, data, size, MSG_NOSIGNAL) != (ssize_t)size)
    std::abort();
  if (reset) {
    linger abort_close = {1, 0};
    setsockopt(peer, SOL_SOCKET, SO_LINGER, &abort_close, sizeof(abort_close));
  }
  close(peer);

  // Every pass either raises an event (taking a message off or closing) or
  // waits for the rest of the stream; the peer has gone, so it ends.
  for (int passes = 0; NM().getNumConnections() > 0; passes++) {
    if (passes > 100000)
      __builtin_trap();  // The manager never noticed the end of the stream.
    if (NM().genDataEvents(0) == 0)
      waitReadable(NM().getSocket(0));
  }
  return 0;
}
