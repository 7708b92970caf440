/*
 * Carries a network notice with a label, a socket index (-1 when none) and a byte count, tagged
 * NETWORK_EVENT.
 */
#include <orvane/events/EventNetwork.h>

#include <orvane/core/LogManager.h>

namespace ov {

// The label starts undefined and then goes through setLabel, so a bad init_label is logged and
// rejected.
EventNetwork::EventNetwork(NetworkEventLabel init_label)
    : label(UNDEFINED_LABEL), socket_index(-1), bytes(0) {
  setType(NETWORK_EVENT);
  setLabel(init_label);
}

// Any value outside UNDEFINED_LABEL..DATA in enum order is logged and stored as UNDEFINED_LABEL.
void EventNetwork::setLabel(NetworkEventLabel new_label) {
  int value = new_label;
  if (value < UNDEFINED_LABEL || value > DATA) {
    LogManager::getInstance().writeLog("EventNetwork::setLabel(): Undefined type (%d).", value);
    label = UNDEFINED_LABEL;
    return;
  }
  label = new_label;
}

NetworkEventLabel EventNetwork::getLabel() const { return label; }
void EventNetwork::setSocketIndex(int new_socket_index) { socket_index = new_socket_index; }
int EventNetwork::getSocketIndex() const { return socket_index; }
void EventNetwork::setBytes(int new_bytes) { bytes = new_bytes; }
int EventNetwork::getBytes() const { return bytes; }

}  // namespace ov
