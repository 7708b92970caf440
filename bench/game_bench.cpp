// What Gravity Flip costs per frame with its whole level in the world:
// building the level, one world step with the player falling, and one full
// loop iteration of the opening view in a real window.
//
// Run from anywhere: the program moves to its own directory, where the build
// puts sprites/, ov-font.ttf and ov-config.txt. The window benchmark needs an
// X display (xvfb-run) and is left out without one; it draws in each mode in
// the same run: retained (batch:2, the default), in one batch (batch:1) and
// cell by cell (batch:0).

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <orvane/graphics/DisplayManager.h>
#include <orvane/input/InputManager.h>
#include <orvane/orvane.h>
#include "bench_support.h"
#include "game.h"
#include "platform/platform.h"

namespace {

using benchsupport::moveToProgramDirectory;
using benchsupport::SteppedTime;

// Starts the engine (headless unless a window is wanted), loads the sprites
// and sizes the world as the game does. False when start-up fails.
bool startGame(bool headless, long mode = 2) {
  setenv("ORVANE_LOG", "/dev/null", 1);
  // Start-up reads ov-config.txt over this; the file sets neither key.
  ov::Config::getInstance().loadConfig(
      std::string(headless ? "headless:true," : "headless:false,") +
      (mode >= 1 ? "batch_drawing:true," : "batch_drawing:false,") +
      (mode >= 2 ? "retained_drawing:true," : "retained_drawing:false,"));
  if (ov::GameManager::getInstance().startUp() != 0)
    return false;
  if (!headless && !ov::InputManager::getInstance().isStarted())
    ov::InputManager::getInstance().startUp();
  loadResources();
  sizeWorld();
  return true;
}

void stopGame() { ov::GameManager::getInstance().shutDown(); }

void clearWorld() {
  ov::WorldManager &world = ov::WorldManager::getInstance();
  world.setViewFollowing(nullptr);
  world.markForDelete(world.getAllObjects(true));
  world.update();
}

void BM_PopulateWorld(benchmark::State &state) {
  if (!startGame(true)) {
    state.SkipWithError("the engine did not start");
    return;
  }
  for (auto _ : state) {
    populateWorld();
    state.PauseTiming();
    clearWorld();
    state.ResumeTiming();
  }
  stopGame();
  state.counters["objects"] = 2871 + 673 + 3;
}
BENCHMARK(BM_PopulateWorld)->Unit(benchmark::kMillisecond);

// The player falls down the long shaft at its top speed of 4 cells a step;
// each iteration is its step (a collision query against the whole level) and
// the world's update of every object.
void BM_WorldStepPlayerFalling(benchmark::State &state) {
  SteppedTime time;
  ov::platform::setTimeSource(&time);
  if (!startGame(true)) {
    ov::platform::setTimeSource(nullptr);
    state.SkipWithError("the engine did not start");
    return;
  }
  populateWorld();
  ov::WorldManager &world = ov::WorldManager::getInstance();
  world.setUseIndex(state.range(0) != 0);  // 0: every query walks the whole level.
  ov::GameManager &game = ov::GameManager::getInstance();
  ov::Object *p_player = world.getViewFollowing();
  const ov::Vector shaft_top(13.5f, 100);
  p_player->setPosition(shaft_top);
  int step_count = 0;
  for (auto _ : state) {
    time.advance(33);
    ov::EventStep step(step_count++);
    game.onEvent(&step);
    world.update();
    if (p_player->getPosition().getY() > 1300)  // Above the spiked part of the shaft.
      p_player->setPosition(shaft_top);
  }
  stopGame();
  ov::platform::setTimeSource(nullptr);
}
BENCHMARK(BM_WorldStepPlayerFalling)
    ->ArgName("index")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond);

// One game-loop iteration's work without its sleep: input, the step event,
// the world's update, drawing the opening view, and showing the frame.
void BM_LoopIterationOpeningView(benchmark::State &state) {
  if (!startGame(false, state.range(0))) {
    stopGame();
    state.SkipWithError("no window could be opened");
    return;
  }
  populateWorld();
  ov::GameManager &game = ov::GameManager::getInstance();
  ov::WorldManager &world = ov::WorldManager::getInstance();
  ov::DisplayManager &display = ov::DisplayManager::getInstance();
  ov::InputManager &input = ov::InputManager::getInstance();
  int step_count = 0;
  for (auto _ : state) {
    input.getInput();
    ov::EventStep step(step_count++);
    game.onEvent(&step);
    world.update();
    world.draw();
    display.swapBuffers();
  }
  state.counters["draw_calls"] = display.getFrameDrawCalls();
  state.counters["composed"] = (double)display.getFrameComposedPixels();
  state.counters["redrawn"] = (double)display.getFrameRedrawnPixels();
  stopGame();
}

}  // namespace

int main(int argc, char **argv) {
  moveToProgramDirectory();
  benchmark::Initialize(&argc, argv);
  if (std::getenv("DISPLAY") && *std::getenv("DISPLAY")) {
    benchmark::RegisterBenchmark("BM_LoopIterationOpeningView", BM_LoopIterationOpeningView)
        ->ArgName("batch")
        ->Arg(2)
        ->Arg(1)
        ->Arg(0)
        ->Unit(benchmark::kMillisecond);
  } else {
    std::fprintf(stderr,
                 "No X display: BM_LoopIterationOpeningView left out (run under xvfb-run).\n");
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
