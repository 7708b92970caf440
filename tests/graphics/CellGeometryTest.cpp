// Every cell on its own pixels, in a real window, at every setting a game
// meets (no configuration, the game's, font scales from 0.5 to 2, 12.8-pixel
// cells): a background covers exactly its cell and backgrounds tile; a glyph's
// ink stays inside its cell, and ASCII glyphs fit whole; lines and blocks are
// drawn on the cell's pixels so that neighbours join; the named colours and
// the true colours draw the same.

#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <orvane/core/Config.h>
#include <orvane/graphics/DisplayManager.h>
#include <orvane/graphics/Rgb.h>
#include "TestSupport.h"

namespace {

using ov::Vector;

ov::DisplayManager &display() { return ov::DisplayManager::getInstance(); }

struct Setting {
  const char *name;
  const char *config;
};

void PrintTo(const Setting &setting, std::ostream *out) { *out << setting.name; }

const char GAME_WINDOW[] =
    "window_horizontal_pixels:960,window_vertical_pixels:1000,"
    "window_horizontal_chars:80,window_vertical_chars:50,";

const Setting SETTINGS[] = {
    {"NoConfiguration", ""},  // 1024 x 768 pixels, 80 x 24 cells of 12.8 x 32, font_scale 2.
    {"GameConfiguration", "GAME font_scale:1.35,"},
    {"FontScaleHalf", "GAME font_scale:0.5,"},
    {"FontScaleOne", "GAME font_scale:1,"},
    {"FontScaleTwo", "GAME font_scale:2,"},
    {"TwelvePointEightCells",
     "window_horizontal_pixels:1024,window_vertical_pixels:1000,window_horizontal_chars:80,"
     "window_vertical_chars:50,font_scale:1.35,"},
};

// A pixel rectangle, [left, right) x [top, bottom).
struct Pixels {
  int left, top, right, bottom;
  bool holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// The pixels of view cell (i, j), by the rule: x from round(i * cw) to
// round((i + 1) * cw) - 1, with cw = window pixels / cells; y likewise.
Pixels cell(int i, int j) {
  double cw = (double)display().getHorizontalPixels() / display().getHorizontalChars();
  double ch = (double)display().getVerticalPixels() / display().getVerticalChars();
  return Pixels{(int)std::round(i * cw), (int)std::round(j * ch), (int)std::round((i + 1) * cw),
                (int)std::round((j + 1) * ch)};
}

sf::Color sfml(ov::Rgb c) { return sf::Color(c.r, c.g, c.b); }

class CellGeometry : public ::testing::TestWithParam<Setting> {
 protected:
  void SetUp() override {
    std::string config = GetParam().config;
    std::size_t game = config.find("GAME ");
    if (game != std::string::npos)
      config.replace(game, 5, GAME_WINDOW);
    ovtest::setConfig("headless:false,window_background_color:blue," + config);
    ASSERT_EQ(display().startUp(), 0);
    display().getWindow()->setPosition(sf::Vector2i(0, 0));
    ovtest::newRedCellFrame();
  }
  void TearDown() override { display().shutDown(); }

  // Every pixel of the window as expected: the colour of the cell holding it
  // (the first match in cells), or the window's blue.
  void expectCells(const sf::Image &image, const std::vector<std::pair<Pixels, sf::Color>> &cells) {
    int wrong = 0;
    for (int y = 0; y < (int)image.getSize().y; y++)
      for (int x = 0; x < (int)image.getSize().x; x++) {
        sf::Color expected = sf::Color::Blue;
        for (const auto &c : cells)
          if (c.first.holds(x, y)) {
            expected = c.second;
            break;
          }
        sf::Color got = image.getPixel((unsigned)x, (unsigned)y);
        if (got != expected && wrong++ < 5)
          ADD_FAILURE() << "pixel (" << x << "," << y << ") is " << (int)got.r << "," << (int)got.g
                        << "," << (int)got.b << ", not " << (int)expected.r << ","
                        << (int)expected.g << "," << (int)expected.b;
      }
    EXPECT_EQ(wrong, 0);
  }

  ovtest::LogCapture log;
};

TEST_P(CellGeometry, BackgroundsCoverExactlyTheirCellsAndTileABlock) {
  std::vector<std::pair<Pixels, sf::Color>> cells;
  std::srand(7);
  for (int j = 2; j < 8; j++)
    for (int i = 3; i < 12; i++) {
      // Never blue, so that a gap shows.
      ov::Rgb bg{(unsigned char)(std::rand() % 256), (unsigned char)(std::rand() % 256), 77};
      ASSERT_EQ(display().drawChar(Vector((float)i, (float)j), U' ', ov::rgb::WHITE, bg), 0);
      cells.push_back({cell(i, j), sfml(bg)});
    }
  display().drawChar(Vector(20, 10), ' ', ov::WHITE);  // Alone, in the window's colour.
  cells.push_back({cell(20, 10), sf::Color::Red});
  expectCells(ovtest::grabWindow(), cells);
}

// Each character alone in its cell, green over red: nothing outside the cell
// changes, and the glyph shows. ASCII glyphs (descenders, '@', 'W', '_' and
// '|' too) are not cut either: their ink is as wide and as high as the font's
// bitmap of the glyph.
TEST_P(CellGeometry, InkStaysInsideItsCellAndASCIIGlyphsFitWhole) {
  sf::Font font;
  ASSERT_TRUE(font.loadFromFile(ov::Config::getInstance().getFontFile()));
  unsigned int size = display().getGlyphSize();
  ASSERT_GT(size, 0u);
  const std::u32string ascii = U"gjyQ@W_|";
  for (char32_t code : ascii + U"ÉÅçßЖλÿ") {
    SCOPED_TRACE((unsigned)code);
    ovtest::newRedCellFrame();
    display().drawChar(Vector(5, 3), code, ov::rgb::GREEN);
    sf::Image image = ovtest::grabWindow();
    Pixels inside = cell(5, 3);
    Pixels ink{1 << 20, 1 << 20, -1, -1};
    int outside = 0;
    for (int y = 0; y < (int)image.getSize().y; y++)
      for (int x = 0; x < (int)image.getSize().x; x++) {
        sf::Color c = image.getPixel((unsigned)x, (unsigned)y);
        if (!inside.holds(x, y)) {
          outside += c != sf::Color::Blue;
          continue;
        }
        if (c.g > 0)
          ink = Pixels{std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1),
                       std::max(ink.bottom, y + 1)};
      }
    EXPECT_EQ(outside, 0);
    ASSERT_LT(ink.left, ink.right) << "no ink";
    if (ascii.find(code) != std::u32string::npos) {
      // The inked part of the font's bitmap of the glyph, whole.
      sf::IntRect bitmap = font.getGlyph(code, size, true).textureRect;
      sf::Image page = font.getTexture(size).copyToImage();
      Pixels whole{1 << 20, 1 << 20, -1, -1};
      for (int y = 0; y < bitmap.height; y++)
        for (int x = 0; x < bitmap.width; x++)
          if (page.getPixel((unsigned)(bitmap.left + x), (unsigned)(bitmap.top + y)).a > 0)
            whole = Pixels{std::min(whole.left, x), std::min(whole.top, y),
                           std::max(whole.right, x + 1), std::max(whole.bottom, y + 1)};
      EXPECT_EQ(ink.right - ink.left, whole.right - whole.left);
      EXPECT_EQ(ink.bottom - ink.top, whole.bottom - whole.top);
    }
  }
}

// The rows (or columns) of pixels lit all along a run of cells, as runs of
// consecutive rows: {first, count} each.
std::vector<std::pair<int, int>> litRuns(const sf::Image &image, Pixels span, bool rows,
                                         sf::Color lit) {
  std::vector<std::pair<int, int>> runs;
  int from = rows ? span.top : span.left, to = rows ? span.bottom : span.right;
  for (int k = from; k < to; k++) {
    bool all = true;
    int along_from = rows ? span.left : span.top, along_to = rows ? span.right : span.bottom;
    for (int a = along_from; a < along_to && all; a++)
      all = image.getPixel((unsigned)(rows ? a : k), (unsigned)(rows ? k : a)) == lit;
    if (!all)
      continue;
    if (!runs.empty() && runs.back().first + runs.back().second == k)
      runs.back().second++;
    else
      runs.push_back({k, 1});
  }
  return runs;
}

TEST_P(CellGeometry, RowsAndColumnsOfLinesJoinAndBlocksFillTheirParts) {
  float cw = (float)display().getHorizontalPixels() / (float)display().getHorizontalChars();
  float ch = (float)display().getVerticalPixels() / (float)display().getVerticalChars();
  int t = std::max(1, (int)std::lround(std::fmin(cw, ch) / 8));
  const ov::Rgb black{0, 0, 0}, white{255, 255, 255};
  struct Line {
    char32_t code;
    bool horizontal;
    std::vector<int> runs;  // Thicknesses of the lit runs, outside in.
  } lines[] = {
      {U'─', true, {t}},  {U'━', true, {2 * t}},  {U'═', true, {t, t}},
      {U'│', false, {t}}, {U'┃', false, {2 * t}}, {U'║', false, {t, t}},
  };
  for (const Line &line : lines) {
    SCOPED_TRACE((unsigned)line.code);
    ovtest::newRedCellFrame();
    for (int k = 0; k < 7; k++)
      display().drawChar(line.horizontal ? Vector((float)(4 + k), 6) : Vector(20, (float)(2 + k)),
                         line.code, white, black);
    Pixels first = line.horizontal ? cell(4, 6) : cell(20, 2);
    Pixels last = line.horizontal ? cell(10, 6) : cell(20, 8);
    Pixels span{first.left, first.top, last.right, last.bottom};
    sf::Image image = ovtest::grabWindow();
    std::vector<std::pair<int, int>> runs = litRuns(image, span, line.horizontal, sfml(white));
    ASSERT_EQ(runs.size(), line.runs.size()) << "not continuous";
    for (size_t i = 0; i < runs.size(); i++)
      EXPECT_EQ(runs[i].second, line.runs[i]);
    if (runs.size() == 2) {
      EXPECT_EQ(runs[1].first - (runs[0].first + runs[0].second), t) << "the double line's gap";
    }
    // On the cells' middle: as far from one edge as from the other, to a pixel.
    int length = line.horizontal ? first.bottom - first.top : first.right - first.left;
    int before = runs.front().first - (line.horizontal ? first.top : first.left);
    int after = length - (runs.back().first + runs.back().second -
                          (line.horizontal ? first.top : first.left));
    EXPECT_LE(std::abs(before - after), 1);
  }

  // █ fills its cell, ▀ its upper half, ▌ its left half, ▓ a wall of one even shade.
  ovtest::newRedCellFrame();
  display().drawChar(Vector(30, 4), U'█', white, black);
  display().drawChar(Vector(32, 4), U'▀', white, black);
  display().drawChar(Vector(34, 4), U'▌', white, black);
  for (int j = 6; j < 9; j++)
    for (int i = 30; i < 34; i++)
      display().drawChar(Vector((float)i, (float)j), U'▓', white, black);
  Pixels full = cell(30, 4), upper = cell(32, 4), left = cell(34, 4);
  upper.bottom = upper.top + (int)std::lround((upper.bottom - upper.top) / 2.0);
  left.right = left.left + (int)std::lround((left.right - left.left) / 2.0);
  Pixels wall{cell(30, 6).left, cell(30, 6).top, cell(33, 8).right, cell(33, 8).bottom};
  sf::Image image = ovtest::grabWindow();
  sf::Color shade = image.getPixel((unsigned)wall.left, (unsigned)wall.top);
  EXPECT_GT(shade.r, 150);
  EXPECT_LT(shade.r, 230);
  expectCells(image, {{upper, sf::Color::White},
                      {left, sf::Color::White},
                      {full, sf::Color::White},
                      {cell(32, 4), sf::Color::Black},
                      {cell(34, 4), sf::Color::Black},
                      {wall, shade}});
}

// The named colours draw as their true colours do: the same glyph, in the same
// colour, in the same place in its cell. The char, char32_t and int forms of
// the true-colour call draw the code point they hold.
TEST_P(CellGeometry, NamedColoursDrawAsTheirTrueColours) {
  auto same = [](const sf::Image &image, Pixels a, Pixels b) {
    if (a.right - a.left != b.right - b.left || a.bottom - a.top != b.bottom - b.top)
      return false;
    for (int y = 0; y < a.bottom - a.top; y++)
      for (int x = 0; x < a.right - a.left; x++)
        if (image.getPixel((unsigned)(a.left + x), (unsigned)(a.top + y)) !=
            image.getPixel((unsigned)(b.left + x), (unsigned)(b.top + y)))
          return false;
    return true;
  };
  for (int c = ov::BLACK; c <= ov::WHITE; c++) {
    SCOPED_TRACE(c);
    ov::Color named = (ov::Color)c;
    ovtest::newRedCellFrame();
    display().drawChar(Vector(10, 2), 'Q', named);
    display().drawChar(Vector(10, 4), U'Q', ov::toRgb(named));
    display().drawString(Vector(20, 2), "Ag", ov::JUSTIFY_LEFT, named);
    display().drawString(Vector(20, 4), "Ag", ov::JUSTIFY_LEFT, ov::toRgb(named));
    display().drawChar(Vector(30, 2), U'x', named);
    display().drawChar(Vector(30, 4), 'x', ov::toRgb(named));
    display().drawChar(Vector(32, 2), U'b', named);
    display().drawChar(Vector(32, 4), 'a' + 1, ov::toRgb(named));
    display().drawChar(Vector(34, 2), U'é', named);
    display().drawChar(Vector(34, 4), U'é', ov::toRgb(named), ov::rgb::RED);
    sf::Image image = ovtest::grabWindow();
    for (int i : {10, 20, 21, 30, 32, 34})
      EXPECT_TRUE(same(image, cell(i, 2), cell(i, 4))) << "cell " << i;
    if (named != ov::RED) {  // The glyph shows.
      int inked = 0;
      Pixels q = cell(10, 2);
      for (int y = q.top; y < q.bottom; y++)
        for (int x = q.left; x < q.right; x++)
          inked += image.getPixel((unsigned)x, (unsigned)y) != sf::Color::Red;
      EXPECT_GT(inked, 5);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, CellGeometry, ::testing::ValuesIn(SETTINGS),
                         [](const ::testing::TestParamInfo<Setting> &param_info) {
                           return std::string(param_info.param.name);
                         });

}  // namespace
