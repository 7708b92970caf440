// What particle effects cost: making a burst, one game step (the step event to
// every particle, then the world's update) with many particles alive, snow
// with its wobble, and drawing particles in a real window.
//
// The world is the size of a window of 80 x 50 cells. The window benchmark
// needs an X display (xvfb-run) and is left out without one. It draws in each
// mode in the same run: retained (batch:2, the default), in one batch
// (batch:1) and shape by shape (batch:0).
//
// Counters: particles = particles alive during the step or draw; draw_calls =
// what the display handed to the window for the last frame; composed_frames =
// the share of frames made in memory.

#include <benchmark/benchmark.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <orvane/orvane.h>
#include "graphics/CellCanvas.h"

namespace {

const int COLUMNS = 80;
const int ROWS = 50;

bool startEngine(bool headless, long mode = 2) {
  setenv("ORVANE_LOG", "/dev/null", 1);
  ov::Config::getInstance().loadConfig(
      std::string(headless ? "headless:true," : "headless:false,") +
      (mode >= 1 ? "batch_drawing:true," : "batch_drawing:false,") +
      (mode >= 2 ? "retained_drawing:true," : "retained_drawing:false,"));
  if (ov::GameManager::getInstance().startUp() != 0)
    return false;
  ov::WorldManager &world = ov::WorldManager::getInstance();
  world.setBoundary(ov::Box(ov::Vector(0, 0), COLUMNS, ROWS));
  world.setView(ov::Box(ov::Vector(0, 0), COLUMNS, ROWS));
  std::srand(7);
  return true;
}

void stopEngine() { ov::GameManager::getInstance().shutDown(); }

void clearWorld() {
  ov::WorldManager &world = ov::WorldManager::getInstance();
  world.markForDelete(world.getAllObjects(true));
  world.update();
}

// count particles that live for ever, spread over the view and drifting
// slowly in random directions, as a long-lived effect would.
void fillWithParticles(int count) {
  ov::addParticles(count, 0, ov::Vector(COLUMNS / 2.0f, ROWS / 2.0f), (float)ROWS, ov::Vector(0, 0),
                   0, 4, 2, 0.05f, 0.02f, INT_MAX / 2, 0, 200, 40, 255, 140, 0, 60,
                   ov::PLAIN_PARTICLE);
}

// A world so much larger than the view that in STEPS steps no particle
// drifts out of it (at most 0.06 cells a step), so the count stays put.
const int STEPS = 500;
const float WIDE = 1000;

int particleCount() { return ov::WorldManager::getInstance().getAllObjects(true).getCount(); }

void step(int &step_count) {
  ov::EventStep step_event(step_count++);
  ov::GameManager::getInstance().onEvent(&step_event);
  ov::WorldManager::getInstance().update();
}

// One burst of sparks at scale 1 (about 50 particles), made and then cleared.
void BM_SparksBurst(benchmark::State &state) {
  if (!startEngine(true)) {
    state.SkipWithError("the engine did not start");
    return;
  }
  long made = 0;
  for (auto _ : state) {
    ov::addParticles(ov::SPARKS, ov::Vector(40, 25), 1, ov::CUSTOM);
    state.PauseTiming();
    made += particleCount();
    clearWorld();
    state.ResumeTiming();
  }
  state.counters["particles"] =
      benchmark::Counter((double)made, benchmark::Counter::kAvgIterations);
  stopEngine();
}
BENCHMARK(BM_SparksBurst)->Unit(benchmark::kMicrosecond);

void BM_StepWithParticles(benchmark::State &state) {
  if (!startEngine(true)) {
    state.SkipWithError("the engine did not start");
    return;
  }
  ov::WorldManager::getInstance().setBoundary(
      ov::Box(ov::Vector(-WIDE / 2, -WIDE / 2), WIDE, WIDE));
  fillWithParticles((int)state.range(0));
  int step_count = 0;
  for (auto _ : state)
    step(step_count);
  state.counters["particles"] = particleCount();  // Checks that none left.
  state.SetItemsProcessed(state.iterations() * state.range(0));
  stopEngine();
}
BENCHMARK(BM_StepWithParticles)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(STEPS)
    ->Unit(benchmark::kMicrosecond);

// Heavy snow (density 4: 266 flakes), each wobbling every step and coming
// back in at the top when it leaves the bottom.
void BM_StepWithSnow(benchmark::State &state) {
  if (!startEngine(true)) {
    state.SkipWithError("the engine did not start");
    return;
  }
  ov::addParticles(ov::SNOW, ov::DOWN, 4, 0);
  int step_count = 0;
  for (auto _ : state)
    step(step_count);
  state.counters["particles"] = particleCount();
  stopEngine();
}
BENCHMARK(BM_StepWithSnow)->Unit(benchmark::kMicrosecond);

// Drawing the world and showing the frame in a real window.
void BM_DrawParticles(benchmark::State &state) {
  if (!startEngine(false, state.range(1))) {
    stopEngine();
    state.SkipWithError("no window could be opened");
    return;
  }
  fillWithParticles((int)state.range(0));
  ov::WorldManager &world = ov::WorldManager::getInstance();
  ov::DisplayManager &display = ov::DisplayManager::getInstance();
  for (auto _ : state) {
    world.draw();
    display.swapBuffers();
  }
  state.counters["particles"] = particleCount();
  state.counters["draw_calls"] = display.getFrameDrawCalls();
  stopEngine();
}

// What the goal counts: a step (the particles drift) and then the frame drawn
// and shown, with every particle somewhere new. Retained (batch:2) runs with
// the shapes filled in memory (composed:1, the default) and with them drawn
// in the window as the batch draws them (composed:0, the old way); filled in
// memory on two threads (helper:1, the default) or on one (helper:0).
void BM_StepAndDrawParticles(benchmark::State &state) {
  ov::CanvasWays ways;
  ways.compose_shapes = state.range(2) != 0;
  ways.helper_thread = state.range(3) != 0;
  ov::CellCanvas::setWays(ways);
  if (!startEngine(false, state.range(1))) {
    stopEngine();
    ov::CellCanvas::setWays(ov::CanvasWays());
    state.SkipWithError("no window could be opened");
    return;
  }
  ov::WorldManager &world = ov::WorldManager::getInstance();
  ov::DisplayManager &display = ov::DisplayManager::getInstance();
  world.setBoundary(ov::Box(ov::Vector(-WIDE / 2, -WIDE / 2), WIDE, WIDE));
  fillWithParticles((int)state.range(0));
  int step_count = 0;
  long composed = 0;
  for (auto _ : state) {
    step(step_count);
    world.draw();
    display.swapBuffers();
    composed += display.getFrameComposedPixels() > 0;
  }
  state.counters["particles"] = particleCount();
  state.counters["composed_frames"] =
      benchmark::Counter((double)composed, benchmark::Counter::kAvgIterations);
  stopEngine();
  ov::CellCanvas::setWays(ov::CanvasWays());
}

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (std::getenv("DISPLAY") && *std::getenv("DISPLAY")) {
    benchmark::RegisterBenchmark("BM_DrawParticles", BM_DrawParticles)
        ->ArgNames({"particles", "batch"})
        ->ArgsProduct({{0, 1000, 10000}, {2, 1, 0}})
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_StepAndDrawParticles", BM_StepAndDrawParticles)
        ->ArgNames({"particles", "batch", "composed", "helper"})
        ->Args({10000, 2, 1, 1})
        ->Args({10000, 2, 1, 0})
        ->Args({10000, 2, 0, 1})
        ->Args({10000, 1, 0, 1})
        ->Args({10000, 0, 0, 1})
        ->Iterations(100)
        ->Unit(benchmark::kMillisecond);
  } else {
    std::fprintf(stderr, "No X display: BM_DrawParticles left out (run under xvfb-run).\n");
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
