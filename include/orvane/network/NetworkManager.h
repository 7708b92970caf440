#ifndef OV_NETWORK_MANAGER_H
#define OV_NETWORK_MANAGER_H

#include <string>
#include <vector>

#include <orvane/core/Manager.h>
#include <orvane/events/EventNetwork.h>

namespace ov {

const std::string DEFAULT_PORT = "9876";

/// Every message starts with a 4-byte length in the machine's own byte order
/// that counts the whole message, itself included. A peer announcing less than
/// the prefix or more than this is cut off: no handler ever sees such a count,
/// and nobody allocates for it.
const int MESSAGE_PREFIX_BYTES = 4;
const int MAX_MESSAGE_BYTES = 65536;

/// TCP connections for a game: listen as a server, connect as a client, send
/// and receive over connections numbered by their position in the list, and
/// turn each whole message waiting into an "ov-network" DATA event.
class NetworkManager : public Manager {
 public:
  static NetworkManager &getInstance();
  ~NetworkManager();

  /// 0, or 1 when the socket library cannot be started.
  int startUp() override;
  /// Closes every connection (each raises its CLOSE event) and stops listening.
  void shutDown() override;

  /// Only the four network event types.
  bool isValid(std::string event_type) const override;

  /// Starts listening on the port (true) or stops (false).
  int setServer(bool server, std::string port = DEFAULT_PORT);
  bool isServer() const;

  /// Takes one waiting client without blocking: its index, -1 when none is
  /// waiting or the limit is reached, -2 on error or when not a server.
  int accept();
  /// Connects to a server, waiting until done: the new index, or -1.
  int connect(std::string host, std::string port = DEFAULT_PORT);

  /// 0 when every byte went out in one send, else -1.
  int send(const void *buffer, int bytes, int sock_index);
  /// Bytes received (0 when the peer has closed), or -1.
  int receive(void *buffer, int nbytes, bool peek, int sock_index);

  /// Bytes waiting on a connection, or -1.
  int isData(int sock_index) const;
  /// The lowest index with data waiting, or -1.
  int isData() const;
  bool isConnected(int sock_index) const;

  /// Later connections move down one index. 0, or -1 for a bad index.
  int close(int sock_index);
  int closeAll();

  /// Raises a DATA event when a whole message waits: 1 when an event was
  /// raised, 0 when not, -1 on error. Leaves the message on the connection.
  int genDataEvents(int sock_index);

  /// The listening socket for -1, a connection's socket, else -1.
  int getSocket(int sock_index) const;
  void setMaxConnections(int new_max_connections);
  int getMaxConnections() const;
  int getNumConnections() const;

 private:
  NetworkManager();
  NetworkManager(const NetworkManager &) = delete;
  void operator=(const NetworkManager &) = delete;

  void raiseEvent(NetworkEventLabel label, int sock_index, int bytes);
  void warnIfNetworkingOff(const char *operation) const;
  int addConnection(int sock, NetworkEventLabel label);
  void stopListening();
  int rejectMessage(int sock_index, int length);
  int dropClosedPeer(int sock_index, int waiting);

  int m_unconnected_sock;
  std::vector<int> m_connected_socks;
  int max_connections;
};

/// Whether the type is one of the four the network manager takes registrations for.
bool isNetworkEvent(const std::string &event_type);

/// Shaped as a signal handler a game may install: shuts the network and game
/// managers down and exits with the signal number. The engine installs none.
void cleanUp(int signal);

}  // namespace ov

#endif
