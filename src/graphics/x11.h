#ifndef OV_X11_H
#define OV_X11_H

#include <SFML/Graphics/Image.hpp>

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

// What the X server shows in the window: width x height pixels from its
// top-left corner. False when they cannot be read.
bool captureWindow(unsigned long window, unsigned int width, unsigned int height, sf::Image &image);

}  // namespace x11
}  // namespace ov

#endif
