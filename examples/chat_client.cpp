// A chat client for example_chat_server: each line typed is sent to the
// server, and every line the server relays is printed. End with Ctrl-D (end
// of input) or Ctrl-C. Usage: example_chat_client [host] [port] [name]
// (the defaults are 127.0.0.1 and 9876; a name is sent as "/nick name").

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include <orvane/orvane.h>
#include "chat_message.h"

namespace {

class ChatClient : public ov::Object {
 public:
  ChatClient() {
    setType("ChatClient");
    setSolidness(ov::SPECTRAL);
    registerInterest(ov::NETWORK_EVENT);
    registerInterest(ov::STEP_EVENT);
  }

  int eventHandler(const ov::Event *p_event) override {
    if (p_event->getType() == ov::STEP_EVENT) {
      readTerminal();
      return 1;
    }
    auto p_net = dynamic_cast<const ov::EventNetwork *>(p_event);
    if (!p_net)
      return 0;
    if (p_net->getLabel() == ov::DATA) {
      std::printf("%s\n", receiveText(p_net).c_str());
      std::fflush(stdout);
    } else if (p_net->getLabel() == ov::CLOSE) {
      std::printf("* the server closed the connection\n");
      ov::GameManager::getInstance().setGameOver();
    }
    return 1;
  }

 private:
  std::string typed;  // What has been typed since the last line break.

  // Once a step, without waiting: whatever the terminal has, line by line.
  void readTerminal() {
    pollfd input = {STDIN_FILENO, POLLIN, 0};
    while (poll(&input, 1, 0) == 1) {
      char buffer[512];
      ssize_t got = read(STDIN_FILENO, buffer, sizeof(buffer));
      if (got <= 0) {  // End of input: leave.
        ov::GameManager::getInstance().setGameOver();
        return;
      }
      typed.append(buffer, (size_t)got);
    }
    std::string::size_type end;
    while ((end = typed.find('\n')) != std::string::npos) {
      std::string line = typed.substr(0, end);
      typed.erase(0, end + 1);
      if (!line.empty() && sendText(line, 0) != 0)
        std::printf("* could not send that line\n");
    }
  }
};

}  // namespace

int main(int argc, char *argv[]) {
  std::string host = argc > 1 ? argv[1] : "127.0.0.1";
  std::string port = argc > 2 ? argv[2] : ov::DEFAULT_PORT;
  configureChat("chat-client-" + std::to_string(getpid()) + ".log");
  ov::GameManager &game = ov::GameManager::getInstance();
  if (game.startUp() != 0)
    return 1;
  new ChatClient;  // Made before connecting, so it hears the connection too.
  if (ov::NetworkManager::getInstance().connect(host, port) < 0) {
    std::fprintf(stderr,
                 "chat client: cannot connect to %s port %s; is example_chat_server running?\n",
                 host.c_str(), port.c_str());
    game.shutDown();
    return 1;
  }
  if (argc > 3)
    sendText(std::string("/nick ") + argv[3], 0);
  game.run();  // Until end of input or the server goes away.
  game.shutDown();
  return 0;
}
