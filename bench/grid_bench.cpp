// The grid tools against libtcod, both in the same run, on the same maps:
//   Fov         200 x 200 cells, 20 % opaque, field of view from 100 origins,
//               radius 0 (no limit), walls lit. One iteration: all 100.
//   Dijkstra    the same map, distances from one source, diagonal cost 1.41.
// And filling a grid from the world, from Gravity Flip's level (3,547
// objects): a 200 x 200 grid over the top of the level, the solid objects
// blocking. FillNoIndex walks the world's list instead of asking its index;
// FillPerCellQuery asks the world about each cell (what a fill costs done the
// obvious way; objectsAtPosition's closed cell box also counts objects that
// only touch a cell, so it finds a few more walls); ClearGrid is the cost of
// the cells alone, the floor for a fill.
// Counters: cells = cells per grid, seen = visible cells summed over the
// origins, reached = cells with a distance, blocking = objects that made walls,
// in_area = objects the index found in the grid's area.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

#include <libtcod.h>

#include <orvane/core/Config.h>
#include <orvane/geometry/Box.h>
#include <orvane/grid/CellGrid.h>
#include <orvane/grid/DijkstraMap.h>
#include <orvane/grid/FieldOfView.h>
#include <orvane/loop/GameManager.h>
#include <orvane/world/Object.h>
#include <orvane/world/WorldManager.h>
#include "bench_support.h"
#include "level.h"

namespace {

const int SIZE = 200;
const int ORIGINS = 100;

struct Scene {
  ov::CellGrid walls{SIZE, SIZE};
  std::vector<std::pair<int, int>> origins;

  Scene() {
    std::mt19937 rng(2117);
    for (int y = 0; y < SIZE; y++)
      for (int x = 0; x < SIZE; x++)
        walls.setWall(x, y, rng() % 100 < 20);
    while ((int)origins.size() < ORIGINS) {
      int x = (int)(rng() % SIZE), y = (int)(rng() % SIZE);
      if (!walls.isWall(x, y))
        origins.push_back({x, y});
    }
  }
};

const Scene &scene() {
  static Scene s;
  return s;
}

TCOD_Map *tcodMap(const ov::CellGrid &walls) {
  TCOD_Map *map = TCOD_map_new(walls.getWidth(), walls.getHeight());
  for (int y = 0; y < walls.getHeight(); y++)
    for (int x = 0; x < walls.getWidth(); x++)
      TCOD_map_set_properties(map, x, y, !walls.isWall(x, y), !walls.isWall(x, y));
  return map;
}

void BM_FovOrvane(benchmark::State &state) {
  ov::FieldOfView fov(scene().walls);
  long seen = 0;
  for (auto _ : state) {
    seen = 0;
    for (auto [x, y] : scene().origins) {
      fov.compute(x, y, 0);
      seen += fov.isVisible(x, y);
    }
    benchmark::DoNotOptimize(seen);
  }
  seen = 0;
  for (auto [x, y] : scene().origins) {
    fov.compute(x, y, 0);
    for (int cy = 0; cy < SIZE; cy++)
      for (int cx = 0; cx < SIZE; cx++)
        seen += fov.isVisible(cx, cy);
  }
  state.counters["seen"] = (double)seen;
}

void BM_FovLibtcod(benchmark::State &state) {
  TCOD_Map *map = tcodMap(scene().walls);
  long seen = 0;
  for (auto _ : state) {
    seen = 0;
    for (auto [x, y] : scene().origins) {
      TCOD_map_compute_fov(map, x, y, 0, true, FOV_SYMMETRIC_SHADOWCAST);
      seen += TCOD_map_is_in_fov(map, x, y);
    }
    benchmark::DoNotOptimize(seen);
  }
  seen = 0;
  for (auto [x, y] : scene().origins) {
    TCOD_map_compute_fov(map, x, y, 0, true, FOV_SYMMETRIC_SHADOWCAST);
    for (int cy = 0; cy < SIZE; cy++)
      for (int cx = 0; cx < SIZE; cx++)
        seen += TCOD_map_is_in_fov(map, cx, cy);
  }
  state.counters["seen"] = (double)seen;
  TCOD_map_delete(map);
}

void BM_DijkstraOrvane(benchmark::State &state) {
  ov::DijkstraMap map(scene().walls);
  auto [x, y] = scene().origins[0];
  for (auto _ : state) {
    map.compute({ov::Vector((float)x, (float)y)}, 1.41f);
    benchmark::DoNotOptimize(map.getDistance(SIZE - 1, SIZE - 1));
  }
  int reached = 0;
  for (int cy = 0; cy < SIZE; cy++)
    for (int cx = 0; cx < SIZE; cx++)
      reached += map.getDistance(cx, cy) >= 0;
  state.counters["reached"] = reached;
}

void BM_DijkstraLibtcod(benchmark::State &state) {
  TCOD_Map *map = tcodMap(scene().walls);
  TCOD_dijkstra_t dijkstra = TCOD_dijkstra_new(map, 1.41f);
  auto [x, y] = scene().origins[0];
  for (auto _ : state) {
    TCOD_dijkstra_compute(dijkstra, x, y);
    benchmark::DoNotOptimize(TCOD_dijkstra_get_distance(dijkstra, SIZE - 1, SIZE - 1));
  }
  int reached = 0;
  for (int cy = 0; cy < SIZE; cy++)
    for (int cx = 0; cx < SIZE; cx++)
      reached += TCOD_dijkstra_get_distance(dijkstra, cx, cy) >= 0;
  state.counters["reached"] = reached;
  TCOD_dijkstra_delete(dijkstra);
  TCOD_map_delete(map);
}

// The engine started once without a window, with Gravity Flip's level.
void buildLevel() {
  static bool built = false;
  if (built)
    return;
  benchsupport::moveToProgramDirectory();
  setenv("ORVANE_LOG", "/tmp/orvane-grid-bench.log", 1);
  setenv("ORVANE_CONFIG", "/nonexistent/ov-config.txt", 1);
  ov::Config::getInstance().loadConfig("headless:true,");
  ov::GameManager::getInstance().startUp();
  ov::WorldManager &world = ov::WorldManager::getInstance();
  world.setBoundary(ov::Box(ov::Vector(0, 0), 208, 5000));
  world.setView(ov::Box(ov::Vector(0, 0), 80, 50));
  loadResources();
  populateWorld();
  built = true;
}

bool solid(const ov::Object *p_o) { return p_o->isSolid(); }

void fillFromLevel(benchmark::State &state, bool use_index) {
  buildLevel();
  ov::WorldManager::getInstance().setUseIndex(use_index);
  ov::CellGrid grid(SIZE, SIZE);
  int blocking = 0;
  for (auto _ : state)
    blocking = grid.fillFromWorld(ov::Vector(0, 0), solid);
  ov::WorldManager::getInstance().setUseIndex(true);
  state.counters["blocking"] = blocking;
  state.counters["walls"] = SIZE * SIZE - grid.countFloors();
  state.counters["objects"] = ov::WorldManager::getInstance().getObjectCount();
  state.counters["in_area"] = ov::WorldManager::getInstance()
                                  .objectsInBox(ov::Box(ov::Vector(-0.5f, -0.5f), SIZE, SIZE))
                                  .getCount();
}

void BM_Fill(benchmark::State &state) { fillFromLevel(state, true); }
void BM_FillNoIndex(benchmark::State &state) { fillFromLevel(state, false); }

void BM_FillPerCellQuery(benchmark::State &state) {
  buildLevel();
  ov::CellGrid grid(SIZE, SIZE);
  ov::WorldManager &world = ov::WorldManager::getInstance();
  for (auto _ : state) {
    for (int y = 0; y < SIZE; y++)
      for (int x = 0; x < SIZE; x++) {
        ov::ObjectList here = world.objectsAtPosition(ov::Vector((float)x, (float)y));
        bool wall = false;
        for (ov::ObjectListIterator li(&here); !li.isDone() && !wall; li.next())
          wall = li.currentObject()->isSolid();
        grid.setWall(x, y, wall);
      }
  }
  state.counters["walls"] = SIZE * SIZE - grid.countFloors();
}

void BM_ClearGrid(benchmark::State &state) {
  ov::CellGrid grid(SIZE, SIZE);
  for (auto _ : state) {
    grid.fill(false);
    benchmark::DoNotOptimize(grid.data());
  }
}

}  // namespace

BENCHMARK(BM_FovOrvane)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_FovLibtcod)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_DijkstraOrvane)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_DijkstraLibtcod)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_Fill)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_FillNoIndex)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_FillPerCellQuery)->Unit(benchmark::kMicrosecond)->Repetitions(3);
BENCHMARK(BM_ClearGrid)->Unit(benchmark::kMicrosecond)->Repetitions(5);
