// What the world's place questions cost with Gravity Flip's whole level in the
// world (3,547 objects), answered through the world's index and by walking the
// world, in the same run:
//   BM_WorldUpdateMovers/N/index   one world update with N HARD movers roaming
//                                  the level and bouncing off what they hit.
// (The player falling down the shaft, both ways, is bench_game_bench's
// BM_WorldStepPlayerFalling/index.)
// index = 1 uses the index, 0 walks the world. Counters: per_mover = time of a
// step divided by the movers; collisions = collision events seen per step.
//
// Run from anywhere: the program moves to its own directory, where the build
// puts sprites/ and ov-config.txt.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <orvane/orvane.h>
#include "bench_support.h"
#include "game.h"
#include "platform/platform.h"

namespace {

using benchsupport::moveToProgramDirectory;
using benchsupport::SteppedTime;

// A HARD box that turns back along an axis whenever it hits something.
class Mover : public ov::Object {
 public:
  explicit Mover(int *p_hits) : p_collisions(p_hits) { setType("Mover"); }
  int eventHandler(const ov::Event *p_event) override {
    auto p_c = dynamic_cast<const ov::EventCollision *>(p_event);
    if (!p_c || p_c->getObject1() != this)
      return 0;
    (*p_collisions)++;
    Vector v = getVelocity();
    setVelocity(Vector(-v.getX(), -v.getY()));
    return 1;
  }

 private:
  using Vector = ov::Vector;
  int *p_collisions;
};

// The engine without a window, with the level built and sized as the game has it.
bool startLevel() {
  setenv("ORVANE_LOG", "/dev/null", 1);
  ov::Config::getInstance().loadConfig("headless:true,");
  if (ov::GameManager::getInstance().startUp() != 0)
    return false;
  loadResources();
  sizeWorld();
  populateWorld();
  return true;
}

void BM_WorldUpdateMovers(benchmark::State &state) {
  if (!startLevel()) {
    state.SkipWithError("the engine did not start");
    return;
  }
  ov::WorldManager &world = ov::WorldManager::getInstance();
  world.setUseIndex(state.range(1) != 0);
  int movers = (int)state.range(0), hits = 0;
  std::mt19937 rng(42);
  std::uniform_real_distribution<float> x(1, 207), y(1, 2400), speed(-1, 1);
  for (int i = 0; i < movers; i++) {
    auto *p_m = new Mover(&hits);
    p_m->setPosition(ov::Vector(x(rng), y(rng)));
    p_m->setVelocity(ov::Vector(speed(rng), speed(rng)));
  }
  for (int warm = 0; warm < 5; warm++)
    world.update();
  hits = 0;
  for (auto _ : state)
    world.update();
  state.counters["per_mover"] =
      benchmark::Counter((double)state.iterations() * movers,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["collisions"] = (double)hits / (double)state.iterations();
  ov::GameManager::getInstance().shutDown();
}
BENCHMARK(BM_WorldUpdateMovers)
    ->ArgNames({"movers", "index"})
    ->ArgsProduct({{10, 100, 1000, 3000}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  moveToProgramDirectory();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
