#ifndef OV_NETWORK_MANAGER_H
#define OV_NETWORK_MANAGER_H

#include <string>
#include <vector>

#include <orvane/core/Manager.h>
#include <orvane/events/EventNetwork.h>

namespace ov {

/// The port the network manager listens on and connects to unless told otherwise.
const std::string DEFAULT_PORT = "9876";

/// Every message starts with a 4-byte length in the machine's own byte order
/// that counts the whole message, itself included. A peer announcing less than
/// the prefix or more than this is cut off: no handler ever sees such a count,
/// and nobody allocates for it.
const int MESSAGE_PREFIX_BYTES = 4;
/// The longest message a peer may send, length prefix included, in bytes.
const int MAX_MESSAGE_BYTES = 65536;

/// TCP connections for a game: listen as a server, connect as a client, send
/// and receive over connections numbered by their position in the list, and
/// turn each whole message waiting into an "ov-network" DATA event.
class NetworkManager : public Manager {
 public:
  /// The one network manager, made on first use.
  static NetworkManager &getInstance();
  /// Closes any socket still open, quietly (no events).
  ~NetworkManager();

  /// Starts the socket library. 0, or 1 when it cannot be started. The game manager
  /// starts the network manager only with the `networking` setting.
  int startUp() override;
  /// Closes every connection (each raises its CLOSE event) and stops listening.
  void shutDown() override;

  /// Only the four network event types.
  bool isValid(std::string event_type) const override;

  /// Starts listening, without blocking, on the port (true) or stops (false). 0 (also when
  /// already listening), or -1 (logged) when the port cannot be listened on.
  int setServer(bool server, std::string port = DEFAULT_PORT);
  /// True while listening.
  bool isServer() const;

  /// Takes one waiting client without blocking and raises an ACCEPT event: its index,
  /// -1 when none is waiting or the limit is reached (the client is turned away), -2 on
  /// error or when not a server.
  int accept();
  /// Connects to a server by name or address, waiting until done, and raises a CONNECT
  /// event: the new connection's index, or -1 (logged).
  int connect(std::string host, std::string port = DEFAULT_PORT);

  /// Sends bytes from buffer on the connection. 0 when every byte went out in one send,
  /// else -1 (logged). The caller frames its messages (see MESSAGE_PREFIX_BYTES).
  int send(const void *buffer, int bytes, int sock_index);
  /// Reads up to nbytes into buffer, leaving them waiting with peek. The bytes received
  /// (0 when the peer has closed), or -1 for a bad index or buffer, an error (logged), or
  /// nothing waiting on a non-blocking connection.
  int receive(void *buffer, int nbytes, bool peek, int sock_index);

  /// Bytes waiting on a connection, or -1.
  int isData(int sock_index) const;
  /// The lowest index with data waiting, or -1.
  int isData() const;
  /// True when sock_index names an open connection.
  bool isConnected(int sock_index) const;

  /// Closes the connection and raises its CLOSE event; later connections move down one
  /// index. 0, or -1 for a bad index.
  int close(int sock_index);
  /// Closes every connection, each with its CLOSE event. 0, or negative when a close failed.
  int closeAll();

  /// Raises a DATA event when a whole message waits: 1 when an event was
  /// raised, 0 when not, -1 on error. Leaves the message on the connection.
  int genDataEvents(int sock_index);

  /// The listening socket for -1, a connection's socket, else -1.
  int getSocket(int sock_index) const;
  ///@{
  /// Most connections at once (1 by default); accept() turns away clients beyond it.
  void setMaxConnections(int new_max_connections);
  int getMaxConnections() const;
  ///@}
  /// The number of open connections.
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
