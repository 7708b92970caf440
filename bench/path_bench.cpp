// Path searches across a full-size level (208 x 5000 cells), stepped by the
// path manager as the game loop steps it: in frames of 31 ms of search time.
//
// Three worlds:
//   maze  a maze of HARD walls over the whole level, built here: rooms of 7 x 7
//         cells behind one-cell walls, joined by four-cell doors, with some
//         extra doors so that there are loops. It stands for a level whose
//         walls block path finding.
//   game  the game's own level (loadResources and populateWorld). Its walls
//         are SOFT, so only its spikes block a search.
//   scattered  4,963 one-cell HARD objects strewn over the level.
// To measure another level, add it to buildWorld.
//
// The scattered world's search runs two ways in the same run: swept by the
// path manager, and stepped by hand through PathFind::cycleOnce().
// With the world's index off (WorldManager::setUseIndex(false)) every cell
// asked about walks the world: minutes per search, so not measured here.
//
// Counters: frames = cycles of the path manager the search needed, nodes =
// length of the path found (0 for none), objects = HARD objects in the world.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

#include <orvane/core/Config.h>
#include <orvane/core/LogManager.h>
#include <orvane/events/EventPath.h>
#include <orvane/loop/GameManager.h>
#include <orvane/world/Object.h>
#include <orvane/world/ObjectList.h>
#include <orvane/world/PathFind.h>
#include <orvane/world/PathManager.h>
#include <orvane/world/WorldManager.h>
#include "level.h"

namespace {

const int COLUMNS = 208;
const int ROWS = 5000;
const int ROOM = 8;  // Room interior 7 cells, then a wall.
const int FRAME_BUDGET_MS = 31;

enum Level { MAZE, GAME, SCATTERED };

// Takes the end of its search, and the search out of the manager.
class Seeker : public ov::Object {
 public:
  Seeker() { setSolidness(ov::SPECTRAL); }
  int eventHandler(const ov::Event *p_event) override {
    auto p_path_event = dynamic_cast<const ov::EventPath *>(p_event);
    if (!p_path_event)
      return 0;
    status = p_path_event->getStatus();
    nodes = (int)p_path_event->getPath().getNodes().size();
    ov::PathManager::getInstance().removePathFind(p_search);
    return 1;
  }
  ov::PathFind *p_search = nullptr;
  int status = -1;
  int nodes = 0;
};

// A HARD wall over the cells from (x, y), w across and h down.
void wall(int x, int y, int w, int h) {
  auto *p_o = new ov::Object;
  p_o->setBox(ov::Box(ov::Vector(-0.5f, -0.5f), (float)w - 0.01f, (float)h - 0.01f));
  p_o->setPosition(ov::Vector((float)x, (float)y));
}

// Walls along a line of cells, one object per run of closed cells.
void wallLine(const std::vector<bool> &closed, int fixed, bool vertical) {
  int n = (int)closed.size();
  for (int i = 0; i < n;) {
    if (!closed[i]) {
      i++;
      continue;
    }
    int start = i;
    while (i < n && closed[i])
      i++;
    if (vertical)
      wall(fixed, start, 1, i - start);
    else
      wall(start, fixed, i - start, 1);
  }
}

struct Maze {
  static const int X_ROOMS = COLUMNS / ROOM;  // 26
  static const int Y_ROOMS = ROWS / ROOM;     // 625
  // Doors: east[k][j] joins room (j, k) to (j + 1, k); south[k][j] to (j, k + 1).
  std::vector<std::vector<bool>> east, south;
  int sealed_x, sealed_y;  // A room with no door at all.

  explicit Maze(unsigned seed) : east(Y_ROOMS, std::vector<bool>(X_ROOMS)), south(east) {
    sealed_x = X_ROOMS / 2;
    sealed_y = Y_ROOMS * 4 / 5;
    carve(seed);
  }

  // A depth-first maze over every room but the sealed one, then a loop in
  // about one wall of twenty.
  void carve(unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<std::vector<bool>> seen(Y_ROOMS, std::vector<bool>(X_ROOMS));
    seen[sealed_y][sealed_x] = true;
    std::vector<std::pair<int, int>> stack{{0, 0}};
    seen[0][0] = true;
    while (!stack.empty()) {
      auto [x, y] = stack.back();
      std::pair<int, int> options[4];
      int count = 0;
      const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
      for (int d = 0; d < 4; d++) {
        int nx = x + dx[d], ny = y + dy[d];
        if (nx >= 0 && nx < X_ROOMS && ny >= 0 && ny < Y_ROOMS && !seen[ny][nx])
          options[count++] = {nx, ny};
      }
      if (count == 0) {
        stack.pop_back();
        continue;
      }
      auto [nx, ny] = options[rng() % count];
      open(x, y, nx, ny);
      seen[ny][nx] = true;
      stack.push_back({nx, ny});
    }
    for (int y = 0; y < Y_ROOMS; y++)
      for (int x = 0; x < X_ROOMS; x++) {
        if (rng() % 20 == 0 && x + 1 < X_ROOMS)
          open(x, y, x + 1, y);
        if (rng() % 20 == 0 && y + 1 < Y_ROOMS)
          open(x, y, x, y + 1);
      }
  }

  void open(int x, int y, int nx, int ny) {
    bool sealed = (x == sealed_x && y == sealed_y) || (nx == sealed_x && ny == sealed_y);
    if (sealed)
      return;
    if (ny == y)
      east[y][std::min(x, nx)] = true;
    else
      south[std::min(y, ny)][x] = true;
  }

  bool doorCell(int i) const { return i % ROOM >= 2 && i % ROOM <= 5; }

  void build() const {
    for (int j = 1; j < X_ROOMS; j++) {  // The wall at x = 8j, between rooms j - 1 and j.
      std::vector<bool> closed(ROWS, true);
      for (int y = 0; y < ROWS; y++)
        if (y % ROOM != 0 && east[y / ROOM][j - 1] && doorCell(y))
          closed[y] = false;
      wallLine(closed, j * ROOM, true);
    }
    for (int k = 1; k < Y_ROOMS; k++) {
      std::vector<bool> closed(COLUMNS, true);
      for (int x = 0; x < COLUMNS; x++)
        if (x % ROOM != 0 && south[k - 1][x / ROOM] && doorCell(x))
          closed[x] = false;
      wallLine(closed, k * ROOM, false);
    }
  }

  ov::Vector sealedCentre() const {
    return ov::Vector((float)(sealed_x * ROOM + 4), (float)(sealed_y * ROOM + 4));
  }
};

// One-cell HARD objects on distinct random cells, clear of the corners the
// searches start and end in.
void scatter(int count, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<bool> taken((std::size_t)COLUMNS * ROWS);
  for (int made = 0; made < count;) {
    int x = (int)(rng() % COLUMNS), y = (int)(rng() % ROWS);
    if (taken[(std::size_t)y * COLUMNS + x] || y < 10 || y > ROWS - 10)
      continue;
    taken[(std::size_t)y * COLUMNS + x] = true;
    wall(x, y, 1, 1);
    made++;
  }
}

int hardObjects() {
  ov::ObjectList all = ov::WorldManager::getInstance().getAllObjects(true);
  int count = 0;
  for (ov::ObjectListIterator li(&all); !li.isDone(); li.next())
    count += li.currentObject()->getSolidness() == ov::HARD;
  return count;
}

// Starts the engine once, without a window, and builds the level asked for
// (emptying the world of the previous one).
void buildWorld(Level level) {
  static bool started = false;
  static int built = -1;
  if (!started) {
    setenv("ORVANE_LOG", "/tmp/orvane-path-bench.log", 1);
    setenv("ORVANE_CONFIG", "/nonexistent/ov-config.txt", 1);
    ov::Config::getInstance().loadConfig("headless:true,");
    ov::GameManager::getInstance().startUp();
    if (!ov::PathManager::getInstance().isStarted())
      ov::PathManager::getInstance().startUp();
    started = true;
  }
  if (built == level)
    return;
  ov::WorldManager &world = ov::WorldManager::getInstance();
  world.markForDelete(world.getAllObjects(true));
  world.update();
  world.setBoundary(ov::Box(ov::Vector(0, 0), (float)COLUMNS, (float)ROWS));
  world.setView(ov::Box(ov::Vector(0, 0), 80, 50));
  if (level == MAZE) {
    Maze(12345).build();
  } else if (level == SCATTERED) {
    scatter(4963, 99);
  } else {
    loadResources();
    populateWorld();
  }
  built = level;
}

// Runs one search to its end in frames of the loop's usual budget.
void searchInFrames(benchmark::State &state, Level level, ov::Vector from, ov::Vector to) {
  buildWorld(level);
  int frames = 0, nodes = 0;
  for (auto _ : state) {
    auto *p_seeker = new Seeker;
    ov::PathFind search(p_seeker, from, to);
    p_seeker->p_search = &search;
    ov::PathManager::getInstance().addPathFind(&search);
    frames = 0;
    while (p_seeker->status < 0) {
      ov::PathManager::getInstance().cycle(FRAME_BUDGET_MS);
      frames++;
    }
    nodes = p_seeker->nodes;
    delete p_seeker;
  }
  state.counters["frames"] = frames;
  state.counters["nodes"] = nodes;
  state.counters["objects"] = hardObjects();
}

void BM_MazeTopToBottom(benchmark::State &state) {
  searchInFrames(state, MAZE, ov::Vector(4, 4), ov::Vector(204, 4996));
}

void BM_MazeNoPath(benchmark::State &state) {
  searchInFrames(state, MAZE, ov::Vector(4, 4), Maze(12345).sealedCentre());
}

void BM_GameLevelStartToVictory(benchmark::State &state) {
  searchInFrames(state, GAME, ov::Vector(10, 5), ov::Vector(112.5f, 2395));
}

// The scattered world's search, stepped one cycleOnce() at a time, as a
// program without the path manager would step it.
void BM_ScatteredCycleOnce(benchmark::State &state) {
  buildWorld(SCATTERED);
  int nodes = 0, steps = 0;
  for (auto _ : state) {
    auto *p_seeker = new Seeker;
    ov::PathFind search(p_seeker, ov::Vector(4, 4), ov::Vector(204, 4996));
    int status = 1;
    for (steps = 0; status == 1; steps++)
      status = search.cycleOnce();
    nodes = status == 2 ? (int)search.getPath().getNodes().size() : 0;
    delete p_seeker;
  }
  state.counters["steps"] = steps;
  state.counters["nodes"] = nodes;
  state.counters["objects"] = hardObjects();
}

void BM_ScatteredManager(benchmark::State &state) {
  searchInFrames(state, SCATTERED, ov::Vector(4, 4), ov::Vector(204, 4996));
}

BENCHMARK(BM_ScatteredManager)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScatteredCycleOnce)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MazeTopToBottom)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MazeNoPath)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GameLevelStartToVictory)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
