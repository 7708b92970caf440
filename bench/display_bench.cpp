// What a frame of characters costs to draw and show in a real window, drawn
// in one batch and cell by cell ("batch_drawing"), in the game's window: 960 x
// 1000 pixels, 80 x 50 cells, font scale 1.35.
//
// Each benchmark takes the mode as its argument (1 batch, 0 cell by cell), so
// one run measures both. Timing on a software-rendered display varies from
// one process to the next: compare the modes by the fastest of several runs.
// Needs an X display (xvfb-run), and ov-font.ttf in the working directory
// (run it from the build's bin/); without a display nothing is measured.
//
// Counters: draw_calls and vertices = what the display handed to the window
// for the last frame.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <orvane/orvane.h>

namespace {

const int COLUMNS = 80;
const int ROWS = 50;

bool startDisplay(bool batch) {
  setenv("ORVANE_LOG", "/dev/null", 1);
  ov::Config::getInstance().loadConfig(
      std::string("headless:false,window_horizontal_pixels:960,window_vertical_pixels:1000,"
                  "window_horizontal_chars:80,window_vertical_chars:50,font_scale:1.35,"
                  "batch_drawing:") +
      (batch ? "true," : "false,"));
  if (ov::LogManager::getInstance().startUp() != 0)
    return false;
  return ov::DisplayManager::getInstance().startUp() == 0;
}

void stopDisplay() {
  ov::DisplayManager::getInstance().shutDown();
  ov::LogManager::getInstance().shutDown();
}

// fill_percent of the cells, spread evenly, in changing characters and colours.
void drawCells(int fill_percent) {
  ov::DisplayManager &display = ov::DisplayManager::getInstance();
  int n = 0;
  for (int y = 0; y < ROWS; y++)
    for (int x = 0; x < COLUMNS; x++, n++)
      if ((n * 37) % 100 < fill_percent)
        display.drawChar(ov::Vector((float)x, (float)y), (char)('!' + n % 90),
                         (ov::Color)(1 + n % 7));
}

void frames(benchmark::State &state, int fill_percent) {
  if (!startDisplay(state.range(0) != 0)) {
    stopDisplay();
    state.SkipWithError("no window could be opened");
    return;
  }
  ov::DisplayManager &display = ov::DisplayManager::getInstance();
  for (auto _ : state) {
    drawCells(fill_percent);
    display.swapBuffers();
  }
  state.counters["draw_calls"] = display.getFrameDrawCalls();
  state.counters["vertices"] = (double)display.getFrameVertices();
  stopDisplay();
}

void BM_FullScreen(benchmark::State &state) { frames(state, 100); }
void BM_FortyPercentScreen(benchmark::State &state) { frames(state, 40); }
void BM_EmptyFrame(benchmark::State &state) { frames(state, 0); }

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) {
    std::fprintf(stderr, "No X display: nothing measured (run under xvfb-run).\n");
    return 0;
  }
  for (auto *p_bench :
       {benchmark::RegisterBenchmark("BM_FullScreen", BM_FullScreen),
        benchmark::RegisterBenchmark("BM_FortyPercentScreen", BM_FortyPercentScreen),
        benchmark::RegisterBenchmark("BM_EmptyFrame", BM_EmptyFrame)})
    p_bench->ArgName("batch")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
