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

}  // namespace x11
}  // namespace ov

#endif
