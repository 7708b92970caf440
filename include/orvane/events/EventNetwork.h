#ifndef OV_EVENT_NETWORK_H
#define OV_EVENT_NETWORK_H

#include <orvane/core/Event.h>

namespace ov {

/// The type of EventNetwork, delivered by the network manager.
const std::string NETWORK_EVENT = "ov-network";
/// A type the network manager takes registrations for, for a game's own events over the
/// network; the engine sends none itself.
const std::string CUSTOM_NETWORK_EVENT = "ov-custom-network";
/// A type the network manager takes registrations for, for keys sent over the network;
/// the engine sends none itself.
const std::string KEYBOARD_NETWORK_EVENT = "ov-keyboard-network";
/// A type the network manager takes registrations for, for the mouse over the network;
/// the engine sends none itself.
const std::string MOUSE_NETWORK_EVENT = "ov-mouse-network";

/// What happened on a connection.
enum NetworkEventLabel : int {
  UNDEFINED_LABEL = -1,  ///< Not set, or set to a value outside the labels.
  ACCEPT,                ///< A client connected to this server.
  CONNECT,               ///< This client connected to a server.
  CLOSE,                 ///< A connection was closed.
  DATA,                  ///< A complete message is waiting.
};

/// Something that happened on one of the network manager's connections.
class EventNetwork : public Event {
 public:
  /// An event with the label (see setLabel()), socket index -1 and 0 bytes.
  explicit EventNetwork(NetworkEventLabel init_label);

  ///@{
  /// What happened. Setting a value outside the labels logs it and stores UNDEFINED_LABEL.
  void setLabel(NetworkEventLabel new_label);
  NetworkEventLabel getLabel() const;
  ///@}
  ///@{
  /// The connection's index in the network manager (-1: none).
  void setSocketIndex(int new_socket_index);
  int getSocketIndex() const;
  ///@}
  ///@{
  /// For DATA: the length of the whole message waiting, length prefix included, in bytes.
  void setBytes(int new_bytes);
  int getBytes() const;
  ///@}

 private:
  NetworkEventLabel label;
  int socket_index;
  int bytes;
};

}  // namespace ov

#endif
