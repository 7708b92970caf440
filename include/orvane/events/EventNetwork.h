#ifndef OV_EVENT_NETWORK_H
#define OV_EVENT_NETWORK_H

#include <orvane/events/Event.h>

namespace ov {

const std::string NETWORK_EVENT = "ov-network";
// Types the network manager takes registrations for; the engine sends none itself.
const std::string CUSTOM_NETWORK_EVENT = "ov-custom-network";
const std::string KEYBOARD_NETWORK_EVENT = "ov-keyboard-network";
const std::string MOUSE_NETWORK_EVENT = "ov-mouse-network";

enum NetworkEventLabel : int {
  UNDEFINED_LABEL = -1,
  ACCEPT,   // A client connected to this server.
  CONNECT,  // This client connected to a server.
  CLOSE,    // A connection was closed.
  DATA,     // A complete message is waiting.
};

class EventNetwork : public Event {
 public:
  explicit EventNetwork(NetworkEventLabel init_label);

  // Any value outside the labels is logged and stored as UNDEFINED_LABEL.
  void setLabel(NetworkEventLabel new_label);
  NetworkEventLabel getLabel() const;
  void setSocketIndex(int new_socket_index);
  int getSocketIndex() const;
  void setBytes(int new_bytes);
  int getBytes() const;

 private:
  NetworkEventLabel label;
  int socket_index;
  int bytes;
};

}  // namespace ov

#endif
