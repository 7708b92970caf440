#include <orvane/world/PathFind.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <new>

#include <orvane/core/LogManager.h>
#include <orvane/core/text.h>
#include <orvane/geometry/utility.h>
#include <orvane/world/Object.h>
#include <orvane/world/WorldManager.h>
#include <orvane/world/utility.h>

namespace ov {

namespace {

enum NodeList : std::uint8_t { NONE, OPEN, CLOSED };

// Cell indexes are 32-bit; a grid beyond that is refused like a failed allocation.
const std::int64_t MAX_CELLS = INT32_MAX;

float cellDistance(coord_struct a, coord_struct b) {
  std::int64_t dx = std::llabs((std::int64_t)a.x - b.x);
  std::int64_t dy = std::llabs((std::int64_t)a.y - b.y);
  return (float)std::sqrt((double)(dx * dx + dy * dy));
}

const float DIAGONAL_COST = cellDistance({0, 0}, {1, 1});

bool sameCell(coord_struct a, coord_struct b) { return a.x == b.x && a.y == b.y; }

Vector cellPosition(coord_struct c) { return Vector((float)c.x, (float)c.y); }

bool inGrid(coord_struct c, int columns, int rows) {
  return c.x >= 0 && c.x < columns && c.y >= 0 && c.y < rows;
}

// The open list's order: smallest f first, then the earliest discovered.
struct LaterInOpenList {
  template <typename Entry>
  bool operator()(const Entry &a, const Entry &b) const {
    return a.f > b.f || (a.f == b.f && a.order > b.order);
  }
};

}  // namespace

void PathFind::FreeDeleter::operator()(node_struct *p) const { std::free(p); }

PathFind::PathFind(Object *p_new_object, Vector start_position, Vector end_position)
    : p_object(p_new_object),
      p_target(nullptr),
      start{0, 0},
      end{0, 0},
      found(false),
      rows(0),
      columns(0),
      open_count(0),
      next_order(0),
      last_cell{0, 0},
      seen_world(0),
      memo_generation(0),
      refreshes(0) {
  LogManager &log = LogManager::getInstance();
  if (!p_object) {
    log.writeLog("PathFind()::PathFind(): Fatal error! Object pointer is NULL.");
    return;
  }
  end = {toInt((double)end_position.getX() + 0.5), toInt((double)end_position.getY() + 0.5)};
  chooseStart(start_position);
  last_cell = start;

  Box boundary = WorldManager::getInstance().getBoundary();
  int boundary_columns = toInt(boundary.getHorizontal());
  int boundary_rows = toInt(boundary.getVertical());
  if (!boxContainsPosition(boundary, start_position) ||
      !boxContainsPosition(boundary, end_position) ||
      !inGrid(start, boundary_columns, boundary_rows) ||
      !inGrid(end, boundary_columns, boundary_rows)) {
    log.writeLog(
        "PathFind::PathFind(): Error! Both start (%.2f, %.2f) and end (%.2f, %.2f) must be within "
        "world boundary (%d, %d).",
        start_position.getX(), start_position.getY(), end_position.getX(), end_position.getY(),
        boundary_columns, boundary_rows);
    return;
  }

  log.writeLog("PathFind::PathFind(): allocated [y, x]: %d, %d", boundary_rows, boundary_columns);
  if (!allocateGrid(boundary_rows, boundary_columns))
    return;
  open(start.x, start.y, start, 0);
}

PathFind::~PathFind() {}

// Zeroed memory is the untouched state of every node, and a large zeroed block
// comes from the system without being written, so only the cells the search
// reaches cost anything.
bool PathFind::allocateGrid(int new_rows, int new_columns) {
  std::int64_t cells = (std::int64_t)new_rows * new_columns;
  node_struct *p_nodes = nullptr;
  if (cells <= MAX_CELLS)
    p_nodes = static_cast<node_struct *>(std::calloc((std::size_t)cells, sizeof(node_struct)));
  if (!p_nodes) {
    LogManager::getInstance().writeLog(
        "PathFind::PathFind(): Error!  Unable to allocate pathfinding for %d rows.", new_rows);
    return false;
  }
  grid.reset(p_nodes);
  rows = new_rows;
  columns = new_columns;
  return true;
}

// The first of the four cells around the start position that is not blocked.
void PathFind::chooseStart(Vector position) {
  double x = position.getX(), y = position.getY();
  const coord_struct candidates[4] = {{toInt(x + 0.5), toInt(y + 0.5)},
                                      {toInt(x), toInt(y)},
                                      {toInt(x + 0.5), toInt(y)},
                                      {toInt(x), toInt(y + 0.5)}};
  for (const coord_struct &c : candidates)
    if (!blockedInWorld(c.x, c.y)) {
      start = c;
      return;
    }
  start = candidates[0];
  LogManager::getInstance().writeLog("PathFind::PathFind(): Warning! Can't get to start node.");
}

node_struct &PathFind::nodeAt(int x, int y) const { return grid[(std::size_t)y * columns + x]; }

float PathFind::distanceToEnd(int x, int y) const { return cellDistance({x, y}, end); }

Vector PathFind::endPosition() const { return cellPosition(end); }

// A cell is blocked when the searcher there would meet a HARD object, unless the
// end lies in that object (the first HARD one met): a wall can be a destination.
bool PathFind::blockedInWorld(int x, int y) const {
  const Object *p_hard = WorldManager::getInstance().getSceneGraph().firstHardCollision(
      p_object, Vector((float)x, (float)y));
  return p_hard && !boxContainsPosition(getWorldBox(p_hard), endPosition());
}

// The answer of blockedInWorld, remembered per cell until the world changes.
bool PathFind::blocked(int x, int y) {
  node_struct &n = nodeAt(x, y);
  if (n.blocked_stamp != memo_generation) {
    n.blocked = blockedInWorld(x, y);
    n.blocked_stamp = memo_generation;
  }
  return n.blocked != 0;
}

// Forgets the remembered blocked cells, but only when the world's change
// count has moved since they were learnt: a search stepped through a still
// world asks about each cell once.
void PathFind::refreshWorldView() {
  std::uint64_t world = WorldManager::getInstance().getChangeCount();
  if (seen_world == world)
    return;
  seen_world = world;
  refreshes++;
  if (++memo_generation == 0) {  // Wrapped: forget every remembered answer.
    std::int64_t cells = (std::int64_t)rows * columns;
    for (std::int64_t i = 0; i < cells; i++)
      grid[i].blocked_stamp = 0;
    memo_generation = 1;
  }
}

// The open cell with the smallest f, the earliest discovered among equals; the
// start cell when the open list is empty. Heap entries left behind by a node
// whose f has since dropped, or that is closed, are discarded on the way.
coord_struct PathFind::takeCurrent() {
  while (open_count > 0 && !open_heap.empty()) {
    OpenEntry top = open_heap.front();
    std::pop_heap(open_heap.begin(), open_heap.end(), LaterInOpenList());
    open_heap.pop_back();
    node_struct &n = grid[top.cell];
    if (n.list == OPEN && n.f == top.f) {
      open_count--;
      return {(int)(top.cell % (std::uint32_t)columns), (int)(top.cell / (std::uint32_t)columns)};
    }
  }
  open_heap.clear();
  return start;
}

int PathFind::cycleOnce() {
  if (!grid) {
    LogManager::getInstance().writeLog(
        "PathFind::cycleOnce(): node graph not allocated.  Cannot find path.");
    return NO_PATH;
  }
  coord_struct current = takeCurrent();
  last_cell = current;
  nodeAt(current.x, current.y).list = CLOSED;

  if (sameCell(current, end))
    found = true;
  if (p_target && boxIntersectsBox(getWorldBox(p_object, cellPosition(current)),
                                   getWorldBox(p_target, endPosition()))) {
    found = true;
    end = current;
  }
  if (found)
    return PATH_FOUND;

  refreshWorldView();
  expand(current);
  return getStatus();
}

SearchStatus PathFind::getStatus() const {
  if (!grid)
    return NO_PATH;
  if (found)
    return PATH_FOUND;
  return open_count == 0 ? NO_PATH : SEARCHING;
}

void PathFind::expand(coord_struct current) {
  // The boundary may have changed since the grid was made; never step off the grid.
  Box boundary = WorldManager::getInstance().getBoundary();
  int max_columns = std::min(columns, toInt(boundary.getHorizontal()));
  int max_rows = std::min(rows, toInt(boundary.getVertical()));
  float g = nodeAt(current.x, current.y).g;

  for (int dy = -1; dy <= 1; dy++)
    for (int dx = -1; dx <= 1; dx++) {
      if (dx == 0 && dy == 0)
        continue;
      int nx = current.x + dx, ny = current.y + dy;
      if (nx < 0 || nx >= max_columns || ny < 0 || ny >= max_rows)
        continue;
      const node_struct &n = nodeAt(nx, ny);
      if (n.list == CLOSED || blocked(nx, ny))
        continue;
      // A diagonal squeezes past one blocked side, never between two.
      bool diagonal = dx != 0 && dy != 0;
      if (diagonal && blocked(nx, current.y) && blocked(current.x, ny))
        continue;
      float tentative = g + (diagonal ? DIAGONAL_COST : 1.0f);
      if (n.list == OPEN && tentative > n.g)
        continue;  // An equal cost takes the new way.
      open(nx, ny, current, tentative);
    }
}

// Puts the cell in the open list (at the end, if it is new there) reached from `from` at cost g.
void PathFind::open(int x, int y, coord_struct from, float new_g) {
  node_struct &n = nodeAt(x, y);
  float new_f = new_g + distanceToEnd(x, y);
  bool needs_entry = true;
  if (n.list == OPEN) {
    needs_entry = new_f != n.f;  // Its entry still matches when f did not drop.
  } else {
    n.list = OPEN;
    n.order = next_order++;
    open_count++;
  }
  n.parent = from;
  n.g = new_g;
  n.f = new_f;
  if (needs_entry) {
    open_heap.push_back({new_f, n.order, (std::uint32_t)((std::size_t)y * columns + x)});
    std::push_heap(open_heap.begin(), open_heap.end(), LaterInOpenList());
  }
}

Path PathFind::getPath() const {
  Path path;
  if (!found || !grid)
    return path;
  std::vector<Vector> nodes;
  coord_struct c = end;
  // Parents always lead to cells closed earlier, so this ends at the start;
  // the count only guards against the impossible.
  std::int64_t guard = (std::int64_t)rows * columns;
  while (!sameCell(c, start) && guard-- > 0) {
    nodes.push_back(cellPosition(c));
    c = nodeAt(c.x, c.y).parent;
  }
  nodes.push_back(cellPosition(start));
  std::reverse(nodes.begin(), nodes.end());
  path.setNodes(nodes);
  return path;
}

Object *PathFind::getObject() const { return p_object; }

void PathFind::setTarget(Object *p_new_target) { p_target = p_new_target; }

Object *PathFind::getTarget() const { return p_target; }

Vector PathFind::getLastCell() const { return cellPosition(last_cell); }

int PathFind::getWorldRefreshes() const { return refreshes; }

}  // namespace ov
