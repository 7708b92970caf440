#include "graphics/x11.h"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <iterator>

// Xlib's names (None, Bool, Status ...) stay in this file.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace ov {
namespace x11 {

namespace {

struct Xlib {
  decltype(&XOpenDisplay) open_display = nullptr;
  decltype(&XCloseDisplay) close_display = nullptr;
  decltype(&XGetImage) get_image = nullptr;
  decltype(&XSetErrorHandler) set_error_handler = nullptr;
  decltype(&XQueryKeymap) query_keymap = nullptr;
  decltype(&XKeysymToKeycode) keysym_to_keycode = nullptr;
  decltype(&XEventsQueued) events_queued = nullptr;
  decltype(&XNextEvent) next_event = nullptr;
  decltype(&XRefreshKeyboardMapping) refresh_keyboard_mapping = nullptr;
  decltype(&XQueryPointer) query_pointer = nullptr;
};

template <typename F>
void find(void *p_library, const char *name, F &function) {
  function = reinterpret_cast<F>(dlsym(p_library, name));
}

// Null members when Xlib or one of its calls is not there.
const Xlib &xlib() {
  static const Xlib functions = [] {
    Xlib found;
    void *p_library = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
    if (!p_library)
      return found;
    find(p_library, "XOpenDisplay", found.open_display);
    find(p_library, "XCloseDisplay", found.close_display);
    find(p_library, "XGetImage", found.get_image);
    find(p_library, "XSetErrorHandler", found.set_error_handler);
    find(p_library, "XQueryKeymap", found.query_keymap);
    find(p_library, "XKeysymToKeycode", found.keysym_to_keycode);
    find(p_library, "XEventsQueued", found.events_queued);
    find(p_library, "XNextEvent", found.next_event);
    find(p_library, "XRefreshKeyboardMapping", found.refresh_keyboard_mapping);
    find(p_library, "XQueryPointer", found.query_pointer);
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

namespace {

// The X key symbol the window library looks a key up by; 0 for keys not
// listed here (the keymap leaves those to the window library).
KeySym keysymOf(sf::Keyboard::Key key) {
  if (key >= sf::Keyboard::A && key <= sf::Keyboard::Z)
    return XK_a + (key - sf::Keyboard::A);
  if (key >= sf::Keyboard::Num0 && key <= sf::Keyboard::Num9)
    return XK_0 + (key - sf::Keyboard::Num0);
  if (key >= sf::Keyboard::F1 && key <= sf::Keyboard::F15)
    return XK_F1 + (key - sf::Keyboard::F1);
  switch (key) {
    case sf::Keyboard::Escape: return XK_Escape;
    case sf::Keyboard::LControl: return XK_Control_L;
    case sf::Keyboard::LShift: return XK_Shift_L;
    case sf::Keyboard::LAlt: return XK_Alt_L;
    case sf::Keyboard::LSystem: return XK_Super_L;
    case sf::Keyboard::RControl: return XK_Control_R;
    case sf::Keyboard::RShift: return XK_Shift_R;
    case sf::Keyboard::RAlt: return XK_Alt_R;
    case sf::Keyboard::RSystem: return XK_Super_R;
    case sf::Keyboard::Semicolon: return XK_semicolon;
    case sf::Keyboard::Comma: return XK_comma;
    case sf::Keyboard::Period: return XK_period;
    case sf::Keyboard::Quote: return XK_apostrophe;
    case sf::Keyboard::Slash: return XK_slash;
    case sf::Keyboard::Backslash: return XK_backslash;
    case sf::Keyboard::Tilde: return XK_grave;
    case sf::Keyboard::Equal: return XK_equal;
    case sf::Keyboard::Space: return XK_space;
    case sf::Keyboard::Enter: return XK_Return;
    case sf::Keyboard::Backspace: return XK_BackSpace;
    case sf::Keyboard::Tab: return XK_Tab;
    case sf::Keyboard::Add: return XK_KP_Add;
    case sf::Keyboard::Subtract: return XK_KP_Subtract;
    case sf::Keyboard::Multiply: return XK_KP_Multiply;
    case sf::Keyboard::Left: return XK_Left;
    case sf::Keyboard::Right: return XK_Right;
    case sf::Keyboard::Up: return XK_Up;
    case sf::Keyboard::Down: return XK_Down;
    case sf::Keyboard::Pause: return XK_Pause;
    default: return 0;
  }
}

}  // namespace

Keymap::Keymap() : p_display(nullptr), keys{}, keycodes{} {}

Keymap::~Keymap() { close(); }

bool Keymap::open(const char *display_name) {
  close();
  const Xlib &x = xlib();
  if (!x.open_display || !x.close_display || !x.query_keymap || !x.keysym_to_keycode ||
      !x.events_queued || !x.next_event || !x.refresh_keyboard_mapping || !x.query_pointer)
    return false;
  p_display = x.open_display(display_name);
  if (p_display)
    findKeycodes();
  return p_display != nullptr;
}

void Keymap::close() {
  if (p_display)
    xlib().close_display(static_cast<Display *>(p_display));
  p_display = nullptr;
}

bool Keymap::isOpen() const { return p_display != nullptr; }

void Keymap::findKeycodes() {
  Display *p_x_display = static_cast<Display *>(p_display);
  for (int key = 0; key < sf::Keyboard::KeyCount; key++) {
    KeySym keysym = keysymOf((sf::Keyboard::Key)key);
    keycodes[key] = keysym ? xlib().keysym_to_keycode(p_x_display, keysym) : -1;
  }
}

bool Keymap::read() {
  std::fill(std::begin(keys), std::end(keys), 0);
  if (!p_display)
    return false;
  const Xlib &x = xlib();
  Display *p_x_display = static_cast<Display *>(p_display);
  x.query_keymap(p_x_display, keys);
  // Nothing is selected on this connection, so the only events it gets are the
  // server's notes that the keyboard's layout changed (read with the reply,
  // no further request): the key codes are looked up again.
  if (x.events_queued(p_x_display, QueuedAlready) > 0) {
    while (x.events_queued(p_x_display, QueuedAlready) > 0) {
      XEvent event;
      x.next_event(p_x_display, &event);
      if (event.type == MappingNotify)
        x.refresh_keyboard_mapping(&event.xmapping);
    }
    findKeycodes();
  }
  return true;
}

int Keymap::isDown(sf::Keyboard::Key key) const {
  if (key < 0 || key >= sf::Keyboard::KeyCount || keycodes[key] < 0)
    return -1;
  int code = keycodes[key];
  return code != 0 && (keys[code / 8] & (1 << (code % 8))) != 0 ? 1 : 0;
}

bool Keymap::readPointer(unsigned long window, int &x, int &y, bool &left, bool &middle,
                         bool &right) const {
  if (!p_display)
    return false;
  Window root = 0, child = 0;
  int root_x = 0, root_y = 0;
  unsigned int buttons = 0;
  x = y = 0;
  // The place is the window's even when the pointer is on another screen (it
  // then reads 0, 0); the buttons are the pointer's wherever it is.
  xlib().query_pointer(static_cast<Display *>(p_display), (Window)window, &root, &child, &root_x,
                       &root_y, &x, &y, &buttons);
  left = (buttons & Button1Mask) != 0;
  middle = (buttons & Button2Mask) != 0;
  right = (buttons & Button3Mask) != 0;
  return true;
}

}  // namespace x11
}  // namespace ov
