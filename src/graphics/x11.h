#ifndef OV_X11_H
#define OV_X11_H

#include <SFML/Graphics/Image.hpp>

// The few X calls the display manager makes itself, beside the window library.
// Xlib is loaded with the window library already; these look it up at run
// time rather than link it, so nothing changes for programs that link the engine.
namespace ov {
namespace x11 {

// Whether an X server answers at this display name. The window library ends
// the process when it cannot reach one, so the engine asks first.
bool displayReachable(const char *display_name);

// What the X server shows in the window: width x height pixels from its
// top-left corner. False when they cannot be read.
bool captureWindow(unsigned long window, unsigned int width, unsigned int height, sf::Image &image);

}  // namespace x11
}  // namespace ov

#endif
