// Retained drawing with a tileset composes frames in memory: what the window
// shows must be the batch's very pixels, frame after frame, for every sheet
// kind and scale, tiles and fallback glyphs, stacked and background-less
// cells, letterboxed windows, and frames that change a little, not at all,
// or hold something only the batch draws; the picture kept blue first (the
// window's order) and, in two cases, red first as before.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <SFML/Graphics.hpp>

#include <orvane/graphics/DisplayManager.h>
#include "TestSupport.h"
#include "TileSheets.h"
#include "graphics/CellCanvas.h"
#include "graphics/x11.h"

namespace {

using ovtest::layoutOf;
using ovtest::TileSheet;

ov::DisplayManager &display() { return ov::DisplayManager::getInstance(); }

// Each sheet holds tiles of every transparency kind (alpha, grey, keyed; the
// BMP grey and keyed only).
const TileSheet SHEETS[] = {
    {"Cp437", layoutOf(ov::TileLayout::CP437), 16, 16, 8, 8, ".png"},
    {"Cp437Odd", layoutOf(ov::TileLayout::CP437), 16, 16, 5, 7, ".png"},
    {"Cp437Bmp", layoutOf(ov::TileLayout::CP437), 16, 16, 9, 13, ".bmp"},
    {"Tcod", layoutOf(ov::TileLayout::TCOD), 32, 8, 7, 9, ".png"},
    {"Unicode", layoutOf(ov::TileLayout::UNICODE, U'─', 8, 11), 8, 4, 6, 11, ".png"},
};

const int COLUMNS = 13, ROWS = 9;

struct Case {
  const TileSheet *p_sheet;
  int scale;
  // 0: the window as opened; else resized and letterboxed at this scale (-1: shrunk to
  // two thirds, where no whole-number scale fits and every frame is the batch's).
  int window_scale;
  bool red_first = false;  // The picture kept in the old order, converted on the way.
};

void PrintTo(const Case &c, std::ostream *os) {
  *os << c.p_sheet->name << " x" << c.scale << " window x" << c.window_scale
      << (c.red_first ? " red first" : "");
}

// What one cell of a frame draws.
struct CellDraw {
  char32_t code;
  ov::Rgb fg, bg;
  int how;  // 0 with its background, 1 glyph only, 2 not drawn, 3 with a glyph over it.
  char32_t over;
  ov::Rgb over_fg;
};

// Code points the sheets lack: drawn from the fallback font.
const char32_t FALLBACK[] = {U'Ж', U'ř', U'€'};

class TileCanvasFrames : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    const TileSheet &sheet = *GetParam().p_sheet;
    file = ovtest::tempImagePath(std::string(sheet.name) + "-canvas" + sheet.extension);
    ASSERT_TRUE(ovtest::paintSheet(sheet, 5).saveToFile(file));
    for (int code : ovtest::charmapOf(sheet))
      if (code != 0)
        codes.push_back((char32_t)code);
    codes.insert(codes.end(), std::begin(FALLBACK), std::end(FALLBACK));
    ov::CanvasWays ways;
    ways.window_order = !GetParam().red_first;
    ov::CellCanvas::setWays(ways);
  }
  void TearDown() override {
    display().shutDown();
    ov::CellCanvas::setWays(ov::CanvasWays());
    std::remove(file.c_str());
  }

  void start(bool retained) {
    const TileSheet &sheet = *GetParam().p_sheet;
    const char *const orders[] = {"cp437", "tcod", "unicode"};
    ovtest::setConfig(std::string("headless:false,window_background_color:black,batch_drawing:"
                                  "true,retained_drawing:") +
                      (retained ? "true," : "false,") + "font_file:" + file +
                      ",tile_layout:" + orders[sheet.layout.order] +
                      ",tile_scale:" + std::to_string(GetParam().scale) +
                      ",tile_first:" + std::to_string((unsigned)sheet.layout.first) +
                      ",tile_columns:" + std::to_string(sheet.layout.columns) +
                      ",tile_height:" + std::to_string(sheet.layout.tile_height) +
                      ",window_horizontal_chars:" + std::to_string(COLUMNS) +
                      ",window_vertical_chars:" + std::to_string(ROWS) + ",");
    ASSERT_EQ(display().startUp(), 0);
    sf::RenderWindow *p_window = display().getEventWindow();
    p_window->setPosition(sf::Vector2i(0, 0));  // All of it on the screen.
    if (int k = GetParam().window_scale) {
      const int width =
          k > 0 ? display().getHorizontalPixels() * k + 7 : display().getHorizontalPixels() * 2 / 3;
      const int height =
          k > 0 ? display().getVerticalPixels() * k + 4 : display().getVerticalPixels() * 2 / 3;
      p_window->setSize(sf::Vector2u((unsigned)width, (unsigned)height));
      display().letterbox(width, height);
    }
    display().swapBuffers();
  }

  // Frame f's cells: frame 0 all random, later frames change some cells of
  // the one before (a tenth, or none: frames 2, 4 and 5).
  void changeCells(int f) {
    std::mt19937 random(1000u + (unsigned)f);
    auto colour = [&] {
      return ov::Rgb{(unsigned char)random(), (unsigned char)random(), (unsigned char)random()};
    };
    if (cells.empty())
      cells.resize(COLUMNS * ROWS);
    const bool unchanged = f == 2 || f == 4 || f == 5;
    for (CellDraw &cell : cells) {
      const bool change = f == 0 || random() % 10 == 0;
      if (unchanged || !change)
        continue;
      cell.code = codes[random() % codes.size()];
      cell.fg = colour();
      cell.bg = colour();
      const unsigned how = random() % 12;
      cell.how = how < 8 ? 0 : how < 10 ? 1 : how < 11 ? 2 : 3;
      cell.over = codes[random() % codes.size()];
      cell.over_fg = colour();
    }
  }

  void drawCells(int f) {
    for (int i = 0; i < COLUMNS * ROWS; i++) {
      const CellDraw &cell = cells[(size_t)i];
      const ov::Vector at((float)(i % COLUMNS), (float)(i / COLUMNS));
      if (cell.how == 1)
        display().drawGlyph(at, cell.code, cell.fg);
      else if (cell.how != 2)
        display().drawChar(at, cell.code, cell.fg, cell.bg);
      if (cell.how == 3)
        display().drawGlyph(at, cell.over, cell.over_fg);
    }
    // Outside the grid: nothing of these shows.
    display().drawChar(ov::Vector(-1, 2), U'A', ov::rgb::WHITE, ov::rgb::WHITE);
    display().drawChar(ov::Vector(COLUMNS, 0), U'A', ov::rgb::WHITE, ov::rgb::WHITE);
    display().drawChar(ov::Vector(3, ROWS), U'A', ov::rgb::WHITE, ov::rgb::WHITE);
    if (f == 4)  // A line the sheets lack: the engine draws it, so the batch does.
      display().drawChar(ov::Vector(COLUMNS / 2, ROWS / 2), U'╴', ov::rgb::WHITE);
  }

  // Every frame of the sequence; in the batch the window's own picture
  // before it is shown, retained what the screen shows once it matches the
  // batch's (a frame reaches the server a little after it is shown).
  std::vector<sf::Image> drawFrames(bool retained, const std::vector<sf::Image> *p_batch) {
    std::vector<sf::Image> pictures;
    cells.clear();
    start(retained);
    if (HasFatalFailure())
      return pictures;
    for (int f = 0; f < FRAMES; f++) {
      if (f == 2)  // For the next frame: the window is cleared to it after this one.
        display().setBackgroundColor(ov::Rgb{20, 200, 90});
      changeCells(f);
      if (f == 0)
        first_drawn = std::count_if(cells.begin(), cells.end(),
                                    [](const CellDraw &cell) { return cell.how != 2; });
      drawCells(f);
      if (!retained) {
        pictures.push_back(ovtest::grabWindow());
        display().swapBuffers();
        continue;
      }
      display().swapBuffers();
      composed.push_back(display().getFrameComposedPixels());
      calls.push_back(display().getFrameDrawCalls());
      pictures.push_back(shownOnceLike((*p_batch)[(size_t)f]));
    }
    display().shutDown();
    return pictures;
  }

  sf::Image shownOnceLike(const sf::Image &expected) {
    sf::Image shown;
    sf::RenderWindow *p_window = display().getEventWindow();
    for (int attempt = 0; attempt < 20; attempt++) {
      if (attempt > 0)
        sf::sleep(sf::milliseconds(50));
      if (!grabber.grab((unsigned long)p_window->getSystemHandle(), p_window->getSize().x,
                        p_window->getSize().y) ||
          !grabber.toImage(shown))
        continue;
      if (differences(expected, shown).empty())
        break;
    }
    return shown;
  }

  static std::string differences(const sf::Image &a, const sf::Image &b) {
    if (a.getSize() != b.getSize())
      return "sizes differ";
    std::ostringstream out;
    long count = 0;
    for (unsigned y = 0; y < a.getSize().y; y++)
      for (unsigned x = 0; x < a.getSize().x; x++) {
        sf::Color p = a.getPixel(x, y), q = b.getPixel(x, y);
        if (p.r == q.r && p.g == q.g && p.b == q.b)
          continue;
        if (count++ < 4)
          out << " (" << x << "," << y << "): " << (int)p.r << "," << (int)p.g << "," << (int)p.b
              << " vs " << (int)q.r << "," << (int)q.g << "," << (int)q.b;
      }
    if (count > 0)
      out << " - " << count << " pixels differ";
    return out.str();
  }

  static const int FRAMES = 6;
  std::string file;
  std::vector<char32_t> codes;
  std::vector<CellDraw> cells;
  std::vector<long> composed;
  std::vector<int> calls;
  long first_drawn = 0;  // Cells frame 0 draws in.
  ov::x11::WindowPixels grabber;
  ovtest::LogCapture log;
};

TEST_P(TileCanvasFrames, ShowTheBatchsPixels) {
  std::vector<sf::Image> batch = drawFrames(false, nullptr);
  ASSERT_EQ(batch.size(), (size_t)FRAMES);
  std::vector<sf::Image> retained = drawFrames(true, &batch);
  ASSERT_EQ(retained.size(), (size_t)FRAMES);
  for (int f = 0; f < FRAMES; f++)
    EXPECT_EQ(differences(batch[(size_t)f], retained[(size_t)f]), "") << "frame " << f;

  if (GetParam().window_scale < 0) {
    for (int f = 0; f < FRAMES; f++)
      EXPECT_EQ(composed[(size_t)f], 0) << "frame " << f;
    return;
  }
  // The frames were composed in memory, only as far as they changed.
  const int cell_pixels =
      display().getHorizontalPixels() * display().getVerticalPixels() / (COLUMNS * ROWS);
  const long all = (long)cell_pixels * COLUMNS * ROWS;
  EXPECT_EQ(composed[0], first_drawn * cell_pixels) << "an empty cell is as the picture before";
  EXPECT_GT(composed[1], 0);
  EXPECT_LT(composed[1], all / 3);
  EXPECT_EQ(composed[1] % cell_pixels, 0);
  EXPECT_EQ(composed[2], 0) << "nothing changed";
  EXPECT_EQ(calls[2], 0) << "an unchanged frame is not shown again";
  EXPECT_EQ(composed[3], all) << "a new window colour shows under every cell";
  EXPECT_EQ(composed[4], 0) << "drawn by the batch";
  EXPECT_EQ(composed[5], 0) << "the picture still held";
  EXPECT_GT(calls[5], 0) << "shown again after the batch's frame";
}

std::vector<Case> cases() {
  std::vector<Case> all;
  for (const TileSheet &sheet : SHEETS)
    for (int scale = 1; scale <= 3; scale++)
      all.push_back({&sheet, scale, 0});
  all.push_back({&SHEETS[1], 1, 2});
  all.push_back({&SHEETS[3], 2, 3});
  all.push_back({&SHEETS[0], 2, -1});
  // Grey and keyed tiles (not white) and a letterbox, red first.
  all.push_back({&SHEETS[2], 2, 0, true});
  all.push_back({&SHEETS[3], 2, 3, true});
  return all;
}

INSTANTIATE_TEST_SUITE_P(Sheets, TileCanvasFrames, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case> &param_info) {
                           const Case &c = param_info.param;
                           return std::string(c.p_sheet->name) + "Scale" + std::to_string(c.scale) +
                                  "Window" +
                                  (c.window_scale < 0 ? std::string("Shrunk")
                                                      : std::to_string(c.window_scale)) +
                                  (c.red_first ? "RedFirst" : "");
                         });

}  // namespace
