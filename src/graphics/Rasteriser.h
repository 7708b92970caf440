#ifndef OV_RASTERISER_H
#define OV_RASTERISER_H

#include <algorithm>
#include <array>
#include <cstdint>

#include <SFML/Graphics.hpp>

namespace ov {

// A pixel rectangle, [left, right) x [top, bottom).
struct PixelBox {
  int left, top, right, bottom;
  bool empty() const { return left >= right || top >= bottom; }
};

inline PixelBox intersect(const PixelBox &a, const PixelBox &b) {
  return PixelBox{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                  std::min(a.bottom, b.bottom)};
}

// A pixel of a picture in memory, in the order the picture keeps.
typedef std::array<std::uint8_t, 4> Texel;

// x * y / 255 as Mesa's software rasteriser blends 8-bit colour.
inline unsigned scale255(unsigned x, unsigned y) {
  unsigned t = x * y;
  return (t + (t >> 8) + 0x80) >> 8;
}

// An opaque colour component drawn with a coverage (0 to 255) over another, as
// Mesa's software rasteriser blends 8-bit colour.
inline std::uint8_t blendOver(unsigned source, unsigned coverage, unsigned destination) {
  unsigned sum = scale255(source, coverage) + scale255(destination, 255 - coverage);
  return (std::uint8_t)(sum > 255 ? 255 : sum);
}

// A point where the window's rasteriser takes it: in 1/256 of a pixel, from
// the window's top-left corner, y down.
struct FixedPoint {
  std::int32_t x, y;
};

// Where the window's rasteriser puts a point given in pixels through the
// window's default view: the view's matrix and the viewport in single
// precision, as the software renderer works them out, then rounded to its
// grid of 1/256 of a pixel. A point on (or a float step from) a half step of
// that grid rounds as the renderer's arithmetic has it, which this follows
// step by step; the canvas checks that against the window before it trusts it.
class WindowMapping {
 public:
  WindowMapping() : WindowMapping(1, 1) {}
  WindowMapping(int width, int height);
  // False, leaving p_out alone, for a point the rasteriser may not take as it
  // is: not a number, or farther than FAR_OUT pixels outside the window (the
  // renderer may clip such a triangle into new ones).
  bool map(sf::Vector2f point, FixedPoint *p_out) const;

  static const int FAR_OUT = 2048;

 private:
  float a, c, b, d;  // The view's matrix: x' = a x + c, y' = b y + d.
  float half_width, half_height;
  float low_x, high_x, low_y, high_y;  // The range taken, in pixels.
};

// The pixels whose centres lie within a box given in the rasteriser's grid
// (its edges included).
PixelBox centresWithin(FixedPoint low, FixedPoint high);

// Fills a triangle into an RGBA-sized picture (4 bytes a pixel, width a row),
// within clip, as the window's rasteriser fills it: a pixel is drawn when its
// centre lies inside, or on a top or left edge (in window coordinates, y
// down), and is blended with the colour at alpha (blendOver). A triangle with
// no area draws nothing, as in the window.
void fillTriangle(std::uint8_t *pixels, int width, const PixelBox &clip, FixedPoint p0,
                  FixedPoint p1, FixedPoint p2, const Texel &colour, unsigned alpha);

// Fills a polygon as fillTriangle() fills the triangles from its first corner,
// each in turn, would fill it, in one pass: true when it can (the corners make
// a strictly convex polygon of at most 10, none on a pixel centre), else false,
// drawing nothing.
bool fillPolygon(std::uint8_t *pixels, int width, const PixelBox &clip, const FixedPoint *corners,
                 std::size_t count, const Texel &colour, unsigned alpha);

}  // namespace ov

#endif
