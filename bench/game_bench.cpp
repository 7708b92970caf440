// What Gravity Flip costs per frame with its whole level in the world:
// building the level, one world step with the player falling, and full loop
// iterations in a real window: standing at the opening view, walking right
// with the view following, and falling down the shaft.
//
// Run from anywhere: the program moves to its own directory, where the build
// puts sprites/, ov-font.ttf and ov-config.txt. The window benchmark needs an
// X display (xvfb-run) and is left out without one; it draws in each mode in
// the same run: retained (batch:2, the default), in one batch (batch:1) and
// cell by cell (batch:0). The ...PlainCanvas variants are retained with the
// canvas's faster ways turned off (its picture red first, converted on the
// way into the window), as the retained mode drew before them.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include <orvane/graphics/DisplayManager.h>
#include <orvane/input/InputManager.h>
#include <orvane/orvane.h>
#include "bench_support.h"
#include "game.h"
#include "graphics/CellCanvas.h"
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

// What a loop iteration does to the player before its step: nothing, or
// hand it a key, or put it back where the benchmark began.
using Steering = void (*)(ov::Object *p_player);

// One game-loop iteration's work without its sleep: input, the step event,
// the world's update, drawing the view, and showing the frame. The clock
// moves one frame (33 ms) per iteration, so the player moves as in the game.
void loopIterations(benchmark::State &state, Steering steer) {
  SteppedTime time;
  ov::platform::setTimeSource(&time);
  if (!startGame(false, state.range(0))) {
    stopGame();
    ov::platform::setTimeSource(nullptr);
    state.SkipWithError("no window could be opened");
    return;
  }
  populateWorld();
  ov::GameManager &game = ov::GameManager::getInstance();
  ov::WorldManager &world = ov::WorldManager::getInstance();
  ov::DisplayManager &display = ov::DisplayManager::getInstance();
  ov::InputManager &input = ov::InputManager::getInstance();
  ov::Object *p_player = world.getViewFollowing();
  steer(nullptr);  // Tells the steering a new run begins.
  int step_count = 0;
  long frames_composed = 0;
  for (auto _ : state) {
    time.advance(33);
    input.getInput();
    steer(p_player);
    ov::EventStep step(step_count++);
    game.onEvent(&step);
    world.update();
    world.draw();
    display.swapBuffers();
    frames_composed += display.getFrameComposedPixels() > 0;
  }
  state.counters["draw_calls"] = display.getFrameDrawCalls();
  // How many frames were composed in memory, per iteration: 1 when every
  // frame scrolls and lands on whole pixels.
  state.counters["composed_frames"] =
      benchmark::Counter((double)frames_composed, benchmark::Counter::kAvgIterations);
  state.counters["composed"] = (double)display.getFrameComposedPixels();
  state.counters["redrawn"] = (double)display.getFrameRedrawnPixels();
  stopGame();
  ov::platform::setTimeSource(nullptr);
}

// Standing still at the start, once it has landed: the same view every frame.
void BM_LoopIterationOpeningView(benchmark::State &state) {
  loopIterations(state, [](ov::Object *) {});
}

// Puts the player at a place (and the view with it, as a respawn does).
void placePlayer(ov::Object *p_player, ov::Vector where) {
  p_player->setPosition(where);
  ov::WorldManager::getInstance().moveObject(p_player, where);
}

// Walking right along the first floor with D held, the view scrolling with
// the player every step; back to the left end before the floor runs out.
void BM_LoopIterationWalking(benchmark::State &state) {
  loopIterations(state, [](ov::Object *p_player) {
    if (!p_player)
      return;
    if (p_player->getPosition().getX() > 120)
      placePlayer(p_player, ov::Vector(10, p_player->getPosition().getY()));
    ov::EventKeyboard d;
    d.setKey(ov::Keyboard::D);
    d.setKeyboardAction(ov::KEY_DOWN);
    p_player->eventHandler(&d);
  });
}

// Falling down the long shaft at up to 4 cells a step, the view following;
// back to its top above the spiked part.
void BM_LoopIterationFalling(benchmark::State &state) {
  loopIterations(state, [](ov::Object *p_player) {
    static bool placed = false;
    if (!p_player) {
      placed = false;
      return;
    }
    if (!placed || p_player->getPosition().getY() > 1300) {
      placePlayer(p_player, ov::Vector(13.5f, 100));
      placed = true;
    }
  });
}

}  // namespace

int main(int argc, char **argv) {
  moveToProgramDirectory();
  benchmark::Initialize(&argc, argv);
  if (std::getenv("DISPLAY") && *std::getenv("DISPLAY")) {
    const std::pair<const char *, void (*)(benchmark::State &)> loops[] = {
        {"BM_LoopIterationOpeningView", BM_LoopIterationOpeningView},
        {"BM_LoopIterationWalking", BM_LoopIterationWalking},
        {"BM_LoopIterationFalling", BM_LoopIterationFalling}};
    for (const auto &loop : loops) {
      benchmark::RegisterBenchmark(loop.first, loop.second)
          ->ArgName("batch")
          ->Arg(2)
          ->Arg(1)
          ->Arg(0)
          ->Unit(benchmark::kMillisecond);
      // The same loop with one of the canvas's faster ways turned off: the
      // picture kept red first, or every cell worked out again.
      ov::CanvasWays red_first, worked_out;
      red_first.window_order = false;
      worked_out.recall_cells = false;
      for (const auto &way :
           {std::make_pair("PlainCanvas", red_first), std::make_pair("WorkedOut", worked_out)}) {
        auto run = [function = loop.second, ways = way.second](benchmark::State &state) {
          ov::CellCanvas::setWays(ways);
          function(state);
          ov::CellCanvas::setWays(ov::CanvasWays());
        };
        benchmark::RegisterBenchmark((std::string(loop.first) + way.first).c_str(), run)
            ->ArgName("batch")
            ->Arg(2)
            ->Unit(benchmark::kMillisecond);
      }
    }
  } else {
    std::fprintf(stderr, "No X display: the loop iterations are left out (run under xvfb-run).\n");
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
