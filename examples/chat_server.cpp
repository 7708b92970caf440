// A chat server on the network manager: clients (example_chat_client) connect,
// every line one of them sends goes to all the others, prefixed with its
// sender's name, and joins and departures are announced. "/nick NAME" renames.
// It writes what happens to the terminal; Ctrl-C stops it, which closes every
// connection. Usage: example_chat_server [port]   (the default port is 9876)

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include <orvane/orvane.h>
#include "chat_message.h"

namespace {

const int MAX_CLIENTS = 16;

volatile std::sig_atomic_t stop_requested = 0;

void requestStop(int) { stop_requested = 1; }

class ChatServer : public ov::Object {
 public:
  ChatServer() {
    setType("ChatServer");
    setSolidness(ov::SPECTRAL);
    registerInterest(ov::NETWORK_EVENT);
    registerInterest(ov::STEP_EVENT);
  }

  int eventHandler(const ov::Event *p_event) override {
    if (p_event->getType() == ov::STEP_EVENT) {
      if (stop_requested)
        ov::GameManager::getInstance().setGameOver();
      return 1;
    }
    auto p_net = dynamic_cast<const ov::EventNetwork *>(p_event);
    if (!p_net)
      return 0;
    int index = p_net->getSocketIndex();
    switch (p_net->getLabel()) {
      case ov::ACCEPT: joined(index); break;
      case ov::DATA: said(index, receiveText(p_net)); break;
      case ov::CLOSE: left(index); break;
      default: break;
    }
    return 1;
  }

 private:
  // One name per connection, in the manager's index order: an accepted
  // connection is appended, a closed one removed and the later ones move down.
  std::vector<std::string> names;
  int guests = 0;

  void joined(int index) {
    names.push_back("guest" + std::to_string(++guests));
    sendText("welcome, " + names[(size_t)index] + "! " + std::to_string(names.size() - 1) +
                 " other(s) here. Type a line to talk, /nick NAME to rename.",
             index);
    tellOthers(index, "* " + names[(size_t)index] + " joined");
  }

  void said(int index, const std::string &text) {
    if (text.rfind("/nick ", 0) == 0 && text.size() > 6) {
      std::string old_name = names[(size_t)index];
      names[(size_t)index] = text.substr(6);
      tellOthers(index, "* " + old_name + " is now " + names[(size_t)index]);
      return;
    }
    tellOthers(index, "<" + names[(size_t)index] + "> " + text);
  }

  void left(int index) {
    std::string name = names[(size_t)index];
    names.erase(names.begin() + index);
    tellOthers(-1, "* " + name + " left");
  }

  // To every connection but the sender's, and to the server's own terminal.
  void tellOthers(int sender, const std::string &line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    for (int i = 0; i < (int)names.size(); i++)
      if (i != sender)
        sendText(line, i);
  }
};

}  // namespace

int main(int argc, char *argv[]) {
  std::string port = argc > 1 ? argv[1] : ov::DEFAULT_PORT;
  configureChat("chat-server.log");
  ov::GameManager &game = ov::GameManager::getInstance();
  if (game.startUp() != 0)
    return 1;
  ov::NetworkManager &network = ov::NetworkManager::getInstance();
  network.setMaxConnections(MAX_CLIENTS);
  if (network.setServer(true, port) != 0) {
    std::fprintf(stderr, "chat server: cannot listen on port %s (see chat-server.log)\n",
                 port.c_str());
    game.shutDown();
    return 1;
  }
  new ChatServer;
  std::signal(SIGINT, requestStop);
  std::signal(SIGTERM, requestStop);
  std::printf("chat server: listening on port %s; Ctrl-C stops it\n", port.c_str());
  std::fflush(stdout);
  game.run();  // The loop accepts clients and raises an event per whole message.
  game.shutDown();
  std::printf("chat server: stopped\n");
  return 0;
}
