/* Saves what an X window shows, for tests that check pixels of another
 * program's window and for screenshots.
 *
 * usage: capture_window <window id> <file.ppm | file.png>
 *
 * The window id is decimal or 0x-prefixed hex; "root" takes the whole screen.
 * A .ppm name writes binary PPM (P6), easy for a test to read back; any other
 * name writes PNG. PNG data is deflated with the system's zlib when it can be
 * loaded at run time, and stored uncompressed otherwise, so the tool needs
 * nothing beyond Xlib to build.
 */
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

/* The number of zero bits below the mask's lowest set bit; a zero mask gives 0 instead of looping
   forever. */
static int shift_of(unsigned long mask) {
  int shift = 0;
  if (mask == 0)
    return 0;
  while ((mask & 1) == 0) {
    mask >>= 1;
    shift++;
  }
  return shift;
}

static unsigned char channel(unsigned long pixel, unsigned long mask) {
  unsigned long value = (pixel & mask) >> shift_of(mask);
  unsigned long max = mask >> shift_of(mask);
  /* The field is scaled to 0..255 whatever its width: in a 5-bit field, 31 becomes 255 and 16
     becomes 131; a zero mask gives 0. */
  return max ? (unsigned char)(value * 255 / max) : 0;
}

/* Packed RGB rows, top to bottom; NULL on failure. The pixels are read from
 * the root window over the window's area: a GL window's own drawable may not
 * be readable directly, while the screen always is. */
static unsigned char *grab(Display *display, Window window, int *width, int *height) {
  Window root = DefaultRootWindow(display);
  XWindowAttributes attributes;
  XWindowAttributes root_attributes;
  if (!XGetWindowAttributes(display, window, &attributes) ||
      !XGetWindowAttributes(display, root, &root_attributes))
    return NULL;
  int x = 0, y = 0;
  Window child;
  /* The window's origin in root coordinates; for the root itself it stays 0, 0. */
  if (window != root && !XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child))
    return NULL;
  /* Only the part that lies on the screen can be read. */
  int w = attributes.width, h = attributes.height;
  /* A window 100 pixels wide that sits 10 pixels off the left edge keeps its 90 visible columns,
     read from x 0. */
  if (x < 0) {
    w += x;
    x = 0;
  }
  if (y < 0) {
    h += y;
    y = 0;
  }
  if (x + w > root_attributes.width)
    w = root_attributes.width - x;
  if (y + h > root_attributes.height)
    h = root_attributes.height - y;
  if (w <= 0 || h <= 0)
    return NULL;
  XImage *image = XGetImage(display, root, x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
  if (!image)
    return NULL;
  /* The image comes from the root, so the root visual's masks decode its pixels; the width and
     height are the clipped ones. */
  attributes = root_attributes;
  attributes.width = w;
  attributes.height = h;
  unsigned long red = attributes.visual->red_mask;
  unsigned long green = attributes.visual->green_mask;
  unsigned long blue = attributes.visual->blue_mask;
  size_t size = (size_t)attributes.width * (size_t)attributes.height * 3;
  unsigned char *rgb = malloc(size ? size : 1);
  if (rgb) {
    unsigned char *out = rgb;
    for (int row = 0; row < attributes.height; row++)
      for (int col = 0; col < attributes.width; col++) {
        /* XGetPixel hides the image's depth and byte order. */
        unsigned long pixel = XGetPixel(image, col, row);
        *out++ = channel(pixel, red);
        *out++ = channel(pixel, green);
        *out++ = channel(pixel, blue);
      }
  }
  /* The image is freed even when no buffer could be allocated; the caller then gets NULL, with
     width and height still set. */
  XDestroyImage(image);
  *width = attributes.width;
  *height = attributes.height;
  return rgb;
}

static int write_ppm(const char *name, const unsigned char *rgb, int width, int height) {
  FILE *file = fopen(name, "wb");
  if (!file)
    return -1;
  fprintf(file, "P6\n%d %d\n255\n", width, height);
  size_t size = (size_t)width * (size_t)height * 3;
  int ok = fwrite(rgb, 1, size, file) == size;
  /* The file is closed in every case; a short write or a failed close gives -1. */
  return fclose(file) == 0 && ok ? 0 : -1;
}

static uint32_t crc_table[256];

/* The lookup table for the CRC-32 of PNG chunks, one entry per byte value; write_png fills it
   before the first chunk, since crc reads it. */
static void make_crc_table(void) {
  for (uint32_t n = 0; n < 256; n++) {
    uint32_t c = n;
    for (int k = 0; k < 8; k++)
      c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
    crc_table[n] = c;
  }
}

static uint32_t crc(uint32_t c, const unsigned char *data, size_t length) {
  /* Each byte updates the running value through the table; the caller starts it at all ones and
     inverts the end. */
  for (size_t i = 0; i < length; i++)
    c = crc_table[(c ^ data[i]) & 0xff] ^ (c >> 8);
  return c;
}

/* Big-endian, as PNG stores lengths, sizes and checksums. */
static void put32(unsigned char *p, uint32_t v) {
  p[0] = (unsigned char)(v >> 24);
  p[1] = (unsigned char)(v >> 16);
  p[2] = (unsigned char)(v >> 8);
  p[3] = (unsigned char)v;
}

static int write_chunk(FILE *file, const char *type, const unsigned char *data, size_t length) {
  unsigned char head[8];
  put32(head, (uint32_t)length);
  memcpy(head + 4, type, 4);
  /* The checksum covers the chunk's type and data but not its length. */
  uint32_t c = crc(0xffffffffu, head + 4, 4);
  c = crc(c, data, length) ^ 0xffffffffu;
  unsigned char tail[4];
  put32(tail, c);
  return fwrite(head, 1, 8, file) == 8 && fwrite(data, 1, length, file) == length &&
                 fwrite(tail, 1, 4, file) == 4
             ? 0
             : -1;
}

/* A zlib stream of stored blocks: valid everywhere, just not small. */
static unsigned char *store(const unsigned char *raw, size_t length, size_t *out_length) {
  /* A stored block holds at most 65535 bytes, with 5 bytes of header: 70000 bytes make two blocks,
     of 65535 and 4465, the second marked final. An empty input still gets one empty final block,
     which the extra block in the count allows for. */
  size_t blocks = length / 65535 + 1;
  unsigned char *out = malloc(2 + blocks * 5 + length + 4);
  if (!out)
    return NULL;
  unsigned char *p = out;
  *p++ = 0x78;
  *p++ = 0x01;
  size_t done = 0;
  /* The Adler-32 sums of the raw data, which close a zlib stream. */
  uint32_t a = 1, b = 0;
  for (size_t i = 0; i < length; i++) {
    a = (a + raw[i]) % 65521;
    b = (b + a) % 65521;
  }
  do {
    /* Each block's header is the final flag, then the length and its complement, low byte first. */
    size_t n = length - done > 65535 ? 65535 : length - done;
    *p++ = done + n == length ? 1 : 0;
    *p++ = (unsigned char)n;
    *p++ = (unsigned char)(n >> 8);
    *p++ = (unsigned char)~n;
    *p++ = (unsigned char)(~n >> 8);
    memcpy(p, raw + done, n);
    p += n;
    done += n;
  } while (done < length);
  put32(p, (b << 16) | a);
  p += 4;
  *out_length = (size_t)(p - out);
  return out;
}

typedef int (*compress2_fn)(unsigned char *, unsigned long *, const unsigned char *, unsigned long,
                            int);
typedef unsigned long (*compress_bound_fn)(unsigned long);

static unsigned char *deflate_data(const unsigned char *raw, size_t length, size_t *out_length) {
  /* zlib is looked up only at run time; when it or either function is missing, or compression
     fails, the data is stored instead. */
  void *zlib = dlopen("libz.so.1", RTLD_NOW);
  if (zlib) {
    compress2_fn compress2 = (compress2_fn)dlsym(zlib, "compress2");
    compress_bound_fn bound = (compress_bound_fn)dlsym(zlib, "compressBound");
    if (compress2 && bound) {
      /* compressBound gives room for the worst case, and compress2 at level 9 replaces size with
         the length it wrote. */
      unsigned long size = bound((unsigned long)length);
      unsigned char *out = malloc(size);
      if (out && compress2(out, &size, raw, (unsigned long)length, 9) == 0) {
        /* The library is closed before returning; the output buffer stays with the caller, who
           frees it. */
        dlclose(zlib);
        *out_length = size;
        return out;
      }
      free(out);
    }
    dlclose(zlib);
  }
  return store(raw, length, out_length);
}

static int write_png(const char *name, const unsigned char *rgb, int width, int height) {
  size_t row = (size_t)width * 3;
  /* Each row starts with a filter type byte: a 4-pixel, 2-row image gives rows of 12 bytes and 26
     raw bytes in all. */
  size_t raw_length = (row + 1) * (size_t)height;
  unsigned char *raw = malloc(raw_length ? raw_length : 1);
  if (!raw)
    return -1;
  for (int y = 0; y < height; y++) {
    raw[(row + 1) * (size_t)y] = 0; /* filter: none */
    memcpy(raw + (row + 1) * (size_t)y + 1, rgb + row * (size_t)y, row);
  }
  size_t data_length = 0;
  unsigned char *data = deflate_data(raw, raw_length, &data_length);
  free(raw);
  if (!data)
    return -1;

  FILE *file = fopen(name, "wb");
  if (!file) {
    free(data);
    return -1;
  }
  make_crc_table();
  static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  unsigned char header[13];
  put32(header, (uint32_t)width);
  put32(header + 4, (uint32_t)height);
  header[8] = 8;  /* bits per channel */
  header[9] = 2;  /* RGB */
  header[10] = 0; /* deflate */
  header[11] = 0; /* adaptive filtering */
  header[12] = 0; /* no interlace */
  /* The signature, header, data and end chunk must come in this order; the first failure stops the
     later writes. */
  int ok = fwrite(signature, 1, 8, file) == 8 && write_chunk(file, "IHDR", header, 13) == 0 &&
           write_chunk(file, "IDAT", data, data_length) == 0 &&
           write_chunk(file, "IEND", NULL, 0) == 0;
  free(data);
  return fclose(file) == 0 && ok ? 0 : -1;
}

static int ends_with(const char *text, const char *suffix) {
  size_t n = strlen(text), m = strlen(suffix);
  /* The match is case-sensitive, so "shot.PPM" is written as PNG. */
  return n >= m && strcmp(text + n - m, suffix) == 0;
}

int main(int argc, char **argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: %s <window id | root> <file.ppm | file.png>\n", argv[0]);
    return 2;
  }
  Display *display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "%s: cannot open the display\n", argv[0]);
    return 1;
  }
  Window window = DefaultRootWindow(display);
  if (strcmp(argv[1], "root") != 0) {
    char *end = NULL;
    /* Base 0 takes decimal or 0x hex; trailing characters and window 0 are refused. */
    unsigned long id = strtoul(argv[1], &end, 0);
    if (end == argv[1] || *end != '\0' || id == 0) {
      fprintf(stderr, "%s: not a window id: %s\n", argv[0], argv[1]);
      XCloseDisplay(display);
      return 2;
    }
    window = (Window)id;
  }
  int width = 0, height = 0;
  unsigned char *rgb = grab(display, window, &width, &height);
  /* The display can be closed at once, since the pixels are already copied into rgb. */
  XCloseDisplay(display);
  if (!rgb) {
    fprintf(stderr, "%s: cannot read window %s\n", argv[0], argv[1]);
    return 1;
  }
  int result = ends_with(argv[2], ".ppm") ? write_ppm(argv[2], rgb, width, height)
                                          : write_png(argv[2], rgb, width, height);
  free(rgb);
  if (result != 0) {
    fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
    return 1;
  }
  return 0;
}
