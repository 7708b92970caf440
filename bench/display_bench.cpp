// What a frame of characters costs to draw and show in a real window, in the
// game's window: 960 x 1000 pixels, 80 x 50 cells, font scale 1.35.
//
// Each benchmark takes the drawing mode as its argument, so that one run
// measures all three: 0 cell by cell (batch_drawing:false, the reference),
// 1 in one batch (batch_drawing:true, retained_drawing:false), 2 retained
// (both true, the default). Timing on a software-rendered display varies from
// one process to the next: compare the modes by the fastest of several runs.
// Needs an X display (xvfb-run), and ov-font.ttf in the working directory
// (run it from the build's bin/); without a display nothing is measured.
//
// Counters: draw_calls and vertices = what the display handed to the window
// for the last frame; composed and redrawn = pixels made again for it in
// memory and in the retained canvas's render texture.
//
// BM_FullScreenColours gives every cell a random glyph, a random true colour
// and a random true-colour background of its own, every frame: the work of
// libtcod_bench's BM_LibtcodFullScreenColours.
//
// BM_FullScreenTileset and BM_FullScreenTilesetUnchanged draw with a tileset
// (see there).
//
// BM_RandomScreen fills every cell with a random glyph each frame (from eight
// screens made up front): its second argument is the alphabet, 0 printable
// ASCII drawn as char, 1 the same as char32_t, 2 code points from box drawing,
// block elements and Latin-1. What a Unicode screen costs over an ASCII one
// is the glyph lookup by code point.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <orvane/orvane.h>
#include "graphics/CellCanvas.h"
#include "graphics/charmaps.h"

namespace {

const int COLUMNS = 80;
const int ROWS = 50;

// The configuration of a mode: 0 cell by cell, 1 batch, 2 retained.
std::string modeConfig(long mode) {
  return std::string("batch_drawing:") + (mode >= 1 ? "true," : "false,") +
         "retained_drawing:" + (mode >= 2 ? "true," : "false,");
}

bool startDisplay(long mode) {
  setenv("ORVANE_LOG", "/dev/null", 1);
  ov::Config::getInstance().loadConfig(
      "headless:false,window_horizontal_pixels:960,window_vertical_pixels:1000,"
      "window_horizontal_chars:80,window_vertical_chars:50,font_scale:1.35," +
      modeConfig(mode));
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

// A small, fast generator, so that making up the cells costs little beside drawing them.
struct Random {
  unsigned int state = 2463534242u;
  unsigned int next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
};

// Every cell a random printable glyph in a random colour on a random background.
void drawRandomScreen(Random &random) {
  ov::DisplayManager &display = ov::DisplayManager::getInstance();
  for (int y = 0; y < ROWS; y++)
    for (int x = 0; x < COLUMNS; x++) {
      unsigned int r = random.next();
      display.setBackgroundColor((ov::Color)(r % 8));
      display.drawChar(ov::Vector((float)x, (float)y), (char32_t)('!' + (r >> 3) % 94),
                       (unsigned char)(r >> 10), (unsigned char)(r >> 18),
                       (unsigned char)(r >> 24));
    }
  display.setBackgroundColor(ov::BLACK);
}

// Every cell a random printable glyph in a random true colour on a random
// true-colour background of its own.
void drawColourScreen(Random &random) {
  ov::DisplayManager &display = ov::DisplayManager::getInstance();
  for (int y = 0; y < ROWS; y++)
    for (int x = 0; x < COLUMNS; x++) {
      unsigned int r = random.next(), c = random.next();
      display.drawChar(
          ov::Vector((float)x, (float)y), (char32_t)('!' + r % 94),
          ov::Rgb{(unsigned char)(r >> 8), (unsigned char)(r >> 16), (unsigned char)(r >> 24)},
          ov::Rgb{(unsigned char)c, (unsigned char)(c >> 8), (unsigned char)(c >> 16)});
    }
}

void setCounters(benchmark::State &state) {
  ov::DisplayManager &display = ov::DisplayManager::getInstance();
  state.counters["draw_calls"] = display.getFrameDrawCalls();
  state.counters["vertices"] = (double)display.getFrameVertices();
  state.counters["composed"] = (double)display.getFrameComposedPixels();
  state.counters["redrawn"] = (double)display.getFrameRedrawnPixels();
}

void frames(benchmark::State &state, int fill_percent) {
  if (!startDisplay(state.range(0))) {
    stopDisplay();
    state.SkipWithError("no window could be opened");
    return;
  }
  ov::DisplayManager &display = ov::DisplayManager::getInstance();
  for (auto _ : state) {
    drawCells(fill_percent);
    display.swapBuffers();
  }
  setCounters(state);
  stopDisplay();
}

// Every cell changes every frame.
void BM_FullScreen(benchmark::State &state) {
  if (!startDisplay(state.range(0))) {
    stopDisplay();
    state.SkipWithError("no window could be opened");
    return;
  }
  ov::DisplayManager &display = ov::DisplayManager::getInstance();
  Random random;
  for (auto _ : state) {
    drawRandomScreen(random);
    display.swapBuffers();
  }
  setCounters(state);
  stopDisplay();
}

// Every cell changes glyph, colour and background, in true colour, every frame.
void BM_FullScreenColours(benchmark::State &state) {
  if (!startDisplay(state.range(0))) {
    stopDisplay();
    state.SkipWithError("no window could be opened");
    return;
  }
  ov::DisplayManager &display = ov::DisplayManager::getInstance();
  Random random;
  for (auto _ : state) {
    drawColourScreen(random);
    display.swapBuffers();
  }
  setCounters(state);
  stopDisplay();
}

// The same random screen as the frame before, every frame.
void BM_FullScreenUnchanged(benchmark::State &state) {
  if (!startDisplay(state.range(0))) {
    stopDisplay();
    state.SkipWithError("no window could be opened");
    return;
  }
  ov::DisplayManager &display = ov::DisplayManager::getInstance();
  for (auto _ : state) {
    Random random;
    drawRandomScreen(random);
    display.swapBuffers();
  }
  setCounters(state);
  stopDisplay();
}

// Eight screens of random cells from the alphabet (see the top).
struct RandomCell {
  char32_t code;
  ov::Color color;
};

std::vector<RandomCell> randomScreens(int alphabet) {
  std::u32string pool;
  if (alphabet == 2) {
    for (char32_t c = 0x2500; c <= 0x259F; c++)  // Box drawing and block elements.
      pool += c;
    for (char32_t c = 0xA1; c <= 0xFF; c++)  // Latin-1 without its no-break space.
      pool += c;
  } else {
    for (char32_t c = '!'; c <= '~'; c++)
      pool += c;
  }
  std::mt19937 random(20);
  std::vector<RandomCell> cells(8 * COLUMNS * ROWS);
  for (RandomCell &cell : cells)
    cell = {pool[random() % pool.size()], (ov::Color)(1 + random() % 7)};
  return cells;
}

void BM_RandomScreen(benchmark::State &state) {
  int alphabet = (int)state.range(1);
  std::vector<RandomCell> screens = randomScreens(alphabet);
  if (!startDisplay(state.range(0))) {
    stopDisplay();
    state.SkipWithError("no window could be opened");
    return;
  }
  ov::DisplayManager &display = ov::DisplayManager::getInstance();
  size_t next = 0;
  for (auto _ : state) {
    for (int y = 0; y < ROWS; y++)
      for (int x = 0; x < COLUMNS; x++, next = (next + 1) % screens.size()) {
        ov::Vector at((float)x, (float)y);
        if (alphabet == 0)
          display.drawChar(at, (char)screens[next].code, screens[next].color);
        else
          display.drawChar(at, screens[next].code, screens[next].color);
      }
    display.swapBuffers();
  }
  setCounters(state);
  stopDisplay();
}

void BM_FortyPercentScreen(benchmark::State &state) { frames(state, 40); }
void BM_EmptyFrame(benchmark::State &state) { frames(state, 0); }

// With a tileset: ov-tileset.png (16 x 16 tiles of 12 x 20 pixels in code page
// 437 order, made from the shipped font at build time) in the same 960 x 1000
// window of 80 x 50 cells, every cell a random one of its 256 glyphs in a
// random true colour on a random true-colour background: a new screen every
// frame, or (unchanged) the same one every frame. What libtcod_bench's
// BM_LibtcodFullScreenTileset and BM_LibtcodFullScreenTilesetUnchanged draw.
// Mode 0 cell by cell, 1 batch, 2 retained (composed in memory).
void fullScreenTileset(benchmark::State &state, bool unchanged) {
  setenv("ORVANE_LOG", "/dev/null", 1);
  ov::Config::getInstance().loadConfig(
      "headless:false,window_horizontal_chars:80,window_vertical_chars:50,"
      "font_file:ov-tileset.png,tile_layout:cp437,tile_scale:1," +
      modeConfig(state.range(0)));
  if (ov::LogManager::getInstance().startUp() != 0 ||
      ov::DisplayManager::getInstance().startUp() != 0) {
    stopDisplay();
    state.SkipWithError("no window could be opened, or no ov-tileset.png");
    return;
  }
  ov::DisplayManager &display = ov::DisplayManager::getInstance();
  Random random;
  for (auto _ : state) {
    if (unchanged)
      random = Random();
    for (int y = 0; y < ROWS; y++)
      for (int x = 0; x < COLUMNS; x++) {
        unsigned int r = random.next(), s = random.next();
        display.drawChar(
            ov::Vector((float)x, (float)y), ov::CP437_TO_UNICODE[r >> 24],
            ov::Rgb{(unsigned char)r, (unsigned char)(r >> 8), (unsigned char)(r >> 16)},
            ov::Rgb{(unsigned char)s, (unsigned char)(s >> 8), (unsigned char)(s >> 16)});
      }
    display.swapBuffers();
  }
  setCounters(state);
  stopDisplay();
}

void BM_FullScreenTileset(benchmark::State &state) { fullScreenTileset(state, false); }
void BM_FullScreenTilesetUnchanged(benchmark::State &state) { fullScreenTileset(state, true); }

// BM_FullScreenTileset with the composed picture kept red first, the old way,
// which the renderer converts pixel by pixel when copying it into the window.
void BM_FullScreenTilesetRedFirst(benchmark::State &state) {
  ov::CanvasWays ways;
  ways.window_order = false;
  ov::CellCanvas::setWays(ways);
  fullScreenTileset(state, false);
  ov::CellCanvas::setWays(ov::CanvasWays());
}

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) {
    std::fprintf(stderr, "No X display: nothing measured (run under xvfb-run).\n");
    return 0;
  }
  for (auto *p_bench :
       {benchmark::RegisterBenchmark("BM_FullScreen", BM_FullScreen),
        benchmark::RegisterBenchmark("BM_FullScreenColours", BM_FullScreenColours),
        benchmark::RegisterBenchmark("BM_FullScreenUnchanged", BM_FullScreenUnchanged),
        benchmark::RegisterBenchmark("BM_FortyPercentScreen", BM_FortyPercentScreen),
        benchmark::RegisterBenchmark("BM_EmptyFrame", BM_EmptyFrame)})
    p_bench->ArgName("batch")->Arg(2)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
  for (auto *p_bench : {benchmark::RegisterBenchmark("BM_FullScreenTileset", BM_FullScreenTileset),
                        benchmark::RegisterBenchmark("BM_FullScreenTilesetUnchanged",
                                                     BM_FullScreenTilesetUnchanged)})
    p_bench->ArgName("batch")->Arg(2)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_FullScreenTilesetRedFirst", BM_FullScreenTilesetRedFirst)
      ->ArgName("batch")
      ->Arg(2)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_RandomScreen", BM_RandomScreen)
      ->ArgNames({"batch", "alphabet"})
      ->ArgsProduct({{2, 1, 0}, {0, 1, 2}})
      ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
