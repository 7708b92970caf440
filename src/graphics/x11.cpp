#include "graphics/x11.h"

#include <dlfcn.h>

#include <cstdlib>

// Xlib's names (None, Bool, Status ...) stay in this file.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace ov {
namespace x11 {

namespace {

struct Xlib {
  decltype(&XOpenDisplay) open_display = nullptr;
  decltype(&XCloseDisplay) close_display = nullptr;
  decltype(&XGetImage) get_image = nullptr;
};

// Null members when Xlib or one of its calls is not there.
const Xlib &xlib() {
  static const Xlib functions = [] {
    Xlib found;
    void *p_library = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
    if (!p_library)
      return found;
    found.open_display =
        reinterpret_cast<decltype(&XOpenDisplay)>(dlsym(p_library, "XOpenDisplay"));
    found.close_display =
        reinterpret_cast<decltype(&XCloseDisplay)>(dlsym(p_library, "XCloseDisplay"));
    found.get_image = reinterpret_cast<decltype(&XGetImage)>(dlsym(p_library, "XGetImage"));
    return found;
  }();
  return functions;
}

int shiftOf(unsigned long mask) {
  int shift = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    shift++;
  }
  return shift;
}

sf::Uint8 channel(unsigned long pixel, unsigned long mask) {
  unsigned long max = mask >> shiftOf(mask);
  return max ? (sf::Uint8)(((pixel & mask) >> shiftOf(mask)) * 255 / max) : 0;
}

}  // namespace

Connection::Connection(const char *display_name) : p_display(nullptr), unknown(false) {
  const Xlib &x = xlib();
  if (!x.open_display || !x.close_display)
    unknown = true;
  else
    p_display = x.open_display(display_name);
}

Connection::~Connection() {
  if (p_display)
    xlib().close_display(static_cast<Display *>(p_display));
}

bool Connection::isOpen() const { return unknown || p_display; }

namespace {

// Every pixel of an XImage into the image, the masks' channels scaled to 8 bits.
void convert(XImage *p_image, unsigned int width, unsigned int height, sf::Image &image) {
  image.create(width, height);
  for (unsigned int row = 0; row < height; row++)
    for (unsigned int column = 0; column < width; column++) {
      unsigned long pixel = XGetPixel(p_image, (int)column, (int)row);
      image.setPixel(
          column, row,
          sf::Color(channel(pixel, p_image->red_mask), channel(pixel, p_image->green_mask),
                    channel(pixel, p_image->blue_mask)));
    }
}

}  // namespace

namespace {

// Opened on the first grab and kept: connecting costs more than the grab.
// Only the loop's thread grabs, so the connection has one user.
Display *grabConnection() {
  static Display *p_display = nullptr;
  static bool tried = false;
  if (!tried) {
    tried = true;
    const Xlib &x = xlib();
    if (x.open_display)
      p_display = x.open_display(std::getenv("DISPLAY"));
  }
  return p_display;
}

}  // namespace

WindowPixels::~WindowPixels() {
  if (p_image)
    XDestroyImage(static_cast<XImage *>(p_image));
}

bool WindowPixels::grab(unsigned long window, unsigned int width, unsigned int height) {
  const Xlib &x = xlib();
  if (!x.get_image || width == 0 || height == 0)
    return false;
  Display *p_display = grabConnection();
  if (!p_display)
    return false;
  if (p_image)
    XDestroyImage(static_cast<XImage *>(p_image));
  p_image = x.get_image(p_display, (Window)window, 0, 0, width, height, AllPlanes, ZPixmap);
  return p_image != nullptr;
}

bool WindowPixels::toImage(sf::Image &image) const {
  if (!p_image)
    return false;
  XImage *p_x_image = static_cast<XImage *>(p_image);
  convert(p_x_image, (unsigned int)p_x_image->width, (unsigned int)p_x_image->height, image);
  return true;
}

}  // namespace x11
}  // namespace ov
