// Messages through the network manager over 127.0.0.1: a plain socket sends a
// framed message, the manager raises its DATA event (as one of the game loop's
// passes would) and the handler takes it off the connection. Measured per
// message size; bytes/s counts whole messages, prefix included.

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <orvane/network/NetworkManager.h>
#include <orvane/orvane.h>

namespace {

// Takes each whole message off its connection, as a handler must.
class Drain : public ov::Object {
 public:
  Drain() { ov::NetworkManager::getInstance().registerInterest(this, ov::NETWORK_EVENT); }
  ~Drain() { ov::NetworkManager::getInstance().unregisterInterest(this, ov::NETWORK_EVENT); }
  int eventHandler(const ov::Event *p_e) override {
    auto *p_net = dynamic_cast<const ov::EventNetwork *>(p_e);
    if (!p_net || p_net->getLabel() != ov::DATA)
      return 0;
    buffer.resize(p_net->getBytes());
    received += ov::NetworkManager::getInstance().receive(buffer.data(), p_net->getBytes(), false,
                                                          p_net->getSocketIndex());
    return 1;
  }
  std::vector<char> buffer;
  std::int64_t received = 0;
};

void BM_MessageThroughManager(benchmark::State &state) {
  ov::NetworkManager &network = ov::NetworkManager::getInstance();
  setenv("ORVANE_LOG", "/dev/null", 0);  // getSocket() writes a line each call.
  ov::LogManager::getInstance().startUp();
  ov::Config::getInstance().setNetworking(true);
  ov::WorldManager::getInstance().startUp();
  network.startUp();
  if (network.setServer(true, "0") != 0) {
    state.SkipWithError("cannot listen");
    return;
  }
  int listening = network.getSocket(-1);
  sockaddr_in address;
  socklen_t length = sizeof(address);
  getsockname(listening, (sockaddr *)&address, &length);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int client = socket(AF_INET, SOCK_STREAM, 0);
  if (connect(client, (sockaddr *)&address, sizeof(address)) != 0) {
    state.SkipWithError("cannot connect");
    return;
  }
  pollfd listener = {listening, POLLIN, 0};
  poll(&listener, 1, 2000);
  int index = network.accept();
  int server_side = network.getSocket(index);

  {  // The drain must be gone before the world manager stops and deletes what is left.
    Drain drain;
    std::int32_t size = (std::int32_t)state.range(0);
    std::string message(size, 'x');
    std::memcpy(&message[0], &size, sizeof(size));
    for (auto _ : state) {
      send(client, message.data(), message.size(), MSG_NOSIGNAL);
      while (network.genDataEvents(index) != 1) {
        pollfd entry = {server_side, POLLIN, 0};
        poll(&entry, 1, 100);
      }
    }
    state.SetBytesProcessed(drain.received);
    state.SetItemsProcessed(state.iterations());
  }

  ::close(client);
  network.shutDown();
  network.setMaxConnections(1);
  ov::WorldManager::getInstance().shutDown();
}
BENCHMARK(BM_MessageThroughManager)->Arg(16)->Arg(1024)->Arg(ov::MAX_MESSAGE_BYTES);

}  // namespace
