// Vectors, boxes, segments and circles, and the closed-edge tests the world's
// collisions, culling and queries rest on.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <orvane/orvane.h>

namespace {

using ov::Box;
using ov::Circle;
using ov::Line;
using ov::Vector;

// Builds a box from its corner (x, y) and its horizontal and vertical extents; by the cases below,
// box(0, 0, 1, 1) covers x and y from 0 to 1, edges included.
Box box(float x, float y, float h, float v) { return Box(Vector(x, y), h, v); }
Line line(float x1, float y1, float x2, float y2) { return Line(Vector(x1, y1), Vector(x2, y2)); }

// A coordinate that fails every comparison, so a NaN point must land outside any box and any
// range.
const float NaN = std::numeric_limits<float>::quiet_NaN();

// One intersection case; the label is printed when the expectation fails.
struct BoxPairCase {
  const char *what;
  Box a, b;
  bool intersects;
};

// Boxes that merely touch intersect. In the last case, 2.5 + 0.99 = 3.49 < 3.5, so neighbouring
// default cells keep a 0.01 gap and must not meet.
TEST(Geometry, BoxesIntersectOnClosedEdges) {
  const BoxPairCase cases[] = {
      {"touching along an edge", box(0, 0, 1, 1), box(1, 0, 1, 1), true},
      {"a hair apart", box(0, 0, 1, 1), box(1.01f, 0, 0.99f, 1), false},
      {"touching at a corner only", box(0, 0, 1, 1), box(1, 1, 1, 1), true},
      {"zero extent on the far corner", box(0, 0, 1, 1), box(1, 1, 0, 0), true},
      {"zero extent just outside", box(0, 0, 1, 1), box(1, 1.001f, 0, 0), false},
      {"small inside big", box(0, 0, 10, 10), box(2, 2, 1, 1), true},
      {"big around small", box(2, 2, 1, 1), box(0, 0, 10, 10), true},
      {"a cross: no corner inside the other", box(0, 2, 10, 1), box(4, 0, 1, 10), true},
      {"overlapping in x, apart in y", box(0, 0, 1, 1), box(0.5f, 1.5f, 1, 1), false},
      {"overlapping in y, apart in x", box(0, 0, 1, 1), box(-2, 0.5f, 1, 1), false},
      {"negative coordinates, corner contact", box(-2, -2, 1, 1), box(-1, -1, 1, 1), true},
      {"default boxes of neighbouring cells", box(2.5f, 3.5f, 0.99f, 0.99f),
       box(3.5f, 3.5f, 0.99f, 0.99f), false},
  };
  // Each pair is checked in both orders, so the test holds for either argument first.
  for (const BoxPairCase &c : cases) {
    EXPECT_EQ(ov::boxIntersectsBox(c.a, c.b), c.intersects) << c.what;
    EXPECT_EQ(ov::boxIntersectsBox(c.b, c.a), c.intersects) << c.what << " (swapped)";
  }
}

TEST(Geometry, ContainmentIncludesEveryEdgeAndCorner) {
  Box b = box(0, 0, 2, 1);
  const Vector inside[] = {Vector(0, 0),    Vector(2, 0),    Vector(0, 1),
                           Vector(2, 1),    Vector(1, 0),    Vector(1, 1),
                           Vector(0, 0.5f), Vector(2, 0.5f), Vector(1, 0.5f)};
  for (const Vector &p : inside)
    EXPECT_TRUE(ov::boxContainsPosition(b, p)) << p.toString();
  // Each point lies 0.001 beyond one edge, or carries a NaN coordinate, so it must be rejected.
  const Vector outside[] = {Vector(-0.001f, 0), Vector(2.001f, 1), Vector(1, -0.001f),
                            Vector(1, 1.001f),  Vector(NaN, 0.5f), Vector(1, NaN)};
  for (const Vector &p : outside)
    EXPECT_FALSE(ov::boxContainsPosition(b, p)) << p.toString();

  // A range of one value holds that value, and a NaN is in no range, however wide.
  EXPECT_TRUE(ov::valueInRange(1, 1, 1));
  EXPECT_FALSE(ov::valueInRange(NaN, -1e30f, 1e30f));
  EXPECT_FALSE(ov::valueInRange(0.5f, 1, 0));  // An inverted range holds nothing.

  // The inner box must fit wholly, edges allowed to coincide; a zero-extent box on the far corner
  // still counts as inside.
  struct {
    const char *what;
    Box outer, inner;
    bool contains;
  } cases[] = {
      {"equal boxes", box(0, 0, 1, 1), box(0, 0, 1, 1), true},
      {"zero extent on the far corner", box(0, 0, 1, 1), box(1, 1, 0, 0), true},
      {"sticking out on the right", box(0, 0, 1, 1), box(0.5f, 0, 0.6f, 1), false},
      {"sticking out at the top", box(0, 0, 1, 1), box(0, -0.1f, 1, 1), false},
      {"larger than the outer", box(1, 1, 1, 1), box(0, 0, 3, 3), false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(ov::boxContainsBox(c.outer, c.inner), c.contains) << c.what;
}

// Ends count as crossings, but collinear overlap and a zero-length segment do not; each case is
// run in both orders.
TEST(Geometry, SegmentsCrossIncludingTheirEndsButNeverWhenParallel) {
  struct {
    const char *what;
    Line l1, l2;
    bool crosses;
  } cases[] = {
      {"an X", line(0, 0, 2, 2), line(0, 2, 2, 0), true},
      {"sharing an end point only", line(0, 0, 1, 1), line(1, 1, 2, 0), true},
      {"a T touching mid-segment", line(0, 0, 2, 0), line(1, 0, 1, 5), true},
      {"collinear and overlapping", line(0, 0, 2, 0), line(1, 0, 3, 0), false},
      {"parallel", line(0, 0, 2, 0), line(0, 1, 2, 1), false},
      {"would cross if longer", line(0, 0, 1, 1), line(3, 0, 2, 1), false},
      {"a zero-length segment on the other", line(1, 0, 1, 0), line(0, 0, 2, 0), false},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(ov::lineIntersectsLine(c.l1, c.l2), c.crosses) << c.what;
    EXPECT_EQ(ov::lineIntersectsLine(c.l2, c.l1), c.crosses) << c.what << " (swapped)";
  }
}

// A segment meets the box if it crosses or lies on an edge, or sits wholly inside with no edge
// crossed.
TEST(Geometry, SegmentMeetsBoxOnAnEdgeOrWhollyInside) {
  Box b = box(0, 0, 10, 10);
  struct {
    const char *what;
    Line l;
    bool meets;
  } cases[] = {
      {"wholly inside", line(2, 2, 8, 3), true},
      {"wholly outside", line(-5, -5, -1, 20), false},
      {"crossing the left edge", line(-5, 5, 5, 5), true},
      {"passing right through", line(-5, 5, 15, 6), true},
      {"ending on a corner", line(-1, -1, 0, 0), true},
      {"lying on the top edge", line(2, 0, 8, 0), true},
      {"just missing a corner", line(-1, 0.5f, 0.5f, -1.01f), false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(ov::lineIntersectsBox(c.l, b), c.meets) << c.what;
}

// Only a box corner strictly inside the circle counts. The corner (0, 0) is at distance 5 from
// (-3, -4), so radius 5 misses and radius 5.01 meets. A circle wholly inside, or cut by an edge
// with all corners outside, does not meet.
TEST(Geometry, CircleMeetsBoxOnlyThroughACornerStrictlyInside) {
  Box b = box(0, 0, 10, 10);
  struct {
    const char *what;
    Circle c;
    bool meets;
  } cases[] = {
      {"small circle in the middle", Circle(Vector(5, 5), 1), false},
      {"corner exactly on the circle", Circle(Vector(-3, -4), 5), false},
      {"corner just inside", Circle(Vector(-3, -4), 5.01f), true},
      {"bottom-right corner inside", Circle(Vector(11, 11), 2), true},
      {"edge through the circle, corners outside", Circle(Vector(5, -1), 3), false},
      {"zero radius on a corner", Circle(Vector(0, 0), 0), false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(ov::circleIntersectsBox(c.c, b), c.meets) << c.what;
}

// Results are compared with exact float equality, so these inputs are chosen to give exactly
// representable answers.
TEST(Geometry, VectorArithmeticIsExact) {
  Vector v(3, 4);
  // 3-4-5 triangle: sqrt(9 + 16) = 5 exactly.
  EXPECT_EQ(v.getMagnitude(), 5);
  v.normalize();
  EXPECT_EQ(v, Vector(0.6f, 0.8f));

  Vector zero;
  // Normalizing a zero vector leaves it zero instead of dividing by a zero magnitude.
  zero.normalize();
  EXPECT_TRUE(zero.isZero());
  EXPECT_FALSE(std::isnan(zero.getX()));

  Vector s(1.5f, -2);
  s.scale(2);
  EXPECT_EQ(s, Vector(3, -4));
  EXPECT_EQ(Vector(1, 2) + Vector(3, 5), Vector(4, 7));
  EXPECT_EQ(Vector(1, 2) - Vector(3, 5), Vector(-2, -3));
  Vector a(1, 1);
  // The compound addition returns a reference to the vector itself, not a copy.
  Vector &same = (a += Vector(2, 3));
  EXPECT_EQ(&same, &a);
  EXPECT_EQ(a, Vector(3, 4));

  float x = 1.0f;
  // Vectors one float step apart are unequal: equality uses no tolerance.
  EXPECT_NE(Vector(x, 1), Vector(std::nextafter(x, 2.0f), 1));  // No tolerance.
  EXPECT_TRUE(Vector(-0.0f, 0).isZero());
  // dx = 3, dy = 4, so the distance is 5.
  EXPECT_EQ(ov::distance(Vector(1, 1), Vector(4, 5)), 5);

  // A default box equals a box at the origin with zero extents; changing only an extent or only
  // the corner makes boxes unequal.
  EXPECT_EQ(Box(), box(0, 0, 0, 0));
  EXPECT_NE(box(0, 0, 1, 1), box(0, 0, 1, 2));
  EXPECT_NE(box(0, 0, 1, 1), box(0, 0.5f, 1, 1));
}

TEST(Geometry, TextForms) {
  EXPECT_EQ(Vector(3, 1.5f).toString(), "(3,1.5)");
  // Vectors and boxes print with six significant digits, so 1234567 shows as 1.23457e+06. Circle
  // radii always print with six decimals.
  EXPECT_EQ(Vector(-0.25f, 1234567).toString(), "(-0.25,1.23457e+06)");
  EXPECT_EQ(box(1, 2, 3, 4.5f).toString(), "(1,2) h: 3 v: 4.5");
  EXPECT_EQ(line(0, 0, 1, 2).toString(), "[(0,0)(1,2)]");
  EXPECT_EQ(Circle(Vector(0, 0), 2).toString(), "(0,0) r: 2.000000");
  EXPECT_EQ(Circle().toString(), "(0,0) r: 0.000000");
}

}  // namespace
