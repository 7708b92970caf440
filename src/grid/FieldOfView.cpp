// Symmetric shadowcasting. Each of the four quadrants (north, south, east and
// west of the origin) is scanned row by row outward. A row is the cells at one
// depth from the origin between two slopes; an opaque cell narrows the slopes
// of the rows beyond it. Slopes are exact fractions of integers, so no cell is
// lost or gained to rounding. A floor cell is seen only when its centre lies
// between the row's slopes, which is what makes sight symmetric; walls are
// seen whenever the row reaches them.

#include <orvane/grid/FieldOfView.h>

#include <algorithm>

#include <orvane/core/LogManager.h>
#include <orvane/grid/Cell.h>

namespace ov {

// A quadrant in index arithmetic: the cell at (depth, col) is
// origin + depth * row_step + col * col_step, for cols in [col_low, col_high].
struct FieldOfView::Quadrant {
  const unsigned char *walls;
  int origin;
  int row_step;
  int col_step;
  int col_low;
  int col_high;
  int max_depth;
  long long radius_squared;  // 0: no limit.
};

// The cells at one depth between the slopes start and end (as fractions
// num / den, den > 0).
struct FieldOfView::Row {
  long long depth;
  long long start_num, start_den;
  long long end_num, end_den;
};

namespace {

// Floor of a / b for b > 0, negative a included.
long long floorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

FieldOfView::FieldOfView(int width, int height) : opaque(width, height), stamp(1) {
  seen.assign((size_t)opaque.getWidth() * (size_t)opaque.getHeight(), 0);
}

FieldOfView::FieldOfView(const CellGrid &walls) : stamp(1) { setCells(walls); }

int FieldOfView::getWidth() const { return opaque.getWidth(); }

int FieldOfView::getHeight() const { return opaque.getHeight(); }

void FieldOfView::setTransparent(int x, int y, bool transparent) {
  opaque.setWall(x, y, !transparent);
}

bool FieldOfView::isTransparent(int x, int y) const {
  return opaque.isInside(x, y) && !opaque.isWall(x, y);
}

void FieldOfView::setCells(const CellGrid &walls) {
  opaque = walls;
  seen.assign((size_t)opaque.getWidth() * (size_t)opaque.getHeight(), 0);
  stamp = 1;
}

const CellGrid &FieldOfView::getCells() const { return opaque; }

int FieldOfView::fillFromWorld(Vector origin, const CellPredicate &blocks) {
  return opaque.fillFromWorld(origin, blocks);
}

bool FieldOfView::isVisible(int x, int y) const {
  return opaque.isInside(x, y) && seen[(size_t)y * opaque.getWidth() + x] == stamp;
}

void FieldOfView::clearVisible() {
  if (++stamp == 0) {  // Wrapped: old stamps could match again.
    std::fill(seen.begin(), seen.end(), 0);
    stamp = 1;
  }
}

int FieldOfView::compute(int x, int y, int radius) {
  clearVisible();
  if (!opaque.isInside(x, y)) {
    LogManager::getInstance().writeLog(
        "FieldOfView::compute(): Error! origin (%d, %d) outside the %d x %d grid", x, y,
        opaque.getWidth(), opaque.getHeight());
    return -1;
  }
  if (radius < 0) {
    LogManager::getInstance().writeLog("FieldOfView::compute(): Error! radius %d is negative",
                                       radius);
    return -1;
  }
  int w = opaque.getWidth(), h = opaque.getHeight();
  int origin = y * w + x;
  reveal(origin);
  long long radius_squared = (long long)radius * radius;
  int depth_limit = radius > 0 ? radius - 1 : w + h;
  const Quadrant quadrants[4] = {
      {opaque.data(), origin, -w, 1, -x, w - 1 - x, std::min(y, depth_limit), radius_squared},
      {opaque.data(), origin, w, 1, -x, w - 1 - x, std::min(h - 1 - y, depth_limit),
       radius_squared},
      {opaque.data(), origin, 1, w, -y, h - 1 - y, std::min(w - 1 - x, depth_limit),
       radius_squared},
      {opaque.data(), origin, -1, w, -y, h - 1 - y, std::min(x, depth_limit), radius_squared},
  };
  for (const Quadrant &q : quadrants)
    scan(q, Row{1, -1, 1, 1, 1});
  return 0;
}

// One row, then the rows beyond it that light still reaches. Cells past the
// grid's edge act as walls that are never seen.
void FieldOfView::scan(const Quadrant &q, Row row) {
  if (row.depth > q.max_depth)
    return;
  const long long d = row.depth;
  // The first and last cells that any of the slopes' range touches:
  // round(d * start) with ties up, round(d * end) with ties down.
  long long first = floorDiv(2 * d * row.start_num + row.start_den, 2 * row.start_den);
  long long last = -floorDiv(row.end_den - 2 * d * row.end_num, 2 * row.end_den);
  bool have_previous = false, previous_wall = false;
  if (first < q.col_low) {
    have_previous = previous_wall = true;
    first = q.col_low;
  }
  const bool past_edge = last > q.col_high;
  last = std::min(last, (long long)q.col_high);
  const int base = q.origin + (int)d * q.row_step;
  for (long long c = first; c <= last; c++) {
    const int index = base + (int)c * q.col_step;
    const bool wall = q.walls[index] != 0;
    const bool symmetric =
        c * row.start_den >= d * row.start_num && c * row.end_den <= d * row.end_num;
    if ((wall || symmetric) && (q.radius_squared == 0 || d * d + c * c < q.radius_squared))
      reveal(index);
    if (have_previous && previous_wall && !wall) {
      row.start_num = 2 * c - 1;
      row.start_den = 2 * d;
    } else if (have_previous && !previous_wall && wall) {
      scan(q, Row{d + 1, row.start_num, row.start_den, 2 * c - 1, 2 * d});
    }
    have_previous = true;
    previous_wall = wall;
  }
  if (!have_previous || previous_wall)
    return;
  if (past_edge)  // The edge is a wall after the last floor cell.
    scan(q, Row{d + 1, row.start_num, row.start_den, 2 * (q.col_high + 1) - 1, 2 * d});
  else
    scan(q, Row{d + 1, row.start_num, row.start_den, row.end_num, row.end_den});
}

// Positions name the cell that holds them.
void FieldOfView::setTransparent(Vector cell, bool transparent) {
  Cell c = gridCell(cell);
  setTransparent(c.x, c.y, transparent);
}
bool FieldOfView::isTransparent(Vector cell) const {
  Cell c = gridCell(cell);
  return isTransparent(c.x, c.y);
}
int FieldOfView::compute(Vector origin_cell, int radius) {
  Cell c = gridCell(origin_cell);
  return compute(c.x, c.y, radius);
}
bool FieldOfView::isVisible(Vector cell) const {
  Cell c = gridCell(cell);
  return isVisible(c.x, c.y);
}

}  // namespace ov
