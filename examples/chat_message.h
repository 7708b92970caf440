// The chat examples' messages: a line of text in the network manager's framing,
// a 4-byte length (in the machine's byte order, counting itself) before the text.
#ifndef OV_EXAMPLES_CHAT_MESSAGE_H
#define OV_EXAMPLES_CHAT_MESSAGE_H

#include <cstdint>
#include <cstring>
#include <string>

#include <orvane/core/Config.h>
#include <orvane/events/EventNetwork.h>
#include <orvane/network/NetworkManager.h>

// Longer lines are cut: a chat line is not a file transfer.
const size_t MAX_CHAT_TEXT = 1000;

// Sets what both programs want before GameManager::startUp reads ov-config.txt
// over it: no window (they talk through the terminal), networking on, and a
// log file of their own, so that a server and a client started in the same
// directory do not write over each other's log.
inline void configureChat(const std::string &log_file) {
  ov::Config::getInstance().loadConfig("headless:true,networking:true,logfile:" + log_file + ",");
}

inline int sendText(std::string text, int sock_index) {
  if (text.size() > MAX_CHAT_TEXT)
    text.resize(MAX_CHAT_TEXT);
  std::int32_t length = (std::int32_t)(text.size() + ov::MESSAGE_PREFIX_BYTES);
  std::string message(ov::MESSAGE_PREFIX_BYTES, '\0');
  std::memcpy(&message[0], &length, sizeof(length));
  message += text;
  return ov::NetworkManager::getInstance().send(message.data(), (int)message.size(), sock_index);
}

// Takes the whole message a DATA event announces off its connection (a handler
// must, or the event comes again) and returns its text.
inline std::string receiveText(const ov::EventNetwork *p_data) {
  std::string message((size_t)p_data->getBytes(), '\0');
  int got = ov::NetworkManager::getInstance().receive(&message[0], p_data->getBytes(), false,
                                                      p_data->getSocketIndex());
  if (got < ov::MESSAGE_PREFIX_BYTES)
    return "";
  return message.substr(ov::MESSAGE_PREFIX_BYTES, (size_t)got - ov::MESSAGE_PREFIX_BYTES);
}

#endif
