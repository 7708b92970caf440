// What F12 costs the game loop: the time DisplayManager::saveScreenshot()
// takes on the loop's thread, in the game's window (960 x 1000 pixels, 80 x 50
// cells) with every cell drawn. The argument is the way of writing the file:
// 1 on the screenshot thread (the default: the loop only reads the window's
// pixels), 0 on the loop's thread (encoding and writing the PNG included, as
// the engine did before). The file is completed outside the timing.
// Needs an X display (xvfb-run); run it from the build's bin/.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <orvane/orvane.h>
#include "bench_support.h"
#include "graphics/ScreenshotWriter.h"

namespace {

bool startDisplay() {
  setenv("ORVANE_LOG", "/dev/null", 1);
  ov::Config::getInstance().loadConfig(
      "headless:false,window_horizontal_pixels:960,window_vertical_pixels:1000,"
      "window_horizontal_chars:80,window_vertical_chars:50,font_scale:1.35,");
  if (ov::LogManager::getInstance().startUp() != 0)
    return false;
  return ov::DisplayManager::getInstance().startUp() == 0;
}

void BM_ScreenshotLoopTime(benchmark::State &state) {
  benchsupport::moveToProgramDirectory();
  if (!startDisplay()) {
    state.SkipWithError("no display");
    return;
  }
  ov::DisplayManager &display = ov::DisplayManager::getInstance();
  ov::ScreenshotWriter &writer = ov::ScreenshotWriter::getInstance();
  writer.setBackground(state.range(0) != 0);
  for (int y = 0; y < 50; y++)
    for (int x = 0; x < 80; x++)
      display.drawChar(ov::Vector((float)x, (float)y), (char)('!' + (x * 7 + y * 3) % 90),
                       (ov::Color)(1 + (x + y) % 7));
  display.swapBuffers();
  const std::string name = "bench-screenshot.png";
  for (auto _ : state) {
    if (display.saveScreenshot(name) != 0) {
      state.SkipWithError("the window could not be read");
      break;
    }
    state.PauseTiming();
    writer.finish();
    state.ResumeTiming();
  }
  std::remove(name.c_str());
  writer.setBackground(true);
  display.shutDown();
  ov::LogManager::getInstance().shutDown();
}
BENCHMARK(BM_ScreenshotLoopTime)
    ->ArgName("background")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace
