/* Paints an X window's whole area one colour from outside its program, as a
 * window laid over it and taken away would leave it: for tests that check a
 * program puts its picture back.
 *
 * usage: paint_window <window id> <RRGGBB>
 *
 * The window id is decimal or 0x-prefixed hex; the colour is in hex.
 */
#include <stdio.h>
#include <stdlib.h>

#include <X11/Xlib.h>

int main(int argc, char **argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: paint_window <window id> <RRGGBB>\n");
    return 2;
  }
  Window window = (Window)strtoul(argv[1], NULL, 0);
  unsigned long rgb = strtoul(argv[2], NULL, 16);
  Display *display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "paint_window: no X display\n");
    return 1;
  }
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) {
    fprintf(stderr, "paint_window: no window %s\n", argv[1]);
    XCloseDisplay(display);
    return 1;
  }
  XColor colour;
  colour.red = (unsigned short)(((rgb >> 16) & 0xFF) * 257);
  colour.green = (unsigned short)(((rgb >> 8) & 0xFF) * 257);
  colour.blue = (unsigned short)((rgb & 0xFF) * 257);
  colour.flags = DoRed | DoGreen | DoBlue;
  if (!XAllocColor(display, attributes.colormap, &colour)) {
    fprintf(stderr, "paint_window: cannot have colour %s\n", argv[2]);
    XCloseDisplay(display);
    return 1;
  }
  GC gc = XCreateGC(display, window, 0, NULL);
  XSetForeground(display, gc, colour.pixel);
  XFillRectangle(display, window, gc, 0, 0, (unsigned int)attributes.width,
                 (unsigned int)attributes.height);
  XFreeGC(display, gc);
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}
