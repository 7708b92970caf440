/*
 * Builds wall-and-floor grids from a seed in two styles. makeCave fills the grid at random with a
 * closed border and smooths it for a set number of rounds. It then labels the floor regions,
 * tunnels each large enough pocket to the largest region, and walls up the rest. makeRooms starts
 * from solid wall and splits the rectangle again and again, puts one room in each part left
 * unsplit, and joins the two halves of every split by an L-shaped corridor. Each choice comes from
 * one Random seeded with the given seed.
 */
#include <orvane/grid/generators.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <orvane/grid/Random.h>

namespace ov {

namespace {

// Counts how many of the eight neighbours isWall reports as walls, from 0 to 8.
int wallsAround(const CellGrid &grid, int x, int y) {
  int walls = 0;
  for (int dy = -1; dy <= 1; dy++)
    for (int dx = -1; dx <= 1; dx++)
      if ((dx != 0 || dy != 0) && grid.isWall(x + dx, y + dy))
        walls++;
  return walls;
}

bool onEdge(const CellGrid &grid, int x, int y) {
  return x == 0 || y == 0 || x == grid.getWidth() - 1 || y == grid.getHeight() - 1;
}

CellGrid smooth(const CellGrid &grid, const CaveSettings &settings) {
  CellGrid next(grid.getWidth(), grid.getHeight());
  for (int y = 0; y < grid.getHeight(); y++)
    for (int x = 0; x < grid.getWidth(); x++) {
      int walls = wallsAround(grid, x, y);
      // A wall stays a wall with at least survival wall neighbours, and a floor turns to wall with
      // at least birth. With birth 5, a floor cell that has 5 wall neighbours becomes wall.
      bool wall = grid.isWall(x, y) ? walls >= settings.survival : walls >= settings.birth;
      // The border is forced back to wall in every round, so a floor cell's four side neighbours
      // always lie inside the grid.
      next.setWall(x, y, wall || onEdge(grid, x, y));
    }
  return next;
}

// Labels the floor region holding (x, y) by side steps; returns its size.
int labelRegion(const CellGrid &grid, int x, int y, int label, std::vector<int> &labels) {
  const int w = grid.getWidth();
  // A cell is labelled when it is pushed, so each cell is pushed once and size counts each cell
  // once as it is popped.
  std::vector<int> pending{y * w + x};
  labels[(size_t)(y * w + x)] = label;
  int size = 0;
  while (!pending.empty()) {
    int cell = pending.back();
    pending.pop_back();
    size++;
    const int cx = cell % w, cy = cell / w;
    const int nx[4] = {cx - 1, cx + 1, cx, cx};
    const int ny[4] = {cy, cy, cy - 1, cy + 1};
    for (int k = 0; k < 4; k++) {
      int n = ny[k] * w + nx[k];
      if (!grid.isWall(nx[k], ny[k]) && labels[(size_t)n] == 0) {
        labels[(size_t)n] = label;
        pending.push_back(n);
      }
    }
  }
  return size;
}

// The shortest way by side steps, through anything but the grid's edge, from
// the cells labelled from to a cell marked in joined; the cells of the way
// after the start, nearest the start first.
std::vector<int> tunnel(const CellGrid &grid, const std::vector<int> &labels, int from,
                        const std::vector<char> &joined) {
  const int w = grid.getWidth(), h = grid.getHeight();
  // Each visited cell keeps the index of the cell it was reached from.
  std::vector<int> came((size_t)w * h, -2);  // -2: not visited, -1: a start.
  std::vector<int> frontier;
  // Every cell of the pocket is a start, so the search finds the shortest way from any of them.
  for (int i = 0; i < w * h; i++)
    if (labels[(size_t)i] == from) {
      came[(size_t)i] = -1;
      frontier.push_back(i);
    }
  for (size_t next = 0; next < frontier.size(); next++) {
    const int cell = frontier[next], cx = cell % w, cy = cell / w;
    const int nx[4] = {cx - 1, cx + 1, cx, cx};
    const int ny[4] = {cy, cy, cy - 1, cy + 1};
    for (int k = 0; k < 4; k++) {
      // Cells on the border are never entered, so a tunnel never opens the grid's edge.
      if (nx[k] < 1 || ny[k] < 1 || nx[k] >= w - 1 || ny[k] >= h - 1)
        continue;
      int n = ny[k] * w + nx[k];
      if (came[(size_t)n] != -2)
        continue;
      came[(size_t)n] = cell;
      // The walk back puts the reached joined cell first and runs toward the start, leaving the
      // start cell out.
      if (joined[(size_t)n]) {
        std::vector<int> way;
        for (int c = n; came[(size_t)c] != -1; c = came[(size_t)c])
          way.push_back(c);
        return way;
      }
      frontier.push_back(n);
    }
  }
  // Empty when no joined cell can be reached.
  return {};
}

// Joins every pocket of floor of at least least_pocket cells to the largest
// by a tunnel, and fills in the smaller ones.
void joinRegions(CellGrid &grid, int least_pocket) {
  const int w = grid.getWidth(), h = grid.getHeight();
  // sizes[0] is a placeholder, so label 0 means unlabelled and each label indexes its own size.
  std::vector<int> labels((size_t)w * h, 0), sizes{0};
  int best_label = 0;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      if (!grid.isWall(x, y) && labels[(size_t)(y * w + x)] == 0) {
        sizes.push_back(labelRegion(grid, x, y, (int)sizes.size(), labels));
        // The strict comparison keeps the first region found when sizes tie.
        if (sizes.back() > sizes[(size_t)best_label])
          best_label = (int)sizes.size() - 1;
      }
  std::vector<char> joined((size_t)w * h, 0);
  for (size_t i = 0; i < joined.size(); i++)
    joined[i] = best_label != 0 && labels[i] == best_label;
  for (int label = 1; label < (int)sizes.size(); label++) {
    if (label == best_label)
      continue;
    // Pockets under least_pocket cells get no tunnel and are filled in below.
    bool keep = sizes[(size_t)label] >= least_pocket;
    std::vector<int> way = keep ? tunnel(grid, labels, label, joined) : std::vector<int>();
    for (int cell : way) {
      grid.setWall(cell % w, cell / w, false);
      joined[(size_t)cell] = 1;
    }
    // A small pocket's cells stay floor where an earlier tunnel runs through.
    for (size_t i = 0; i < labels.size(); i++)
      if (labels[i] == label && !joined[i]) {
        joined[i] = keep;
        if (!keep)
          grid.setWall((int)i % w, (int)i / w, true);
      }
  }
}

struct Rect {
  int x, y, w, h;
};

void carve(CellGrid &grid, const Rect &r) {
  for (int y = r.y; y < r.y + r.h; y++)
    for (int x = r.x; x < r.x + r.w; x++)
      grid.setWall(x, y, false);
}

// An L-shaped corridor from a to b, along x first or along y first.
void joinCells(CellGrid &grid, Random &random, int ax, int ay, int bx, int by) {
  bool x_first = random.percent(50);
  // For a = (2, 3) and b = (7, 9), going along x first puts the corner at (7, 3). The first carve
  // opens x 2..7 on row 3, and the second opens rows 3..9 in column 7.
  int cx = x_first ? bx : ax, cy = x_first ? ay : by;  // The corner.
  carve(grid,
        Rect{std::min(ax, cx), std::min(ay, cy), std::abs(cx - ax) + 1, std::abs(cy - ay) + 1});
  carve(grid,
        Rect{std::min(bx, cx), std::min(by, cy), std::abs(cx - bx) + 1, std::abs(cy - by) + 1});
}

class RoomBuilder {
 public:
  RoomBuilder(std::uint64_t seed, int width, int height, const RoomSettings &s)
      : random(seed), grid(width, height), settings(s) {
    grid.fill(true);
  }

  CellGrid build() {
    // A part must hold a room of min_room with a wall on every side.
    if (settings.min_room >= 1 && settings.max_room >= settings.min_room &&
        grid.getWidth() >= settings.min_room + 2 && grid.getHeight() >= settings.min_room + 2)
      split(Rect{0, 0, grid.getWidth(), grid.getHeight()});
    return grid;
  }

 private:
  // The rooms made inside part, in order.
  std::vector<Rect> split(const Rect &part) {
    // Each size counts a wall on both sides. With min_room 3, least is 5, so a part 12 wide can be
    // cut into a left width of 5 to 7.
    const int least = settings.min_room + 2, most = settings.max_room + 2;
    bool can_cut_x = part.w >= 2 * least, can_cut_y = part.h >= 2 * least;
    // Only parts wider or taller than a room of max_room plus its walls are split.
    bool want_cut = part.w > most || part.h > most;
    if (!want_cut || (!can_cut_x && !can_cut_y))
      return {placeRoom(part)};
    // The cut goes across the longer side, and a square part is cut either way by a coin flip.
    bool cut_x =
        can_cut_x && (!can_cut_y || part.w > part.h || (part.w == part.h && random.percent(50)));
    Rect a = part, b = part;
    if (cut_x) {
      a.w = random.between(least, part.w - least);
      b.x = part.x + a.w;
      b.w = part.w - a.w;
    } else {
      a.h = random.between(least, part.h - least);
      b.y = part.y + a.h;
      b.h = part.h - a.h;
    }
    std::vector<Rect> rooms = split(a), other = split(b);
    // One room from each half is picked at random, and the two are joined centre to centre.
    const Rect &from = rooms[(size_t)random.below((int)rooms.size())];
    const Rect &to = other[(size_t)random.below((int)other.size())];
    joinCells(grid, random, from.x + from.w / 2, from.y + from.h / 2, to.x + to.w / 2,
              to.y + to.h / 2);
    rooms.insert(rooms.end(), other.begin(), other.end());
    return rooms;
  }

  Rect placeRoom(const Rect &part) {
    // Every part is at least min_room + 2 on each side, so the upper bound is never below
    // min_room.
    int w = random.between(settings.min_room, std::min(settings.max_room, part.w - 2));
    int h = random.between(settings.min_room, std::min(settings.max_room, part.h - 2));
    // The room leaves at least one wall column and row inside the part on each side. In a part at
    // x 0 and 10 wide, a room 4 wide starts at x 1 to 5.
    Rect room{random.between(part.x + 1, part.x + part.w - 1 - w),
              random.between(part.y + 1, part.y + part.h - 1 - h), w, h};
    carve(grid, room);
    return room;
  }

  Random random;
  CellGrid grid;
  RoomSettings settings;
};

}  // namespace

CellGrid makeCave(std::uint64_t seed, int width, int height, const CaveSettings &settings) {
  CellGrid grid(width, height);
  Random random(seed);
  for (int y = 0; y < grid.getHeight(); y++)
    for (int x = 0; x < grid.getWidth(); x++)
      grid.setWall(x, y, onEdge(grid, x, y) || random.percent(settings.wall_percent));
  for (int round = 0; round < settings.rounds; round++)
    grid = smooth(grid, settings);
  joinRegions(grid, settings.least_pocket);
  return grid;
}

CellGrid makeRooms(std::uint64_t seed, int width, int height, const RoomSettings &settings) {
  return RoomBuilder(seed, width, height, settings).build();
}

}  // namespace ov
