#include "graphics/x11.h"

#include <dlfcn.h>

#include <atomic>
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
  decltype(&XSetErrorHandler) set_error_handler = nullptr;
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
    found.set_error_handler =
        reinterpret_cast<decltype(&XSetErrorHandler)>(dlsym(p_library, "XSetErrorHandler"));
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
// Only the screenshot thread grabs, so the connection has one user.
std::atomic<Display *> grab_display{nullptr};
XErrorHandler previous_handler = nullptr;

// A window gone by the time it is read (closed, or made again for full
// screen) is an error on our connection: the grab fails instead of Xlib's
// default handler ending the process. Errors on other connections go on to
// the handler that was there before.
int grabErrors(Display *p_display, XErrorEvent *p_error) {
  if (p_display == grab_display.load())
    return 0;
  return previous_handler ? previous_handler(p_display, p_error) : 0;
}

Display *grabConnection() {
  static bool tried = false;
  if (!tried) {
    tried = true;
    const Xlib &x = xlib();
    if (x.open_display && x.set_error_handler) {
      grab_display = x.open_display(std::getenv("DISPLAY"));
      if (grab_display.load())
        previous_handler = x.set_error_handler(grabErrors);
    }
  }
  return grab_display.load();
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
