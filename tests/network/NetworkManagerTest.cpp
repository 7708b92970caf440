// The network manager over real TCP on 127.0.0.1: a server and its clients,
// connections by index, framing of length-prefixed messages, and peers that
// misbehave or vanish. The far end is usually a plain socket, so a test can
// send exactly the bytes it wants, malformed ones included.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <orvane/network/NetworkManager.h>
#include <orvane/orvane.h>
#include "TestSupport.h"

namespace {

ov::NetworkManager &NM() { return ov::NetworkManager::getInstance(); }

bool waitReadable(int fd) {
  pollfd entry = {fd, POLLIN, 0};
  return poll(&entry, 1, 2000) == 1;
}

// Waits (at most a couple of seconds, never asserted) until a connection holds n bytes.
bool waitForBytes(int sock_index, int n) {
  for (int tries = 0; tries < 200; tries++) {
    if (NM().isData(sock_index) >= n)
      return true;
    pollfd entry = {NM().getSocket(sock_index), POLLIN, 0};
    poll(&entry, 1, 10);
  }
  return false;
}

// Waits until the engine's end of a connection has seen its peer leave.
bool waitPeerGone(int sock_index) {
  pollfd entry = {NM().getSocket(sock_index), POLLRDHUP, 0};
  return poll(&entry, 1, 2000) == 1;
}

int listeningPort() {
  sockaddr_in address;
  socklen_t length = sizeof(address);
  if (getsockname(NM().getSocket(-1), (sockaddr *)&address, &length) != 0)
    return -1;
  return ntohs(address.sin_port);
}

std::string prefix(std::int32_t length) { return std::string((const char *)&length, 4); }

// A message as the engine frames it: length of the whole, then the payload.
std::string message(const std::string &payload) {
  return prefix((std::int32_t)payload.size() + 4) + payload;
}

// The far end of a connection: a plain socket.
class Peer {
 public:
  Peer() : fd(socket(AF_INET, SOCK_STREAM, 0)) {}
  ~Peer() {
    if (fd >= 0)
      ::close(fd);
  }
  bool connectTo(int port) {
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons((uint16_t)port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return ::connect(fd, (sockaddr *)&address, sizeof(address)) == 0;
  }
  bool write(const std::string &bytes) {
    return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == (ssize_t)bytes.size();
  }
  // Waits for the engine to close its end: an orderly end, or a reset when
  // the engine closed with data still unread.
  bool seesEnd() {
    char byte;
    if (!waitReadable(fd))
      return false;
    ssize_t got = recv(fd, &byte, 1, 0);
    return got == 0 || (got == -1 && errno == ECONNRESET);
  }
  // Binds to a free port on every address, listening or not: the port, or -1.
  int bindFreePort(bool listening) {
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    socklen_t length = sizeof(address);
    if (bind(fd, (sockaddr *)&address, sizeof(address)) != 0 || (listening && listen(fd, 1) != 0) ||
        getsockname(fd, (sockaddr *)&address, &length) != 0)
      return -1;
    return ntohs(address.sin_port);
  }
  void closeNow() {
    ::close(fd);
    fd = -1;
  }
  // Closes with a reset instead of an orderly end.
  void reset() {
    linger abort_close = {1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort_close, sizeof(abort_close));
    closeNow();
  }
  int fd;
};

struct Seen {
  ov::NetworkEventLabel label;
  int index;
  int bytes;
  bool operator==(const Seen &other) const {
    return label == other.label && index == other.index && bytes == other.bytes;
  }
};

std::ostream &operator<<(std::ostream &out, const Seen &seen) {
  return out << "{label " << seen.label << ", index " << seen.index << ", bytes " << seen.bytes
             << "}";
}

// Records every network event; when told to, takes each whole message off its connection.
class Recorder : public ov::Object {
 public:
  explicit Recorder(bool consume_messages = true) : consume(consume_messages) {
    NM().registerInterest(this, ov::NETWORK_EVENT);
  }
  ~Recorder() { NM().unregisterInterest(this, ov::NETWORK_EVENT); }
  int eventHandler(const ov::Event *p_e) override {
    auto *p_net = dynamic_cast<const ov::EventNetwork *>(p_e);
    if (!p_net)
      return 0;
    seen.push_back({p_net->getLabel(), p_net->getSocketIndex(), p_net->getBytes()});
    if (consume && p_net->getLabel() == ov::DATA) {
      std::string buffer(p_net->getBytes(), '\0');
      int got = NM().receive(&buffer[0], p_net->getBytes(), false, p_net->getSocketIndex());
      messages.push_back(got == p_net->getBytes() ? buffer : "(short receive)");
    }
    return 1;
  }
  int count(ov::NetworkEventLabel label) const {
    int n = 0;
    for (const Seen &s : seen)
      n += s.label == label;
    return n;
  }
  bool consume;
  std::vector<Seen> seen;
  std::vector<std::string> messages;
};

class NetworkManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ovtest::setConfig("networking:true,");
    ASSERT_EQ(ov::WorldManager::getInstance().startUp(), 0);
    ASSERT_EQ(NM().startUp(), 0);
  }
  void TearDown() override {
    NM().shutDown();
    ov::WorldManager::getInstance().shutDown();
  }

  // Listens on a free port and returns it.
  int serve(int max_connections = 1) {
    NM().setMaxConnections(max_connections);
    if (NM().setServer(true, "0") != 0)
      return -1;
    return listeningPort();
  }

  // Connects a peer and has the server accept it; the new index.
  int acceptPeer(Peer &peer, int port) {
    if (!peer.connectTo(port) || !waitReadable(NM().getSocket(-1)))
      return -3;
    return NM().accept();
  }

  ovtest::LogCapture log;
};

TEST_F(NetworkManagerTest, ServerAcceptsClientsAndEachSideKeepsItsMode) {
  Recorder recorder;
  int port = serve(3);
  ASSERT_GT(port, 0);
  EXPECT_TRUE(NM().isServer());
  EXPECT_EQ(NM().accept(), -1);  // Nobody waiting: no blocking, no event.

  Peer peer;
  EXPECT_EQ(acceptPeer(peer, port), 0);
  // The engine connecting to its own server: a client's index, then the server's.
  EXPECT_EQ(NM().connect("127.0.0.1", std::to_string(port)), 1);
  ASSERT_TRUE(waitReadable(NM().getSocket(-1)));
  EXPECT_EQ(NM().accept(), 2);
  EXPECT_EQ(NM().getNumConnections(), 3);
  EXPECT_EQ(recorder.seen,
            (std::vector<Seen>{{ov::ACCEPT, 0, 0}, {ov::CONNECT, 1, 0}, {ov::ACCEPT, 2, 0}}));

  // Accepted connections never block the loop; one made by connect blocks.
  EXPECT_TRUE(fcntl(NM().getSocket(0), F_GETFL) & O_NONBLOCK);
  EXPECT_FALSE(fcntl(NM().getSocket(1), F_GETFL) & O_NONBLOCK);
  EXPECT_TRUE(fcntl(NM().getSocket(2), F_GETFL) & O_NONBLOCK);

  // A message from the client side arrives whole on the server side.
  std::string sent = message("hello");
  ASSERT_EQ(NM().send(sent.data(), (int)sent.size(), 1), 0);
  ASSERT_TRUE(waitForBytes(2, (int)sent.size()));
  EXPECT_EQ(NM().isData(), 2);
  EXPECT_EQ(NM().genDataEvents(2), 1);
  EXPECT_EQ(recorder.seen.back(), (Seen{ov::DATA, 2, (int)sent.size()}));
  EXPECT_EQ(recorder.messages, std::vector<std::string>{sent});
  EXPECT_EQ(NM().isData(), -1);
}

TEST_F(NetworkManagerTest, AcceptAtTheLimitClosesTheNewcomerWithoutAnEvent) {
  Recorder recorder;
  int port = serve();  // The default limit of one.
  ASSERT_GT(port, 0);
  EXPECT_EQ(NM().getMaxConnections(), 1);
  Peer first, second, third;
  EXPECT_EQ(acceptPeer(first, port), 0);
  EXPECT_EQ(acceptPeer(second, port), -1);
  EXPECT_TRUE(second.seesEnd());
  EXPECT_EQ(NM().getNumConnections(), 1);
  EXPECT_EQ(recorder.count(ov::ACCEPT), 1);
  EXPECT_FALSE(log.contains("at limit"));  // Level 1: not written at the default level.

  ov::LogManager::getInstance().setLogLevel(1);
  Peer fourth;
  EXPECT_EQ(acceptPeer(fourth, port), -1);
  EXPECT_TRUE(
      log.contains("NetworkManager::accept(): Warning! accept() connection, but at limit (1)."));
  EXPECT_TRUE(log.contains("\tUse NM.setMaxSockets() to change."));

  NM().setMaxConnections(2);
  EXPECT_EQ(acceptPeer(third, port), 1);
  EXPECT_EQ(recorder.count(ov::ACCEPT), 2);
}

TEST_F(NetworkManagerTest, MisuseFailsWithItsMessage) {
  EXPECT_FALSE(NM().isServer());
  EXPECT_EQ(NM().accept(), -2);
  EXPECT_TRUE(log.contains("NetworkManager::accept(): Error! Not setup as server."));

  int port = serve(2);
  Peer a, b;
  ASSERT_EQ(acceptPeer(a, port), 0);
  ASSERT_EQ(acceptPeer(b, port), 1);
  char buffer[8] = {};
  EXPECT_EQ(NM().send(buffer, 4, 5), -1);
  EXPECT_TRUE(
      log.contains("NetworkManager::send(): Error! Socket 5 not connected. Unable to send."));
  EXPECT_EQ(NM().receive(buffer, 4, false, 2), -1);
  EXPECT_TRUE(
      log.contains("NetworkManager::receive(): Error! Socket 2 not connected. Unable to receive."));
  EXPECT_EQ(NM().isData(-1), -1);
  EXPECT_TRUE(log.contains("NetworkManager::isData(): Error! Sock index -1 not connected."));
  EXPECT_EQ(NM().close(2), -1);
  EXPECT_TRUE(log.contains("NetworkManager::close(): sock_index (2) out of range."));
  EXPECT_EQ(NM().genDataEvents(7), 0);
  EXPECT_FALSE(NM().isConnected(2));
  EXPECT_TRUE(NM().isConnected(1));

  // Byte counts that would read or write outside the buffer.
  EXPECT_EQ(NM().send(buffer, -1, 0), -1);
  EXPECT_EQ(NM().receive(buffer, -8, false, 0), -1);
  EXPECT_EQ(NM().receive(nullptr, 8, false, 0), -1);
  EXPECT_EQ(log.count("Invalid buffer or byte count"), 3);

  EXPECT_EQ(NM().getSocket(9), -1);
  EXPECT_TRUE(log.contains("NetworkManager::getSocket(): sock_index is 9"));
  EXPECT_TRUE(log.contains("\tm_unconnected_sock is " + std::to_string(NM().getSocket(-1))));

  for (const std::string &type : {ov::NETWORK_EVENT, ov::KEYBOARD_NETWORK_EVENT,
                                  ov::MOUSE_NETWORK_EVENT, ov::CUSTOM_NETWORK_EVENT})
    EXPECT_TRUE(NM().isValid(type)) << type;
  EXPECT_FALSE(NM().isValid(ov::STEP_EVENT));
  EXPECT_TRUE(
      log.contains("NetworkManager::isValid(): Error! NetworkManager does not handle ov-step."));
}

TEST_F(NetworkManagerTest, CloseShiftsLaterConnectionsDownAndCloseAllReportsIndexZero) {
  Recorder recorder;
  int port = serve(3);
  Peer peers[3];
  int socks[3];
  for (int i = 0; i < 3; i++) {
    ASSERT_EQ(acceptPeer(peers[i], port), i);
    socks[i] = NM().getSocket(i);
  }
  EXPECT_EQ(NM().close(0), 0);
  EXPECT_EQ(recorder.seen.back(), (Seen{ov::CLOSE, 0, 0}));
  EXPECT_TRUE(peers[0].seesEnd());
  ASSERT_EQ(NM().getNumConnections(), 2);
  EXPECT_EQ(NM().getSocket(0), socks[1]);
  EXPECT_EQ(NM().getSocket(1), socks[2]);

  Peer again;
  ASSERT_EQ(acceptPeer(again, port), 2);
  recorder.seen.clear();
  EXPECT_EQ(NM().closeAll(), 0);
  EXPECT_EQ(recorder.seen, (std::vector<Seen>(3, Seen{ov::CLOSE, 0, 0})));
  EXPECT_EQ(NM().getNumConnections(), 0);
  EXPECT_TRUE(peers[1].seesEnd());
  EXPECT_TRUE(peers[2].seesEnd());
  EXPECT_TRUE(again.seesEnd());
}

TEST_F(NetworkManagerTest, OnlyAWholeMessageRaisesADataEvent) {
  struct Case {
    const char *name;
    std::string bytes;
    std::vector<int> events;  // The byte counts of the DATA events, one genDataEvents per message.
  };
  const std::string ten = message("123456");
  const std::vector<Case> cases = {
      {"three bytes", ten.substr(0, 3), {}},
      {"nine of ten bytes", ten.substr(0, 9), {}},
      {"exactly ten bytes", ten, {10}},
      {"two messages back to back", message("ab") + message("cdef"), {6, 8}},
      {"a bare prefix of four", prefix(4), {4}},
      {"the largest message",
       message(std::string(ov::MAX_MESSAGE_BYTES - 4, 'x')),
       {ov::MAX_MESSAGE_BYTES}},
  };
  int port = serve((int)cases.size());
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Recorder recorder;
    Peer peer;
    int index = acceptPeer(peer, port);
    ASSERT_GE(index, 0);
    recorder.seen.clear();
    ASSERT_TRUE(peer.write(c.bytes));
    ASSERT_TRUE(waitForBytes(index, (int)c.bytes.size()));
    std::vector<int> data_bytes;
    for (int pass = 0; pass < 4; pass++)
      if (NM().genDataEvents(index) == 1)
        data_bytes.push_back(recorder.seen.back().bytes);
    EXPECT_EQ(data_bytes, c.events);
    EXPECT_EQ(recorder.count(ov::DATA), (int)c.events.size());
    EXPECT_EQ(NM().isData(index), c.events.empty() ? (int)c.bytes.size() : 0);
  }
}

TEST_F(NetworkManagerTest, AMessageLeftWaitingRaisesItsEventAgain) {
  Recorder recorder(false);
  Peer peer;
  int index = acceptPeer(peer, serve());
  recorder.seen.clear();
  std::string sent = message("abc");
  ASSERT_TRUE(peer.write(sent));
  ASSERT_TRUE(waitForBytes(index, 7));
  EXPECT_EQ(NM().genDataEvents(index), 1);
  EXPECT_EQ(NM().genDataEvents(index), 1);
  EXPECT_EQ(recorder.seen, (std::vector<Seen>(2, Seen{ov::DATA, 0, 7})));

  // Peeking leaves the message in place; receiving takes it.
  char buffer[16] = {};
  EXPECT_EQ(NM().receive(buffer, 7, true, index), 7);
  EXPECT_EQ(NM().isData(index), 7);
  EXPECT_EQ(NM().receive(buffer, 16, false, index), 7);
  EXPECT_EQ(std::string(buffer, 7), sent);
  EXPECT_EQ(NM().isData(index), 0);
  // Nothing waiting on a non-blocking connection: -1, but no error.
  EXPECT_EQ(NM().receive(buffer, 16, false, index), -1);
  EXPECT_FALSE(log.contains("recv() returned"));
  EXPECT_EQ(NM().genDataEvents(index), 0);
}

TEST_F(NetworkManagerTest, AnImpossibleLengthClosesTheConnectionAndReachesNoHandler) {
  const std::int32_t lengths[] = {0, 3, -1, INT_MIN, ov::MAX_MESSAGE_BYTES + 1, INT_MAX};
  int port = serve(1);
  Recorder recorder;
  for (std::int32_t length : lengths) {
    SCOPED_TRACE(length);
    Peer peer;
    ASSERT_EQ(acceptPeer(peer, port), 0);
    recorder.seen.clear();
    ASSERT_TRUE(peer.write(prefix(length) + "payload"));
    ASSERT_TRUE(waitForBytes(0, 11));
    EXPECT_EQ(NM().genDataEvents(0), -1);
    EXPECT_EQ(recorder.seen, std::vector<Seen>{(Seen{ov::CLOSE, 0, 0})});
    EXPECT_EQ(NM().getNumConnections(), 0);
    EXPECT_TRUE(peer.seesEnd());
    EXPECT_TRUE(log.contains("sent a message length of " + std::to_string(length) +
                             " (allowed 4 to 65536)"));
  }
}

TEST_F(NetworkManagerTest, APeerThatGoesAwayIsClosedOnceItsWholeMessagesAreDelivered) {
  Recorder recorder;
  int port = serve(3);
  Peer whole, partial, quiet;
  ASSERT_EQ(acceptPeer(whole, port), 0);
  ASSERT_EQ(acceptPeer(partial, port), 1);
  ASSERT_EQ(acceptPeer(quiet, port), 2);
  std::string sent = message("last words");
  ASSERT_TRUE(whole.write(sent));
  ASSERT_TRUE(partial.write(sent.substr(0, 6)));
  ASSERT_TRUE(waitForBytes(0, (int)sent.size()));
  ASSERT_TRUE(waitForBytes(1, 6));
  whole.closeNow();
  partial.closeNow();
  quiet.closeNow();
  for (int i = 0; i < 3; i++)
    ASSERT_TRUE(waitPeerGone(i));
  recorder.seen.clear();

  // A whole message sent before the close still arrives; then the close is noticed.
  EXPECT_EQ(NM().genDataEvents(0), 1);
  EXPECT_EQ(recorder.messages, std::vector<std::string>{sent});
  EXPECT_EQ(NM().genDataEvents(0), 1);
  // Half a message can never be completed: dropped, with a warning.
  EXPECT_EQ(NM().genDataEvents(0), 1);
  EXPECT_EQ(NM().genDataEvents(0), 1);
  EXPECT_EQ(recorder.seen, (std::vector<Seen>{{ov::DATA, 0, (int)sent.size()},
                                              {ov::CLOSE, 0, 0},
                                              {ov::CLOSE, 0, 0},
                                              {ov::CLOSE, 0, 0}}));
  EXPECT_EQ(NM().getNumConnections(), 0);
  EXPECT_EQ(log.count("closed mid-message, 6 bytes dropped"), 1);
}

TEST_F(NetworkManagerTest, SendingToAVanishedPeerFailsWithoutKillingTheProcess) {
  Recorder recorder;
  int port = serve();
  Peer peer;
  ASSERT_EQ(acceptPeer(peer, port), 0);
  peer.reset();
  std::string sent = message("anyone there?");
  int result = 0;
  for (int tries = 0; tries < 50 && result == 0; tries++) {  // The reset may take a moment to land.
    result = NM().send(sent.data(), (int)sent.size(), 0);
    if (result == 0)
      usleep(10000);
  }
  EXPECT_EQ(result, -1);
  // Once the reset is reported, a send meets a broken pipe: an error, not a signal.
  EXPECT_EQ(NM().send(sent.data(), (int)sent.size(), 0), -1);
  EXPECT_EQ(log.count("NetworkManager::send(): Error! send() returned:"), 2);
  // Each error line is followed by the code and the system's text for it.
  EXPECT_TRUE(log.contains("\t" + std::to_string(EPIPE) + " - " + std::strerror(EPIPE)));
  EXPECT_EQ(NM().genDataEvents(0), 1);
  EXPECT_EQ(recorder.seen.back(), (Seen{ov::CLOSE, 0, 0}));
}

TEST_F(NetworkManagerTest, AClientWhoseServerVanishesSeesItGo) {
  // A plain server that accepts and hangs up.
  Peer listener;
  int port = listener.bindFreePort(true);
  ASSERT_GT(port, 0);

  Recorder recorder;
  ASSERT_EQ(NM().connect("127.0.0.1", std::to_string(port)), 0);
  int server_side = ::accept(listener.fd, nullptr, nullptr);
  ASSERT_GE(server_side, 0);
  ::close(server_side);
  ASSERT_TRUE(waitReadable(NM().getSocket(0)));

  char buffer[4];
  EXPECT_EQ(NM().receive(buffer, 4, true, 0), 0);  // Peeking shows the end without waiting.
  EXPECT_EQ(NM().genDataEvents(0), 1);
  EXPECT_EQ(recorder.seen, (std::vector<Seen>{{ov::CONNECT, 0, 0}, {ov::CLOSE, 0, 0}}));
}

TEST_F(NetworkManagerTest, ServerSetupKeepsItsListenerAndReportsBadPorts) {
  int port = serve();
  ASSERT_GT(port, 0);
  int listener = NM().getSocket(-1);
  EXPECT_EQ(NM().setServer(true, "0"), 0);
  EXPECT_EQ(NM().getSocket(-1), listener);

  EXPECT_EQ(NM().setServer(false), 0);
  EXPECT_FALSE(NM().isServer());
  // A port another listener holds, and ports that cannot exist.
  Peer holder;
  int held = holder.bindFreePort(true);
  ASSERT_GT(held, 0);
  std::string busy = std::to_string(held);

  struct Case {
    std::string port;
    int code;
  };
  for (const Case &c : {Case{busy, EADDRINUSE}, Case{"70000", EINVAL}, Case{"-5", EINVAL}}) {
    SCOPED_TRACE(c.port);
    EXPECT_EQ(NM().setServer(true, c.port), -1);
    EXPECT_FALSE(NM().isServer());
    EXPECT_TRUE(log.contains("\t" + std::to_string(c.code) + " - " + std::strerror(c.code)));
  }
  EXPECT_EQ(log.count("NetworkManager::setServer(): Error! bind() returned:"), 3);
}

TEST_F(NetworkManagerTest, ConnectFailuresAreLoggedWithTheirCause) {
  // Bound but not listening: nobody answers on this port.
  Peer deaf;
  int port = deaf.bindFreePort(false);
  ASSERT_GT(port, 0);

  Recorder recorder;
  EXPECT_EQ(NM().connect("127.0.0.1", std::to_string(port)), -1);
  EXPECT_TRUE(log.contains("NetworkManager::connect(): Error! connect() returned:"));
  EXPECT_TRUE(log.contains(std::string(" - ") + std::strerror(ECONNREFUSED)));
  EXPECT_EQ(NM().connect("127.0.0.1", "no-such-service"), -1);
  EXPECT_TRUE(log.contains("NetworkManager::connect(): Error! getaddrinfo() returned:"));
  EXPECT_EQ(NM().getNumConnections(), 0);
  EXPECT_TRUE(recorder.seen.empty());
}

TEST_F(NetworkManagerTest, WithNetworkingOffItWarnsAndStillWorks) {
  ovtest::setConfig("networking:false,");
  ov::LogManager::getInstance().setLogLevel(1);
  NM().setMaxConnections(3);
  EXPECT_EQ(NM().getMaxConnections(), 3);
  int port = serve(3);
  ASSERT_GT(port, 0);
  EXPECT_EQ(NM().connect("127.0.0.1", std::to_string(port)), 0);
  for (const char *operation : {"setServer", "connect", "setMaxConnections"})
    EXPECT_TRUE(log.contains(std::string("NetworkManager::") + operation +
                             "(): Warning! Networking is not enabled in ov-config.txt."))
        << operation;
}

TEST_F(NetworkManagerTest, ShutDownClosesEveryConnectionAndStopsListening) {
  Recorder recorder;
  int port = serve(2);
  Peer a, b;
  ASSERT_EQ(acceptPeer(a, port), 0);
  ASSERT_EQ(acceptPeer(b, port), 1);
  ov::LogManager::getInstance().setLogLevel(5);
  NM().shutDown();
  EXPECT_EQ(recorder.count(ov::CLOSE), 2);
  EXPECT_FALSE(NM().isServer());
  EXPECT_FALSE(NM().isStarted());
  EXPECT_TRUE(a.seesEnd());
  EXPECT_TRUE(log.contains("NetworkManager::shutDown(): successfully stopped."));
  Peer late;
  EXPECT_FALSE(late.connectTo(port));
  ASSERT_EQ(NM().startUp(), 0);  // For TearDown.
  EXPECT_TRUE(log.contains("NetworkManager::startUp(): successfully started."));
}

TEST_F(NetworkManagerTest, CleanUpShutsDownAndExitsWithTheSignal) {
  EXPECT_EXIT(ov::cleanUp(7), ::testing::ExitedWithCode(7), "");
  EXPECT_TRUE(log.contains("NetworkManager cleanUp(): Signal is 7. Shutting down."));
  EXPECT_TRUE(log.contains("NetworkManager cleanUp(): Calling game manager shutdown."));
}

}  // namespace

// The game loop's network passes: the game manager starts and polls the network
// manager, and Object::registerInterest routes network types to it.
namespace {

// Registers the ordinary way, through the object, and may end the game.
class LoopListener : public ov::Object {
 public:
  LoopListener(bool consume_messages, int last_step)
      : consume(consume_messages), end_after_step(last_step) {
    registerInterest(ov::NETWORK_EVENT);
    registerInterest(ov::STEP_EVENT);
  }
  int eventHandler(const ov::Event *p_e) override {
    ov::GameManager &game = ov::GameManager::getInstance();
    if (p_e->getType() == ov::STEP_EVENT) {
      if (game.getStepCount() >= end_after_step)
        game.setGameOver();
      return 1;
    }
    auto *p_net = dynamic_cast<const ov::EventNetwork *>(p_e);
    if (!p_net)
      return 0;
    seen.push_back({p_net->getLabel(), p_net->getSocketIndex(), p_net->getBytes()});
    if (p_net->getLabel() != ov::DATA)
      return 1;
    data_steps.push_back(game.getStepCount());
    if (p_time)
      p_time->advanceMilliseconds(1);  // Each handler takes a millisecond.
    if (consume) {
      std::string buffer(p_net->getBytes(), '\0');
      NM().receive(&buffer[0], p_net->getBytes(), false, p_net->getSocketIndex());
      messages.push_back(buffer);
      if (messages.size() == 2)
        game.setGameOver();
    }
    return 1;
  }
  bool consume;
  int end_after_step;
  ovtest::FakeTime *p_time = nullptr;
  std::vector<Seen> seen;
  std::vector<int> data_steps;
  std::vector<std::string> messages;
};

class NetworkLoop : public ::testing::Test {
 protected:
  // Starts the engine as a server with a client waiting to be accepted.
  void startServer(const std::string &config) {
    setenv("ORVANE_CONFIG", "/nonexistent/ov-config.txt", 1);
    ovtest::setConfig("headless:true," + config);
    ASSERT_EQ(ov::GameManager::getInstance().startUp(), 0);
    ASSERT_EQ(NM().setServer(true, "0"), 0);
    ASSERT_TRUE(peer.connectTo(listeningPort()));
    ASSERT_TRUE(waitReadable(NM().getSocket(-1)));
  }
  void TearDown() override { ov::GameManager::getInstance().shutDown(); }

  ovtest::LogCapture log{false};
  ovtest::FakeTime time;
  Peer peer;
};

TEST_F(NetworkLoop, TheLoopAcceptsAndDeliversEveryWholeMessage) {
  startServer("networking:true,frame_time:33,");
  auto *p_listener = new LoopListener(true, 50);
  ASSERT_TRUE(peer.write(message("one") + message("two")));
  ov::GameManager::getInstance().run();

  EXPECT_EQ(p_listener->seen,
            (std::vector<Seen>{{ov::ACCEPT, 0, 0}, {ov::DATA, 0, 7}, {ov::DATA, 0, 7}}));
  EXPECT_EQ(p_listener->messages, (std::vector<std::string>{message("one"), message("two")}));
  EXPECT_FALSE(log.contains("Residual network data."));

  // Unregistering goes back to the network manager too.
  EXPECT_EQ(p_listener->unregisterInterest(ov::NETWORK_EVENT), 0);
  NM().closeAll();
  EXPECT_EQ(p_listener->seen.size(), 3u);
}

TEST_F(NetworkLoop, UnreadDataStopsThePassesAfterAFifthOfTheFrame) {
  startServer("networking:true,frame_time:30,");
  auto *p_listener = new LoopListener(false, 1);  // Two iterations.
  p_listener->p_time = &time;
  ASSERT_TRUE(peer.write(message("unread")));
  ov::GameManager::getInstance().run();

  // 30 ms frames leave 6 ms for the passes: six one-millisecond handlers use it up.
  EXPECT_EQ(p_listener->data_steps, (std::vector<int>{0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(log.count("GameManager::run(): Warning! Residual network data."), 2);
}

TEST_F(NetworkLoop, WithNetworkingOffTheLoopLeavesTheNetworkAlone) {
  startServer("networking:false,frame_time:33,");
  auto *p_listener = new LoopListener(true, 1);
  ASSERT_TRUE(peer.write(message("ignored")));
  ov::GameManager::getInstance().run();
  EXPECT_TRUE(p_listener->seen.empty());
  EXPECT_EQ(NM().getNumConnections(), 0);
  EXPECT_FALSE(NM().isStarted());
}

}  // namespace
