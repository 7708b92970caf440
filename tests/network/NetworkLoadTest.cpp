// The network manager under load, over real TCP on 127.0.0.1: 32 clients at
// once, each writing a stream of length-prefixed messages of 4 to 65536 bytes
// in random pieces, while a few clients hang up in the middle of a message
// and others take their places. The server is driven as the game loop drives
// it: one accept, then passes of genDataEvents over every connection.

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <orvane/network/NetworkManager.h>
#include <orvane/orvane.h>
#include "TestSupport.h"

namespace {

ov::NetworkManager &NM() { return ov::NetworkManager::getInstance(); }

const int CLIENTS = 32;
const int MESSAGES_PER_CLIENT = 10;
const int DROPPERS = 4;               // Clients that hang up mid-message.
const int REPLACEMENT_MESSAGES = 6;   // Sent by each client that takes a dropper's place.
const std::uint32_t SEED = 20261216;  // Fixed: every run moves the same bytes.

int openDescriptors() {
  int count = 0;
  DIR *dir = opendir("/proc/self/fd");
  if (!dir)
    return -1;
  while (dirent *entry = readdir(dir))
    count += entry->d_name[0] != '.';
  closedir(dir);
  return count - 1;  // The directory's own descriptor.
}

// A message: the length prefix, the sender and the message number, then bytes
// that depend on both, so a message out of place or garbled shows.
std::string makeMessage(int client, int number, std::int32_t length) {
  std::string bytes((size_t)length, '\0');
  std::memcpy(&bytes[0], &length, 4);
  std::uint8_t stamp[4] = {(std::uint8_t)client, (std::uint8_t)(client >> 8), (std::uint8_t)number,
                           (std::uint8_t)(number >> 8)};
  for (std::int32_t i = 4; i < length; i++)
    bytes[(size_t)i] =
        (char)(i - 4 < 4 ? stamp[i - 4] : (i * 31 + client * 7 + number * 13) & 0xff);
  return bytes;
}

// Who sent the messages of a connection, read from the first one long enough
// to carry the stamp; -1 when none is.
int senderOf(const std::vector<std::string> &messages) {
  for (const std::string &message : messages)
    if (message.size() >= 6)
      return (std::uint8_t)message[4] | (std::uint8_t)message[5] << 8;
  return -1;
}

// A plain socket client writing its stream in pieces without blocking.
struct Client {
  int id = 0;
  int fd = -1;
  std::vector<std::string> messages;  // Every message it means to send.
  std::string stream;                 // What it writes: the messages, cut short for a dropper.
  size_t written = 0;
  int whole_messages = 0;  // How many of its messages are in the stream entire.
  int cut_bytes = 0;       // For a dropper, the bytes of the message it hangs up in.

  bool finished() const { return written == stream.size(); }
};

std::int32_t randomLength(std::mt19937 &random) {
  // A quarter of the messages tiny, the rest anywhere up to the largest allowed.
  if (std::uniform_int_distribution<int>(0, 3)(random) == 0)
    return std::uniform_int_distribution<std::int32_t>(4, 64)(random);
  return std::uniform_int_distribution<std::int32_t>(4, ov::MAX_MESSAGE_BYTES)(random);
}

Client planClient(int id, int count, bool drops, std::mt19937 &random) {
  Client client;
  client.id = id;
  for (int n = 0; n < count; n++) {
    std::int32_t length = randomLength(random);
    if (id == 0 && (n == 1 || n == 2))
      length = n == 1 ? 4 : ov::MAX_MESSAGE_BYTES;  // Both ends of the range, once each.
    client.messages.push_back(makeMessage(id, n, length));
  }
  client.whole_messages = count;
  for (const std::string &message : client.messages)
    client.stream += message;
  if (drops) {
    // Hangs up somewhere inside one message (not the first, so that the
    // server learns who it was), its first byte to its last but one.
    int cut_in = std::uniform_int_distribution<int>(1, count - 1)(random);
    const std::string &cut_message = client.messages[(size_t)cut_in];
    client.cut_bytes = std::uniform_int_distribution<int>(1, (int)cut_message.size() - 1)(random);
    size_t end = 0;
    for (int n = 0; n < cut_in; n++)
      end += client.messages[(size_t)n].size();
    client.stream.resize(end + (size_t)client.cut_bytes);
    client.whole_messages = cut_in;
  }
  return client;
}

bool connectClient(Client &client, int port) {
  client.fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_port = htons((uint16_t)port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (client.fd < 0 || connect(client.fd, (sockaddr *)&address, sizeof(address)) != 0)
    return false;
  return fcntl(client.fd, F_SETFL, O_NONBLOCK) == 0;
}

// Writes one random piece of what is left; false on a real error.
bool writePiece(Client &client, std::mt19937 &random) {
  size_t left = client.stream.size() - client.written;
  if (left == 0)
    return true;
  size_t piece = std::uniform_int_distribution<size_t>(1, std::min<size_t>(left, 20000))(random);
  ssize_t sent = send(client.fd, client.stream.data() + client.written, piece, MSG_NOSIGNAL);
  if (sent < 0)
    return errno == EAGAIN || errno == EWOULDBLOCK;
  client.written += (size_t)sent;
  return true;
}

// The server's side: what arrived on each connection, kept in the manager's
// own index order (an accept appends, a close removes and shifts).
class Server : public ov::Object {
 public:
  Server() { registerInterest(ov::NETWORK_EVENT); }
  int eventHandler(const ov::Event *p_event) override {
    auto *p_net = dynamic_cast<const ov::EventNetwork *>(p_event);
    if (!p_net)
      return 0;
    int index = p_net->getSocketIndex();
    switch (p_net->getLabel()) {
      case ov::ACCEPT: open.push_back({}); break;
      case ov::CLOSE:
        closed.push_back(open[(size_t)index]);
        open.erase(open.begin() + index);
        break;
      case ov::DATA: {
        std::string message((size_t)p_net->getBytes(), '\0');
        int got = NM().receive(&message[0], p_net->getBytes(), false, index);
        if (got != p_net->getBytes())
          message = "short receive of " + std::to_string(got);
        open[(size_t)index].push_back(message);
        messages++;
        bytes += got > 0 ? got : 0;
        break;
      }
      default: break;
    }
    return 1;
  }
  typedef std::vector<std::string> Connection;  // The messages, in arrival order.
  std::vector<Connection> open;
  std::vector<Connection> closed;
  long long messages = 0;
  long long bytes = 0;
};

class NetworkLoad : public ::testing::Test {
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

  // What the log says went wrong, for a failure's message.
  std::string errorLines() const {
    std::string text;
    for (const std::string &line : log.lines())
      if (line.find("Error") != std::string::npos || line.find("Warning") != std::string::npos)
        text += line + "\n";
    return text;
  }

  ovtest::LogCapture log;
};

TEST_F(NetworkLoad, ThirtyTwoClientsEveryWholeMessageOnceAndInOrderCutMessagesDropped) {
  int descriptors_before = openDescriptors();
  ASSERT_GT(descriptors_before, 0);
  auto *p_server = new Server;
  NM().setMaxConnections(CLIENTS);
  ASSERT_EQ(NM().setServer(true, "0"), 0);
  sockaddr_in address;
  socklen_t length = sizeof(address);
  ASSERT_EQ(getsockname(NM().getSocket(-1), (sockaddr *)&address, &length), 0);
  int port = ntohs(address.sin_port);

  // Every byte is planned up front, so each run sends the same messages; only
  // how the streams are cut into pieces follows the timing of the run.
  std::mt19937 random(SEED);
  std::vector<Client> clients, newcomers;
  for (int id = 0; id < CLIENTS; id++)
    clients.push_back(planClient(id, MESSAGES_PER_CLIENT, id % (CLIENTS / DROPPERS) == 3, random));
  for (int id = CLIENTS; id < CLIENTS + DROPPERS; id++)
    newcomers.push_back(planClient(id, REPLACEMENT_MESSAGES, false, random));
  // The listener's backlog is short: each client connects and is accepted in
  // turn, as a game's loop would take them one a frame.
  for (Client &client : clients) {
    ASSERT_TRUE(connectClient(client, port)) << client.id;
    pollfd listener = {NM().getSocket(-1), POLLIN, 0};
    ASSERT_EQ(poll(&listener, 1, 2000), 1);
    ASSERT_EQ(NM().accept(), client.id);
  }

  std::vector<int> cut_sizes;
  std::mt19937 pieces(SEED + 1);
  size_t newcomers_started = 0;
  int connecting = 0;  // Newcomers connected but not yet accepted.
  int idle_rounds = 0;
  for (int round = 0; idle_rounds < 200 && round < 100000; round++) {
    for (size_t i = 0; i < clients.size(); i++) {
      Client &client = clients[i];
      if (client.fd < 0)
        continue;
      ASSERT_TRUE(writePiece(client, pieces)) << std::strerror(errno) << "\n" << errorLines();
      if (client.finished() && client.cut_bytes > 0) {
        // Hangs up mid-message; someone new will take the place once it is free.
        ::close(client.fd);
        client.fd = -1;
        cut_sizes.push_back(client.cut_bytes);
      }
    }
    // A newcomer before the server has seen a dropper go would find it full.
    if (newcomers_started < cut_sizes.size() && NM().getNumConnections() + connecting < CLIENTS) {
      Client newcomer = newcomers[newcomers_started++];
      ASSERT_TRUE(connectClient(newcomer, port));
      clients.push_back(newcomer);
      connecting++;
    }
    // The loop's share: take a waiting client, then pass until nothing is raised.
    int accepted = NM().accept();
    ASSERT_NE(accepted, -2) << errorLines();
    if (accepted >= 0)
      connecting--;
    long long before = p_server->messages;
    int raised;
    do {
      raised = 0;
      for (int i = 0; i < NM().getNumConnections(); i++)
        raised += NM().genDataEvents(i) == 1;
    } while (raised > 0);
    bool all_written = newcomers_started == newcomers.size() && connecting == 0 &&
                       std::all_of(clients.begin(), clients.end(),
                                   [](const Client &c) { return c.fd < 0 || c.finished(); });
    if (all_written && p_server->messages == before) {
      idle_rounds++;
      usleep(1000);
    } else {
      idle_rounds = 0;
    }
  }

  // Every connection the server saw, open or closed, belongs to one client and
  // holds exactly that client's whole messages, once each, in order.
  std::vector<Server::Connection> connections = p_server->closed;
  connections.insert(connections.end(), p_server->open.begin(), p_server->open.end());
  ASSERT_EQ(connections.size(), clients.size());
  std::map<int, const Server::Connection *> by_client;
  for (const Server::Connection &connection : connections) {
    int sender = senderOf(connection);
    ASSERT_GE(sender, 0) << "a connection without a whole message";
    EXPECT_TRUE(by_client.emplace(sender, &connection).second) << "two connections for " << sender;
  }
  long long expected_messages = 0, expected_bytes = 0;
  for (const Client &client : clients) {
    SCOPED_TRACE("client " + std::to_string(client.id));
    ASSERT_EQ(by_client.count(client.id), 1u);
    const Server::Connection &got = *by_client[client.id];
    std::vector<std::string> whole(client.messages.begin(),
                                   client.messages.begin() + client.whole_messages);
    EXPECT_TRUE(got == whole) << got.size() << " messages arrived of " << whole.size();
    expected_messages += (long long)whole.size();
    for (const std::string &message : whole)
      expected_bytes += (long long)message.size();
  }
  EXPECT_EQ(p_server->messages, expected_messages);
  EXPECT_EQ(p_server->bytes, expected_bytes);

  // Each cut message was dropped with its warning, naming the bytes lost.
  ASSERT_EQ((int)cut_sizes.size(), DROPPERS);
  EXPECT_EQ(log.count("closed mid-message"), DROPPERS);
  for (int cut : cut_sizes)
    EXPECT_EQ(log.count("closed mid-message, " + std::to_string(cut) + " bytes dropped."), 1)
        << cut;
  EXPECT_EQ(p_server->closed.size(), (size_t)DROPPERS);
  EXPECT_EQ(NM().getNumConnections(), CLIENTS);  // The newcomers are served too.

  std::printf("network load: %zu clients, %lld messages, %lld bytes moved, %d cut messages\n",
              clients.size(), p_server->messages, p_server->bytes, DROPPERS);
  RecordProperty("messages", std::to_string(p_server->messages));
  RecordProperty("bytes", std::to_string(p_server->bytes));

  // Nothing left behind: every socket on both sides closed again.
  for (Client &client : clients)
    if (client.fd >= 0)
      ::close(client.fd);
  EXPECT_EQ(NM().closeAll(), 0);
  EXPECT_EQ(NM().setServer(false), 0);
  EXPECT_EQ(openDescriptors(), descriptors_before);
}

}  // namespace
