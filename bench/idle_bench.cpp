// A turn-based screen standing still: what a frame costs when nothing on it
// changes. An 80 x 40 cave of cells, each drawn by an object of its own, a
// framed text box and two framed view objects, in a 960 x 1000 window of 80 x
// 50 cells, the same from one frame to the next.
//
// BM_TurnBasedScreenIdle: one game-loop iteration's work without its sleep
// (input, the step event, the world's update and draw, showing the frame);
// the argument turns the frame statistics (show_frame_stats) off (0) or on (1),
// with a work time that changes every frame as the loop's does. IDLE_PARTS
// adds to the cave what stands on it: b the text box, v the two view
// objects (default "cbv"). BM_IdleInputPoll: the input manager's part alone.
// The argument snapshot reads the held keys from one keyboard snapshot a frame
// (1, the default) or asks the window library key by key (0); shortcuts lets
// the world pass over still objects, the display leave out a frame off whole
// pixels that the window shows already, and the canvas recall the cells drawn
// as in the frame before (1, the default), or not (0).
//
// Run as `bench_idle_bench --idle-run SECONDS [--stats] [--key-by-key] [--no-shortcuts]`
// it is a whole game instead: the real loop at 33 ms a frame for that long, and
// it prints the processor time it used as a share of one core (from
// /proc/self/stat, the first second left out). Needs an X display (xvfb-run);
// run from bin/.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <orvane/orvane.h>
#include "bench_support.h"
#include "graphics/CellCanvas.h"

namespace {

// One cell of the cave: a wall or a floor, drawn where it stands.
class CaveCell : public ov::Object {
 public:
  CaveCell(int x, int y, bool is_wall) : wall(is_wall) {
    setType("CaveCell");
    setSolidness(ov::SPECTRAL);
    setAltitude(0);
    setPosition(ov::Vector((float)x, (float)y));
  }
  int draw() override {
    return ov::DisplayManager::getInstance().drawChar(getPosition(), wall ? '#' : '.',
                                                      wall ? ov::WHITE : ov::BLUE);
  }

 private:
  bool wall;
};

bool startScreen(bool stats, int frame_time, bool snapshot = true, bool shortcuts = true) {
  setenv("ORVANE_LOG", "/dev/null", 1);
  setenv("ORVANE_CONFIG", "/nonexistent/ov-config.txt", 1);
  ov::Config::getInstance().loadConfig(
      "headless:false,window_horizontal_pixels:960,window_vertical_pixels:1000,"
      "window_horizontal_chars:80,window_vertical_chars:50,font_scale:1.35,"
      "window_title:TurnBasedIdle,frame_time:" +
      std::to_string(frame_time) + ",show_frame_stats:" + (stats ? "true," : "false,"));
  if (ov::GameManager::getInstance().startUp() != 0)
    return false;
  ov::InputManager::getInstance().setKeyboardSnapshot(snapshot);
  ov::WorldManager::getInstance().setShortcuts(shortcuts);
  ov::DisplayManager::getInstance().setSkipShownFrames(shortcuts);
  ov::CanvasWays ways;
  ways.recall_cells = shortcuts;
  ov::CellCanvas::setWays(ways);
  ov::CellGrid cave = ov::makeCave(7, 80, 40);
  for (int y = 0; y < 40; y++)
    for (int x = 0; x < 80; x++)
      new CaveCell(x, y, cave.isWall(x, y));
  const char *p_parts = std::getenv("IDLE_PARTS");
  std::string parts = p_parts ? p_parts : "cbv";
  if (parts.find('b') == std::string::npos)
    return true;
  ov::TextBox *p_box = new ov::TextBox(76, 6);
  p_box->setLocation(ov::BOTTOM_CENTER);
  p_box->setText(
      "You stand in a cave. Nothing moves. Press a key to take your turn; until "
      "then the screen stays as it is.");
  if (parts.find('v') == std::string::npos)
    return true;
  ov::ViewObject *p_health = new ov::ViewObject;
  p_health->setLocation(ov::TOP_LEFT);
  p_health->setViewString("Health");
  p_health->setValue(12);
  ov::ViewObject *p_depth = new ov::ViewObject;
  p_depth->setLocation(ov::TOP_RIGHT);
  p_depth->setViewString("Depth");
  p_depth->setValue(3);
  return true;
}

void BM_TurnBasedScreenIdle(benchmark::State &state) {
  if (!startScreen(state.range(0) != 0, 33, state.range(1) != 0, state.range(2) != 0)) {
    ov::GameManager::getInstance().shutDown();
    state.SkipWithError("no window could be opened");
    return;
  }
  ov::GameManager &game = ov::GameManager::getInstance();
  ov::WorldManager &world = ov::WorldManager::getInstance();
  ov::DisplayManager &display = ov::DisplayManager::getInstance();
  ov::InputManager &input = ov::InputManager::getInstance();
  int step_count = 0;
  for (auto _ : state) {
    display.swapBuffers();
    input.getInput();
    ov::EventStep step(step_count++);
    game.onEvent(&step);
    world.update();
    world.draw();
    display.setFrameWorkTime(1000 + (step_count % 7) * 100);  // As the loop's changes.
  }
  state.counters["draw_calls"] = display.getFrameDrawCalls();
  state.counters["composed"] = (double)display.getFrameComposedPixels();
  state.counters["redrawn"] = (double)display.getFrameRedrawnPixels();
  game.shutDown();
}

// The input manager's share of an idle frame: reading the window's events and
// sampling the keyboard, with nothing pressed.
void BM_IdleInputPoll(benchmark::State &state) {
  if (!startScreen(false, 33, state.range(0) != 0)) {
    ov::GameManager::getInstance().shutDown();
    state.SkipWithError("no window could be opened");
    return;
  }
  ov::InputManager &input = ov::InputManager::getInstance();
  for (auto _ : state)
    input.getInput();
  ov::GameManager::getInstance().shutDown();
}

// The process's user and system time so far, in clock ticks.
long long processorTicks() {
  std::FILE *p_file = std::fopen("/proc/self/stat", "r");
  if (!p_file)
    return -1;
  char text[1024] = "";
  size_t n = std::fread(text, 1, sizeof text - 1, p_file);
  std::fclose(p_file);
  text[n] = '\0';
  const char *p = std::strrchr(text, ')');  // The command name may hold blanks.
  long long utime = 0, stime = 0;
  if (!p || std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lld %lld", &utime,
                        &stime) != 2)
    return -1;
  return utime + stime;
}

// Ends the loop after the given number of steps, noting the processor time
// and the clock at the first second's end.
class IdleTimer : public ov::Object {
 public:
  explicit IdleTimer(int steps) : last_step(steps) {
    setSolidness(ov::SPECTRAL);
    setVisible(false);
    registerInterest(ov::STEP_EVENT);
  }
  int eventHandler(const ov::Event *p_event) override {
    if (p_event->getType() != ov::STEP_EVENT)
      return 0;
    int step = static_cast<const ov::EventStep *>(p_event)->getStepCount();
    if (step == 30) {
      start_ticks = processorTicks();
      start_clock.delta();
    } else if (step == last_step) {
      double seconds = (double)start_clock.split() / 1e6;
      double used = (double)(processorTicks() - start_ticks) / (double)sysconf(_SC_CLK_TCK);
      std::printf("idle run: %.1f s, %.2f s of processor time: %.1f %% of a core\n", seconds, used,
                  100.0 * used / seconds);
      ov::GameManager::getInstance().setGameOver();
    }
    return 1;
  }

 private:
  int last_step;
  long long start_ticks = 0;
  ov::Clock start_clock;
};

int idleRun(int seconds, bool stats, bool snapshot, bool shortcuts) {
  if (!startScreen(stats, 33, snapshot, shortcuts)) {
    ov::GameManager::getInstance().shutDown();
    std::fprintf(stderr, "idle run: no window could be opened\n");
    return 1;
  }
  new IdleTimer(30 + seconds * 30);
  ov::GameManager::getInstance().run();
  ov::GameManager::getInstance().shutDown();
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  benchsupport::moveToProgramDirectory();
  if (argc >= 3 && std::strcmp(argv[1], "--idle-run") == 0) {
    bool stats = false, snapshot = true, shortcuts = true;
    for (int i = 3; i < argc; i++) {
      stats = stats || std::strcmp(argv[i], "--stats") == 0;
      snapshot = snapshot && std::strcmp(argv[i], "--key-by-key") != 0;
      shortcuts = shortcuts && std::strcmp(argv[i], "--no-shortcuts") != 0;
    }
    return idleRun(std::atoi(argv[2]), stats, snapshot, shortcuts);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RegisterBenchmark("BM_TurnBasedScreenIdle", BM_TurnBasedScreenIdle)
      ->ArgNames({"stats", "snapshot", "shortcuts"})
      ->Args({0, 1, 1})
      ->Args({1, 1, 1})
      ->Args({0, 1, 0})
      ->Args({1, 1, 0})
      ->Args({0, 0, 1})
      ->Args({1, 0, 1})
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_IdleInputPoll", BM_IdleInputPoll)
      ->ArgName("snapshot")
      ->Arg(1)
      ->Arg(0)
      ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
