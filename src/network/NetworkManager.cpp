/*
 * Keeps at most one listening socket and a list of connected sockets addressed by their index in
 * that list, and turns socket activity into network events passed to onEvent(). A server opens its
 * listener with setServer() and takes clients through accept() up to max_connections; a client
 * opens one link with connect(); both go through addConnection(), which raises an event carrying
 * the new index. Messages start with a length prefix of MESSAGE_PREFIX_BYTES that counts itself:
 * genDataEvents() only peeks it and raises DATA once the whole message is waiting, leaving the
 * bytes for handlers to take with receive(). Every close() shifts the later indices down by one,
 * so an index kept across a close may name another connection.
 */
#include <orvane/network/NetworkManager.h>

#include <cstdint>
#include <cstdlib>

#include <orvane/core/Config.h>
#include <orvane/core/LogManager.h>
#include "platform/platform.h"

namespace ov {

namespace {

// Pending connections the system may queue before accept() takes them.
const int LISTEN_BACKLOG = 5;
// Room for a whole message of the largest size to sit waiting, unread, while
// we peek at it: a receive buffer smaller than the message would never fill.
const int RECEIVE_BUFFER_BYTES = 4 * MAX_MESSAGE_BYTES;

// The system's text for an error, cut at the first line end.
void logErrorText(int code, std::string text) {
  // Keeps only the first line, so "text\r\nmore" logs as "text"; an empty text writes no line at
  // all.
  std::string::size_type end = text.find_first_of("\r\n");
  if (end != std::string::npos)
    text.erase(end);
  if (!text.empty())
    LogManager::getInstance().writeLog("\t%d - %s", code, text.c_str());
}

// Writes the caller's line, then the code and the system's text for it, tab-indented, on the line
// below.
void logSocketError(const char *message, int code) {
  LogManager::getInstance().writeLog("%s", message);
  logErrorText(code, platform::socketErrorText(code));
}

}  // namespace

// -1 means no listener; one connection is allowed until setMaxConnections() says otherwise.
NetworkManager::NetworkManager() : m_unconnected_sock(-1), max_connections(1) {
  setType("NetworkManager");
}

// At exit the log may already be gone: close quietly, raising no events.
NetworkManager::~NetworkManager() {
  // Closes the handles directly rather than through close(), so no CLOSE event is raised and no
  // log line written.
  for (int sock : m_connected_socks)
    platform::closeSocket(sock);
  if (m_unconnected_sock != -1)
    platform::closeSocket(m_unconnected_sock);
}

NetworkManager &NetworkManager::getInstance() {
  static NetworkManager network_manager;
  return network_manager;
}

// Returns 1, not -1, when the socket library cannot start.
int NetworkManager::startUp() {
  if (platform::socketStartUp() != 0) {
    LogManager::getInstance().writeLog("NetworkManager::startUp(): Error! WSAStartup() code : %d",
                                       platform::lastSocketError());
    return 1;
  }
  Manager::startUp();
  LogManager::getInstance().writeLog(5, "NetworkManager::startUp(): successfully started.");
  return 0;
}

// closeAll() raises a CLOSE event for each connection before the listener goes.
void NetworkManager::shutDown() {
  closeAll();
  // Stopping the socket library closes a listener too; nothing else would here.
  stopListening();
  Manager::shutDown();
  LogManager::getInstance().writeLog(5, "NetworkManager::shutDown(): successfully stopped.");
}

// The four event types that a handler of this manager may register for.
bool isNetworkEvent(const std::string &event_type) {
  return event_type == NETWORK_EVENT || event_type == KEYBOARD_NETWORK_EVENT ||
         event_type == MOUSE_NETWORK_EVENT || event_type == CUSTOM_NETWORK_EVENT;
}

// Any other type is logged as an error and refused.
bool NetworkManager::isValid(std::string event_type) const {
  if (isNetworkEvent(event_type))
    return true;
  LogManager::getInstance().writeLog(
      "NetworkManager::isValid(): Error! NetworkManager does not handle %s.", event_type.c_str());
  return false;
}

// Only a warning: the operation still goes ahead.
void NetworkManager::warnIfNetworkingOff(const char *operation) const {
  if (!Config::getInstance().getNetworking())
    LogManager::getInstance().writeLog(
        1, "NetworkManager::%s(): Warning! Networking is not enabled in ov-config.txt.", operation);
}

// Asking to serve while already listening returns 0 and ignores the new port; asking not to serve
// closes the listener but keeps existing connections. The listener is stored only after every step
// succeeds; any failure closes it and returns -1.
int NetworkManager::setServer(bool server, std::string port) {
  LogManager &log = LogManager::getInstance();
  warnIfNetworkingOff("setServer");
  if (server && m_unconnected_sock != -1)
    return 0;
  if (!server) {
    stopListening();
    return 0;
  }
  int sock = platform::openTcpSocket();
  if (sock == -1) {
    logSocketError("NetworkManager::setServer(): Error! socket() returned:",
                   platform::lastSocketError());
    return -1;
  }
  const char *failure = nullptr;
  if (platform::bindAnyAddress(sock, std::atoi(port.c_str())) == -1)
    failure = "NetworkManager::setServer(): Error! bind() returned:";
  else if (platform::listenSocket(sock, LISTEN_BACKLOG) == -1)
    failure = "NetworkManager::setServer(): Error! listen() returned:";
  else if (platform::setNonBlocking(sock, true) == -1)  // A blocking listener would stall the loop.
    failure = "NetworkManager::setServer(): Error! ioctl()/ioctlsocket() returned:";
  if (failure) {
    logSocketError(failure, platform::lastSocketError());
    platform::closeSocket(sock);
    return -1;
  }
  m_unconnected_sock = sock;
  log.writeLog(1, "NetworkManager::setServer(): Ready for connections on port %s.", port.c_str());
  return 0;
}

// Safe to call repeatedly: with no listener it only leaves the field at -1.
void NetworkManager::stopListening() {
  if (m_unconnected_sock != -1)
    platform::closeSocket(m_unconnected_sock);
  m_unconnected_sock = -1;
}

bool NetworkManager::isServer() const { return m_unconnected_sock != -1; }

// Returns the new index, -1 when nobody is waiting or the limit is reached, and -2 when not
// serving or on a real error. At the limit the connection is accepted and then closed at once, so
// the peer sees it shut rather than left queued.
int NetworkManager::accept() {
  LogManager &log = LogManager::getInstance();
  if (m_unconnected_sock == -1) {
    log.writeLog("NetworkManager::accept(): Error! Not setup as server.");
    return -2;
  }
  int sock = platform::acceptSocket(m_unconnected_sock);
  if (sock == -1) {
    int code = platform::lastSocketError();
    if (platform::isWouldBlock(code)) {
      log.writeLog(15, "NetworkManager::accept(): No new connection. Not blocking.");
      return -1;
    }
    logSocketError("NetworkManager::accept(): Error! accept() returned:", code);
    return -2;
  }
  if (getNumConnections() >= max_connections) {
    log.writeLog(1, "NetworkManager::accept(): Warning! accept() connection, but at limit (%d).",
                 max_connections);
    log.writeLog(1, "\tUse NM.setMaxSockets() to change.");
    platform::closeSocket(sock);
    return -1;
  }
  log.writeLog(1, "NetworkManager::accept(): New connection.");
  return addConnection(sock, ACCEPT);
}

// Resolves the host, opens a socket of the resolved family and type, and connects; any failure
// closes what was opened and returns -1, and success returns the new index.
int NetworkManager::connect(std::string host, std::string port) {
  LogManager &log = LogManager::getInstance();
  warnIfNetworkingOff("connect");
  log.writeLog(1, "NetworkManager::connect(): Connecting to %s, port %s.", host.c_str(),
               port.c_str());
  platform::StreamAddress address;
  int code = platform::resolveStream(host, port, &address);
  if (code != 0) {
    log.writeLog("NetworkManager::connect(): Error! getaddrinfo() returned:");
    logErrorText(code, platform::resolverErrorText(code));
    return -1;
  }
  int sock = platform::openSocket(address.family, address.type, address.protocol);
  if (sock == -1) {
    logSocketError("NetworkManager::connect(): Error! socket() returned:",
                   platform::lastSocketError());
    return -1;
  }
  if (platform::connectSocket(sock, address) == -1) {
    logSocketError("NetworkManager::connect(): Error! connect() returned:",
                   platform::lastSocketError());
    platform::closeSocket(sock);
    return -1;
  }
  log.writeLog(1, "NetworkManager::connect(): Connection established.");
  return addConnection(sock, CONNECT);  // Stays blocking.
}

// A receive buffer that cannot be enlarged is only warned about; the connection is still added.
// The index is the last position: with two connections already, the new one gets index 2.
int NetworkManager::addConnection(int sock, NetworkEventLabel label) {
  if (platform::setReceiveBufferSize(sock, RECEIVE_BUFFER_BYTES) == -1)
    LogManager::getInstance().writeLog(
        1, "NetworkManager::addConnection(): Warning! Cannot enlarge receive buffer (%s).",
        platform::socketErrorText(platform::lastSocketError()).c_str());
  m_connected_socks.push_back(sock);
  int sock_index = getNumConnections() - 1;
  raiseEvent(label, sock_index, 0);
  return sock_index;
}

// The byte count is 0 for every label except DATA, where it is the whole message's length.
void NetworkManager::raiseEvent(NetworkEventLabel label, int sock_index, int bytes) {
  EventNetwork event(label);
  event.setSocketIndex(sock_index);
  event.setBytes(bytes);
  onEvent(&event);
}

// Zero bytes with no buffer is allowed. A partial send is reported as -1 without retrying, so the
// caller cannot tell how much went.
int NetworkManager::send(const void *buffer, int bytes, int sock_index) {
  LogManager &log = LogManager::getInstance();
  if (!isConnected(sock_index)) {
    log.writeLog("NetworkManager::send(): Error! Socket %d not connected. Unable to send.",
                 sock_index);
    return -1;
  }
  if (bytes < 0 || (!buffer && bytes > 0)) {
    log.writeLog("NetworkManager::send(): Error! Invalid buffer or byte count (%d).", bytes);
    return -1;
  }
  log.writeLog(15, "NetworkManager::send(): Calling send().");
  int sent = platform::sendSocket(m_connected_socks[sock_index], buffer, bytes);
  if (sent == -1) {
    logSocketError("NetworkManager::send(): Error! send() returned:", platform::lastSocketError());
    return -1;
  }
  if (sent < bytes) {
    log.writeLog("NetworkManager::send(): Warning! %d of %d bytes sent.", sent, bytes);
    return -1;
  }
  return 0;
}

// With peek set the bytes stay waiting for a later read. -1 covers both an error and nothing
// waiting on a non-blocking socket; only the first is logged.
int NetworkManager::receive(void *buffer, int nbytes, bool peek, int sock_index) {
  LogManager &log = LogManager::getInstance();
  if (!isConnected(sock_index)) {
    log.writeLog("NetworkManager::receive(): Error! Socket %d not connected. Unable to receive.",
                 sock_index);
    return -1;
  }
  if (nbytes < 0 || (!buffer && nbytes > 0)) {
    log.writeLog("NetworkManager::receive(): Error! Invalid buffer or byte count (%d).", nbytes);
    return -1;
  }
  int received = platform::receiveSocket(m_connected_socks[sock_index], buffer, nbytes, peek);
  if (received == -1) {
    int code = platform::lastSocketError();
    if (!platform::isWouldBlock(code))  // Nothing waiting on a non-blocking socket is no error.
      logSocketError("NetworkManager::receive(): Error! recv() returned:", code);
    return -1;
  }
  return received;
}

// Returns the count of bytes waiting, or -1 for a bad index or a failed query.
int NetworkManager::isData(int sock_index) const {
  if (!isConnected(sock_index)) {
    LogManager::getInstance().writeLog(
        "NetworkManager::isData(): Error! Sock index %d not connected.", sock_index);
    return -1;
  }
  int count = 0;
  if (platform::bytesWaiting(m_connected_socks[sock_index], &count) == -1) {
    logSocketError("NetworkManager::isData(): Error! ioctl()/ioctlsocket() returned:",
                   platform::lastSocketError());
    return -1;
  }
  return count;
}

// Scans from index 0, so the lowest index with data wins; -1 when none has any.
int NetworkManager::isData() const {
  for (int i = 0; i < getNumConnections(); i++)
    if (isData(i) > 0)
      return i;
  return -1;
}

bool NetworkManager::isConnected(int sock_index) const {
  // Any non-negative handle is a socket on POSIX, 0 included.
  return sock_index >= 0 && sock_index < getNumConnections() && m_connected_socks[sock_index] >= 0;
}

// The entry is removed even when closing the handle fails. Closing index 1 of [a, b, c] leaves [a,
// c], so c is now index 1, and the CLOSE event carries the old index 1.
int NetworkManager::close(int sock_index) {
  if (sock_index < 0 || sock_index >= getNumConnections()) {
    LogManager::getInstance().writeLog("NetworkManager::close(): sock_index (%d) out of range.",
                                       sock_index);
    return -1;
  }
  int sock = m_connected_socks[sock_index];
  if (platform::closeSocket(sock) == -1)
    logSocketError("NetworkManager::close(): Error! close() returned:",
                   platform::lastSocketError());
  // Drop the entry before telling anyone, so a handler never meets a closed socket in the list.
  m_connected_socks.erase(m_connected_socks.begin() + sock_index);
  raiseEvent(CLOSE, sock_index, 0);
  return 0;
}

// Index 0 each time works because each close shifts the rest down; the count is reread since a
// CLOSE handler may close others itself.
int NetworkManager::closeAll() {
  int result = 0;
  while (getNumConnections() > 0)
    result += close(0);
  return result;
}

// Returns 1 when an event was raised or a departed peer dropped, 0 when nothing is ready, -1 on
// error or a rejected length. With a length of 100 and 60 bytes waiting, nothing is raised until
// all 100 arrive. Only the prefix is peeked, so a message no handler reads stays waiting and
// raises DATA again on the next call.
int NetworkManager::genDataEvents(int sock_index) {
  if (!isConnected(sock_index))
    return 0;
  int sock = m_connected_socks[sock_index];
  int waiting = isData(sock_index);
  if (waiting >= MESSAGE_PREFIX_BYTES) {
    std::int32_t length = 0;
    // The prefix is copied as raw bytes into the integer, with no byte-order conversion; fewer
    // bytes than the prefix falls through to the peer check.
    int got = platform::receiveSocket(sock, &length, MESSAGE_PREFIX_BYTES, true);
    if (got == -1) {
      logSocketError("NetworkManager::genDataEvents(): Error! recv() returned:",
                     platform::lastSocketError());
      return -1;
    }
    if (got == MESSAGE_PREFIX_BYTES) {
      if (length < MESSAGE_PREFIX_BYTES || length > MAX_MESSAGE_BYTES)
        return rejectMessage(sock_index, length);
      if (waiting >= length) {
        LogManager::getInstance().writeLog(
            15, "NetworkManager::genDataEvents(): have full message (%d bytes).", length);
        raiseEvent(DATA, sock_index, length);
        return 1;
      }
    }
  }
  // No whole message: if the peer has gone, none can ever come.
  if (platform::peerHasClosed(sock))
    return dropClosedPeer(sock_index, waiting);
  return 0;
}

// A length no message can have leaves no way to find the next message, so the
// stream is beyond repair: close it.
int NetworkManager::rejectMessage(int sock_index, int length) {
  // Returns -1, and the index now names the connection that followed.
  LogManager::getInstance().writeLog(
      "NetworkManager::genDataEvents(): Error! Sock index %d sent a message length of %d (allowed "
      "%d to %d). "
      "Closing connection.",
      sock_index, length, MESSAGE_PREFIX_BYTES, MAX_MESSAGE_BYTES);
  close(sock_index);
  return -1;
}

// Handlers learn of a departed peer from the CLOSE event, instead of a
// connection that silently never speaks again and holds its place in the limit.
int NetworkManager::dropClosedPeer(int sock_index, int waiting) {
  // Returns 1 so the caller counts the drop as activity, like a DATA event.
  LogManager &log = LogManager::getInstance();
  if (waiting > 0)
    log.writeLog(
        "NetworkManager::genDataEvents(): Warning! Peer of sock index %d closed mid-message, "
        "%d bytes dropped.",
        sock_index, waiting);
  else
    log.writeLog(1, "NetworkManager::genDataEvents(): Peer of sock index %d closed.", sock_index);
  close(sock_index);
  return 1;
}

// -1 asks for the listener; any other out-of-range index gives -1. Every call writes two
// unlevelled log lines.
int NetworkManager::getSocket(int sock_index) const {
  LogManager &log = LogManager::getInstance();
  log.writeLog("NetworkManager::getSocket(): sock_index is %d", sock_index);
  log.writeLog("\tm_unconnected_sock is %d", m_unconnected_sock);
  if (sock_index == -1)
    return m_unconnected_sock;
  if (sock_index >= 0 && sock_index < getNumConnections())
    return m_connected_socks[sock_index];
  return -1;
}

// The value is not checked, and connections above a lowered limit stay open: only accept()
// compares against it.
void NetworkManager::setMaxConnections(int new_max_connections) {
  warnIfNetworkingOff("setMaxConnections");
  max_connections = new_max_connections;
}

int NetworkManager::getMaxConnections() const { return max_connections; }

int NetworkManager::getNumConnections() const { return (int)m_connected_socks.size(); }

}  // namespace ov
