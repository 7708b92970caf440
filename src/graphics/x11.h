#ifndef OV_X11_H
#define OV_X11_H

#include <SFML/Graphics/Image.hpp>
#include <SFML/Window/Keyboard.hpp>

// The few X calls the display manager makes itself, beside the window library.
// Xlib is loaded with the window library already; these look it up at run
// time rather than link it, so nothing changes for programs that link the engine.
namespace ov {
namespace x11 {

// A connection of the engine's own to an X server, to learn whether one
// answers at a display name: the window library ends the process when it
// cannot reach one, so the engine asks first. Keep it open until the window
// library has connected too: a server resets when its last client leaves,
// and refuses connections while it does.
class Connection {
 public:
  explicit Connection(const char *display_name);
  ~Connection();
  Connection(const Connection &) = delete;
  Connection &operator=(const Connection &) = delete;

  // Also true when Xlib could not be asked (the window library will find out).
  bool isOpen() const;

 private:
  void *p_display;
  bool unknown;
};

// A window's pixels as the X server sent them, read in one request and
// turned into an image. Grabs are made from one thread only (the screenshot
// writer's), over a connection of its own.
class WindowPixels {
 public:
  WindowPixels() : p_image(nullptr) {}
  ~WindowPixels();
  WindowPixels(const WindowPixels &) = delete;
  WindowPixels &operator=(const WindowPixels &) = delete;

  // Reads the window's width x height pixels from its top-left corner, over
  // a connection kept open for the next time. False when they cannot be read
  // (the window gone among them).
  bool grab(unsigned long window, unsigned int width, unsigned int height);
  // The pixels as an image; false when nothing was grabbed.
  bool toImage(sf::Image &image) const;

 private:
  void *p_image;  // An XImage.
};

// The whole keyboard's state in one request to the X server, over a
// connection of the engine's own. The window library asks the server for the
// whole keymap again for every key it is asked about; a frame that samples
// sixty keys this way makes one round trip instead of sixty. Used from the
// game loop's thread only.
class Keymap {
 public:
  Keymap();
  ~Keymap();
  Keymap(const Keymap &) = delete;
  Keymap &operator=(const Keymap &) = delete;

  // Connects to the X server at display_name (null: $DISPLAY), closing any
  // earlier connection first. False when Xlib or the server is not there.
  bool open(const char *display_name);
  void close();
  bool isOpen() const;

  // Asks the server which keys are down now, in one round trip. False when
  // there is no connection; nothing is then down.
  bool read();
  // Whether the key was down at the last read(): 1 or 0, as the window library
  // would answer; -1 for a key this keymap has no X key symbol for (ask the
  // window library instead).
  int isDown(sf::Keyboard::Key key) const;

  // The pointer's place in the window, in its pixels, and which of the left,
  // middle and right buttons are down, asked in one round trip (the window
  // library asks once for the place and once per button). False when there is
  // no connection.
  bool readPointer(unsigned long window, int &x, int &y, bool &left, bool &middle,
                   bool &right) const;

 private:
  void findKeycodes();

  void *p_display;  // A Display.
  char keys[32];
  // Each key's X key code on this server's layout (0: not on the keyboard),
  // -1 for keys without a known key symbol.
  int keycodes[sf::Keyboard::KeyCount];
};

}  // namespace x11
}  // namespace ov

#endif
