#include "graphics/Rasteriser.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <emmintrin.h>

// This file is built with floating-point contraction off (src/CMakeLists.txt):
// a product and a sum written apart must stay two roundings, as in the renderer.

namespace ov {

WindowMapping::WindowMapping(int width, int height) {
  // The default view's matrix, made as sf::View makes it: its centre is half
  // the size, and its translation -a times the centre.
  float w = (float)width, h = (float)height;
  a = 2.f / w;
  b = -2.f / h;
  c = -a * (w / 2.f);
  d = -b * (h / 2.f);
  half_width = w / 2.f;
  half_height = h / 2.f;
  low_x = -(float)FAR_OUT;
  high_x = w + (float)FAR_OUT;
  low_y = -(float)FAR_OUT;
  high_y = h + (float)FAR_OUT;
}

bool WindowMapping::map(sf::Vector2f point, FixedPoint *p_out) const {
  if (!(point.x >= low_x && point.x <= high_x && point.y >= low_y && point.y <= high_y))
    return false;
  // The vertex program: a product, then a sum, each rounded.
  float nx = a * point.x;
  nx = nx + c;
  float ny = b * point.y;
  ny = ny + d;
  // The viewport, one fused step; the window's rows run top down, so its y
  // scale is turned over.
  float wx = std::fma(nx, half_width, half_width);
  float wy = std::fma(ny, -half_height, half_height);
  p_out->x = (std::int32_t)std::lrint(wx * 256.0f);
  p_out->y = (std::int32_t)std::lrint(wy * 256.0f);
  return true;
}

namespace {

std::int64_t orient(FixedPoint a, FixedPoint b, FixedPoint p) {
  return (std::int64_t)(b.x - a.x) * (p.y - a.y) - (std::int64_t)(b.y - a.y) * (p.x - a.x);
}

int floorDiv256(std::int32_t n) { return n >= 0 ? n / 256 : -((-n + 255) / 256); }

// The first pixel whose centre (256 i + 128) lies at or after a fixed-point edge.
int firstCentreAt(std::int32_t n) { return -floorDiv256(-(n - 128)); }

// The last pixel whose centre lies at or before it, plus one.
int pastCentreAt(std::int32_t n) { return floorDiv256(n - 128) + 1; }

// One edge's function at the pixel centres of a row, stepped pixel by pixel:
// positive on the inside, with a top or left edge's own points counted in.
struct Edge {
  std::int64_t at;      // At the first pixel of the row.
  std::int64_t across;  // Added for each pixel to the right.
  std::int64_t down;    // Added for each row down.
};

Edge edge(FixedPoint a, FixedPoint b, int left, int top) {
  std::int32_t dx = b.x - a.x, dy = b.y - a.y;
  // With the corners in this order (a positive area, y down), a left edge
  // runs up and a top edge runs left.
  bool top_left = dy < 0 || (dy == 0 && dx < 0);
  FixedPoint centre{left * 256 + 128, top * 256 + 128};
  return Edge{orient(a, b, centre) + (top_left ? 1 : 0), -(std::int64_t)dy * 256,
              (std::int64_t)dx * 256};
}

}  // namespace

PixelBox centresWithin(FixedPoint low, FixedPoint high) {
  return PixelBox{firstCentreAt(low.x), firstCentreAt(low.y), pastCentreAt(high.x),
                  pastCentreAt(high.y)};
}

namespace {

// Fills the pixels whose centres the N edges (each positive inside, see
// edge()) all take, within box, blending as blendOver() does.
template <int N>
void fillInside(std::uint8_t *pixels, int width, const PixelBox &box, Edge (&edges)[N],
                const Texel &colour, unsigned alpha) {
  // blendOver() for four pixels at a time, in 16-bit lanes: the colour's share
  // (the same for every pixel) plus the destination's, which never sum past
  // 255. The fourth byte of each pixel is kept as it is.
  alpha &= 255;
  const short keep_all = 255;
  const __m128i over =
      _mm_setr_epi16((short)scale255(colour[0], alpha), (short)scale255(colour[1], alpha),
                     (short)scale255(colour[2], alpha), 0, (short)scale255(colour[0], alpha),
                     (short)scale255(colour[1], alpha), (short)scale255(colour[2], alpha), 0);
  const short rest = (short)(255 - alpha);
  const __m128i under = _mm_setr_epi16(rest, rest, rest, keep_all, rest, rest, rest, keep_all);
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(0x80);
  auto blend = [&](__m128i destination) {  // 2 pixels widened to 16 bits.
    __m128i t = _mm_mullo_epi16(destination, under);
    t = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), half), 8);
    return _mm_add_epi16(t, over);
  };
  auto blendMasked = [&](std::uint8_t *p, __m128i mask) {  // 4 pixels, where mask is all ones.
    __m128i destination = _mm_loadu_si128((const __m128i *)p);
    __m128i blended = _mm_packus_epi16(blend(_mm_unpacklo_epi8(destination, zero)),
                                       blend(_mm_unpackhi_epi8(destination, zero)));
    _mm_storeu_si128((__m128i *)p, _mm_or_si128(_mm_and_si128(mask, blended),
                                                _mm_andnot_si128(mask, destination)));
  };
  auto blendOne = [&](std::uint8_t *p) {
    std::int32_t destination;
    std::memcpy(&destination, p, 4);
    __m128i blended =
        _mm_packus_epi16(blend(_mm_unpacklo_epi8(_mm_cvtsi32_si128(destination), zero)), zero);
    destination = _mm_cvtsi128_si32(blended);
    std::memcpy(p, &destination, 4);
  };
  const int span = box.right - box.left, rows = box.bottom - box.top;

  // A small shape's edge functions stay within 32 bits over its box (and the
  // few pixels past it a last group of four reaches): four pixels are then
  // tested at a time too.
  bool narrow = true;
  for (int e = 0; e < N && narrow; e++) {
    std::int64_t reach = std::llabs(edges[e].at) + 1 + (span + 3) * std::llabs(edges[e].across) +
                         rows * std::llabs(edges[e].down);
    narrow = reach < ((std::int64_t)1 << 31);
  }
  if (narrow) {
    const __m128i minus_one = _mm_set1_epi32(-1);
    alignas(16) std::int32_t last[4];
    __m128i row[N], step[N], down[N];
    for (int e = 0; e < N; e++) {
      std::int32_t at = (std::int32_t)(edges[e].at - 1), across = (std::int32_t)edges[e].across;
      row[e] = _mm_setr_epi32(at, at + across, at + 2 * across, at + 3 * across);  // Inside: >= 0.
      step[e] = _mm_set1_epi32(4 * across);
      down[e] = _mm_set1_epi32((std::int32_t)edges[e].down);
    }
    for (int y = box.top; y < box.bottom; y++) {
      __m128i w[N];
      for (int e = 0; e < N; e++) {
        w[e] = row[e];
        row[e] = _mm_add_epi32(row[e], down[e]);
      }
      std::uint8_t *p = pixels + ((std::size_t)y * (std::size_t)width + (std::size_t)box.left) * 4;
      for (int k = 0; k < span; k += 4, p += 16) {
        __m128i any = w[0];
        for (int e = 1; e < N; e++)
          any = _mm_or_si128(any, w[e]);
        for (int e = 0; e < N; e++)
          w[e] = _mm_add_epi32(w[e], step[e]);
        __m128i mask = _mm_cmpgt_epi32(any, minus_one);
        if (_mm_movemask_epi8(mask) == 0)
          continue;
        if (k + 4 <= span) {
          blendMasked(p, mask);
          continue;
        }
        _mm_store_si128((__m128i *)last, mask);  // Past the box: one at a time.
        for (int i = 0; k + i < span; i++)
          if (last[i])
            blendOne(p + 4 * i);
      }
    }
    return;
  }

  const int CHUNK = 64;
  alignas(16) std::int32_t inside[CHUNK];
  for (int y = box.top; y < box.bottom; y++) {
    // Every pixel of the row is tested and written, inside or not: shapes are
    // small, and a branch on each test would mostly be guessed wrong.
    std::int64_t w[N];
    for (int e = 0; e < N; e++)
      w[e] = edges[e].at - 1;  // Inside: all >= 0.
    std::uint8_t *row = pixels + ((std::size_t)y * (std::size_t)width * 4);
    for (int from = box.left; from < box.right; from += CHUNK) {
      int count = std::min(CHUNK, box.right - from);
      for (int k = 0; k < count; k++) {
        std::int64_t any_outside = 0;
        for (int e = 0; e < N; e++) {
          any_outside |= w[e];
          w[e] += edges[e].across;
        }
        inside[k] = (std::int32_t) ~(any_outside >> 63);  // All ones inside, else 0.
      }
      std::uint8_t *p = row + (std::size_t)from * 4;
      int k = 0;
      for (; k + 4 <= count; k += 4, p += 16)
        blendMasked(p, _mm_load_si128((const __m128i *)&inside[k]));
      for (; k < count; k++, p += 4)  // The last few, one at a time.
        if (inside[k])
          blendOne(p);
    }
    for (int e = 0; e < N; e++)
      edges[e].at += edges[e].down;
  }
}

// The pixels whose centres may lie inside the corners, within clip.
PixelBox cornersBox(const FixedPoint *corners, int n, const PixelBox &clip) {
  FixedPoint low = corners[0], high = corners[0];
  for (int i = 1; i < n; i++) {
    low = FixedPoint{std::min(low.x, corners[i].x), std::min(low.y, corners[i].y)};
    high = FixedPoint{std::max(high.x, corners[i].x), std::max(high.y, corners[i].y)};
  }
  return intersect(centresWithin(low, high), clip);
}

// The corners' edges in order, positive inside for corners going round with
// a positive area (y down).
template <int N>
void fillCorners(std::uint8_t *pixels, int width, const PixelBox &clip, const FixedPoint *corners,
                 const Texel &colour, unsigned alpha) {
  PixelBox box = cornersBox(corners, N, clip);
  if (box.empty())
    return;
  Edge edges[N];
  for (int i = 0; i < N; i++)
    edges[i] = edge(corners[i], corners[(i + 1) % N], box.left, box.top);
  fillInside(pixels, width, box, edges, colour, alpha);
}

}  // namespace

void fillTriangle(std::uint8_t *pixels, int width, const PixelBox &clip, FixedPoint p0,
                  FixedPoint p1, FixedPoint p2, const Texel &colour, unsigned alpha) {
  std::int64_t area = orient(p0, p1, p2);
  if (area == 0)
    return;
  FixedPoint corners[3] = {p0, area > 0 ? p1 : p2, area > 0 ? p2 : p1};
  fillCorners<3>(pixels, width, clip, corners, colour, alpha);
}

// Where the corners make a strictly convex polygon (every corner strictly on
// the inner side of every edge it is not on) and none lies on a pixel centre,
// the triangles from the first corner share out its inside exactly: a centre
// inside is taken by one of them (one on the line between two of them by just
// one, the line running opposite ways in the two), a centre on its boundary
// by the one triangle with that edge, by the same rule. So the polygon is
// filled as one, each pixel tested against its edges.
//
// Strictly convex is tested in one walk round: every turn is strictly the
// same way, and the edges' direction goes round once (a closed path turning
// always the same way goes round a whole number of times; twice round, as a
// five-pointed star, its edges run right then left four times, not twice).
bool fillPolygon(std::uint8_t *pixels, int width, const PixelBox &clip, const FixedPoint *corners,
                 std::size_t count, const Texel &colour, unsigned alpha) {
  const std::size_t MOST = 10;
  if (count < 3 || count > MOST)
    return false;
  int n = (int)count;
  int sign = 0, first_way = 0, last_way = 0, way_changes = 0;
  for (int i = 0; i < n; i++) {
    FixedPoint a = corners[i], b = corners[i + 1 < n ? i + 1 : i + 1 - n],
               c = corners[i + 2 < n ? i + 2 : i + 2 - n];
    if (((a.x - 128) & 255) == 0 && ((a.y - 128) & 255) == 0)
      return false;  // On a pixel centre.
    std::int64_t turn = orient(a, b, c);
    int s = turn > 0 ? 1 : turn < 0 ? -1 : 0;
    if (s == 0 || (sign != 0 && s != sign))
      return false;
    sign = s;
    int way = b.x > a.x ? 1 : b.x < a.x ? -1 : 0;
    if (way == 0)
      continue;
    if (first_way == 0)
      first_way = way;
    else if (way != last_way)
      way_changes++;
    last_way = way;
  }
  if (last_way != first_way)
    way_changes++;  // Round from the last edge to the first.
  if (way_changes != 2)
    return false;
  FixedPoint ordered[MOST];
  for (int i = 0; i < n; i++)
    ordered[i] = sign > 0 ? corners[i] : corners[n - 1 - i];
  switch (n) {
    case 3: fillCorners<3>(pixels, width, clip, ordered, colour, alpha); break;
    case 4: fillCorners<4>(pixels, width, clip, ordered, colour, alpha); break;
    case 5: fillCorners<5>(pixels, width, clip, ordered, colour, alpha); break;
    case 6: fillCorners<6>(pixels, width, clip, ordered, colour, alpha); break;
    case 7: fillCorners<7>(pixels, width, clip, ordered, colour, alpha); break;
    case 8: fillCorners<8>(pixels, width, clip, ordered, colour, alpha); break;
    case 9: fillCorners<9>(pixels, width, clip, ordered, colour, alpha); break;
    default: fillCorners<10>(pixels, width, clip, ordered, colour, alpha); break;
  }
  return true;
}

}  // namespace ov
