// Distances by Dijkstra's search with two step costs. Cells are taken in order
// of distance from three streams, each already in order: the seeds (sorted),
// the cells reached by a side step and those reached by a diagonal step. A
// cell taken at distance d puts its neighbours at d + side or d + diagonal at
// the back of their stream, and d never falls, so each stream stays sorted
// with no heap. The grids carry a border of walls, so neighbours need no
// bounds tests.

#include <orvane/grid/DijkstraMap.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include <orvane/core/LogManager.h>
#include <orvane/grid/Cell.h>

namespace ov {

namespace {

const std::int32_t UNREACHED = INT32_MAX;
const std::int32_t SIDE = 100;
const float MAX_DIAGONAL_COST = 10000.0f;

// Saturates instead of wrapping; UNREACHED stays above every sum.
std::int32_t addCost(std::int32_t value, std::int32_t cost) {
  long long sum = (long long)value + cost;
  return sum >= UNREACHED ? UNREACHED - 1 : (std::int32_t)sum;
}

// The cell holding a position; far-off and NaN positions give a cell outside
// every grid.
int toCell(float position) {
  double cell = std::floor((double)position + 0.5);
  return cell > -1e9 && cell < 1e9 ? (int)cell : INT_MIN;
}

}  // namespace

DijkstraMap::DijkstraMap(int width, int height) : diagonal(0) { setCells(CellGrid(width, height)); }

DijkstraMap::DijkstraMap(const CellGrid &new_walls) : diagonal(0) { setCells(new_walls); }

int DijkstraMap::getWidth() const { return walls.getWidth(); }

int DijkstraMap::getHeight() const { return walls.getHeight(); }

void DijkstraMap::setPassable(int x, int y, bool passable) { walls.setWall(x, y, !passable); }

bool DijkstraMap::isPassable(int x, int y) const { return !walls.isWall(x, y); }

void DijkstraMap::setCells(const CellGrid &new_walls) {
  walls = new_walls;
  stride = walls.getWidth() + 2;
  resetDistances();
}

const CellGrid &DijkstraMap::getCells() const { return walls; }

int DijkstraMap::fillFromWorld(Vector origin, const CellPredicate &blocks) {
  return walls.fillFromWorld(origin, blocks);
}

// Every cell unreached, and the padded copy of the walls brought up to date.
void DijkstraMap::resetDistances() {
  int w = walls.getWidth(), h = walls.getHeight();
  size_t padded = (size_t)stride * (size_t)(h + 2);
  distance.assign(padded, UNREACHED);
  blocked.assign(padded, 1);
  for (int y = 0; y < h; y++)
    std::memcpy(&blocked[(size_t)toIndex(0, y)], walls.data() + (size_t)y * w, (size_t)w);
}

int DijkstraMap::compute(const std::vector<Vector> &sources, float diagonal_cost) {
  resetDistances();
  if (!(diagonal_cost >= 0.0f && diagonal_cost <= MAX_DIAGONAL_COST)) {
    LogManager::getInstance().writeLog(
        "DijkstraMap::compute(): Error! diagonal cost %f is not in [0, 10000]", diagonal_cost);
    return -1;
  }
  std::vector<Entry> seeds;
  for (const Vector &source : sources) {
    int x = toCell(source.getX()), y = toCell(source.getY());
    if (!walls.isInside(x, y)) {
      LogManager::getInstance().writeLog(
          "DijkstraMap::compute(): Error! source %s outside the %d x %d grid",
          source.toString().c_str(), walls.getWidth(), walls.getHeight());
      resetDistances();
      return -1;
    }
    std::int32_t &d = distance[(size_t)toIndex(x, y)];
    if (d != 0) {
      d = 0;
      seeds.push_back(Entry{0, toIndex(x, y)});
    }
  }
  diagonal = (int)(diagonal_cost * 100.0f + 0.1f);
  spread(seeds);
  return 0;
}

// The search itself: the seeds hold their values already.
void DijkstraMap::spread(const std::vector<Entry> &seeds) {
  const int side_steps[4] = {-stride, -1, 1, stride};
  const int diagonal_steps[4] = {-stride - 1, -stride + 1, stride - 1, stride + 1};
  side_queue.clear();
  diagonal_queue.clear();
  size_t next_seed = 0, next_side = 0, next_diagonal = 0;
  std::int32_t *dist = distance.data();
  const unsigned char *wall = blocked.data();
  for (;;) {
    // The nearest of the three stream heads; ties in any order.
    const Entry *p_e = nullptr;
    size_t *p_next = nullptr;
    auto consider = [&](const std::vector<Entry> &stream, size_t &next) {
      if (next < stream.size() && (!p_e || stream[next].value < p_e->value)) {
        p_e = &stream[next];
        p_next = &next;
      }
    };
    consider(seeds, next_seed);
    consider(side_queue, next_side);
    consider(diagonal_queue, next_diagonal);
    if (!p_e)
      break;
    const Entry e = *p_e;
    ++*p_next;
    if (e.value != dist[e.index])  // Reached more cheaply since it was queued.
      continue;
    // Each neighbour that this cell brings nearer goes to the back of its stream.
    auto reach = [&](const int(&steps)[4], std::int32_t cost, std::vector<Entry> &stream) {
      std::int32_t through = addCost(e.value, cost);
      for (int step : steps) {
        int n = e.index + step;
        if (!wall[n] && through < dist[n]) {
          dist[n] = through;
          stream.push_back(Entry{through, n});
        }
      }
    };
    reach(side_steps, SIDE, side_queue);
    if (diagonal != 0)
      reach(diagonal_steps, diagonal, diagonal_queue);
  }
}

int DijkstraMap::makeFlee(float coefficient) {
  if (!(coefficient > 0.0f) || !std::isfinite(coefficient)) {
    LogManager::getInstance().writeLog(
        "DijkstraMap::makeFlee(): Error! coefficient %f is not above 0", coefficient);
    return -1;
  }
  std::vector<Entry> seeds;
  for (size_t i = 0; i < distance.size(); i++) {
    if (distance[i] == UNREACHED)
      continue;
    double value = std::max(-(double)distance[i] * coefficient, (double)INT32_MIN + 1.0);
    distance[i] = (std::int32_t)value;
    seeds.push_back(Entry{distance[i], (std::int32_t)i});
  }
  std::sort(seeds.begin(), seeds.end(),
            [](const Entry &a, const Entry &b) { return a.value < b.value; });
  spread(seeds);
  return 0;
}

bool DijkstraMap::isReached(int x, int y) const {
  return walls.isInside(x, y) && distance[(size_t)toIndex(x, y)] != UNREACHED;
}

float DijkstraMap::getDistance(int x, int y) const {
  if (!isReached(x, y))
    return -1.0f;
  return (float)distance[(size_t)toIndex(x, y)] * 0.01f;
}

Vector DijkstraMap::stepToward(int x, int y) const {
  Vector here((float)x, (float)y);
  if (!isReached(x, y))
    return here;
  // Side neighbours first, then the diagonal ones when diagonal steps exist.
  const int dx[8] = {0, -1, 1, 0, -1, 1, -1, 1};
  const int dy[8] = {-1, 0, 0, 1, -1, -1, 1, 1};
  int count = diagonal == 0 ? 4 : 8;
  std::int32_t best = distance[(size_t)toIndex(x, y)];
  Vector step = here;
  for (int k = 0; k < count; k++) {
    std::int32_t value = distance[(size_t)toIndex(x + dx[k], y + dy[k])];
    if (value < best) {
      best = value;
      step = Vector((float)(x + dx[k]), (float)(y + dy[k]));
    }
  }
  return step;
}

// Positions name the cell that holds them.
void DijkstraMap::setPassable(Vector cell, bool passable) {
  Cell c = gridCell(cell);
  setPassable(c.x, c.y, passable);
}
bool DijkstraMap::isPassable(Vector cell) const {
  Cell c = gridCell(cell);
  return isPassable(c.x, c.y);
}
float DijkstraMap::getDistance(Vector cell) const {
  Cell c = gridCell(cell);
  return getDistance(c.x, c.y);
}
bool DijkstraMap::isReached(Vector cell) const {
  Cell c = gridCell(cell);
  return isReached(c.x, c.y);
}
Vector DijkstraMap::stepToward(Vector cell) const {
  Cell c = gridCell(cell);
  return stepToward(c.x, c.y);
}

}  // namespace ov
