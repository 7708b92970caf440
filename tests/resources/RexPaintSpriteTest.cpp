// REXPaint pictures as sprites: ResourceManager::loadSprite reads a .xp file as
// one frame with its cells' own colours, refuses a damaged one keeping nothing,
// and ov::saveRexPaint writes frame 0 back so that both the engine and libtcod
// read the same cells.

#include <gtest/gtest.h>
#include <libtcod.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <orvane/graphics/Frame.h>
#include <orvane/graphics/Sprite.h>
#include <orvane/resources/ResourceManager.h>
#include <orvane/resources/RexPaint.h>
#include "TestSupport.h"

namespace {

// Checks that REXPaint files load through the ResourceManager singleton as sprites, and that
// ov::saveRexPaint writes frame 0 back so that loadSprite and libtcod read it the same way. The
// fixture sets a headless configuration and starts the manager before each test, then shuts it
// down after. Temporary file names carry the process id. Each test removes its file when it ends.
// The LogCapture member collects log output, which the tests search with contains and count.
std::string tempPath(const std::string &name) {
  return ::testing::TempDir() + "orvane-rexsprite-" + std::to_string(getpid()) + "-" + name;
}

class RexPaintSprite : public ::testing::Test {
 protected:
  void SetUp() override {
    // The configuration is set before startUp so that the manager starts with it.
    ovtest::setConfig("headless:true,");
    ASSERT_EQ(resources().startUp(), 0);
  }
  void TearDown() override { resources().shutDown(); }
  ov::ResourceManager &resources() { return ov::ResourceManager::getInstance(); }
  ovtest::LogCapture log;
};

// Two layers from libtcod: a cell transparent on top shows the one below, a
// cell transparent in both has no background, code page 437's 0 is a blank.
TEST_F(RexPaintSprite, LoadsOneFrameWithTheCellsOwnColours) {
  // Both layers are 3 x 2. The low layer has an opaque background in every cell. The high layer is
  // magenta, REXPaint's transparent background, everywhere except (1, 0).
  TCOD_Console *p_low = TCOD_console_new(3, 2), *p_high = TCOD_console_new(3, 2);
  const TCOD_ColorRGB magenta{255, 0, 255};
  for (int y = 0; y < 2; y++)
    for (int x = 0; x < 3; x++) {
      TCOD_console_put_char_ex(p_low, x, y, 0xB1, {1, 2, 3}, {4, 5, 6});  // '▒'
      TCOD_console_put_char_ex(p_high, x, y, '@', {7, 8, 9}, magenta);
    }
  // Only cell (1, 0), index 1, is opaque on top, so it takes '#' and both of its colours from the
  // high layer.
  TCOD_console_put_char_ex(p_high, 1, 0, '#', {10, 11, 12}, {13, 14, 15});
  // Cell (2, 1), index 5, is transparent in both layers and has glyph 0. It should come back as '
  // ' with foreground {16, 17, 18} and no background.
  TCOD_console_put_char_ex(p_low, 2, 1, 0, {16, 17, 18}, magenta);
  const TCOD_Console *layers[] = {p_low, p_high};
  std::string file = tempPath("layers.XP");  // The extension in any case.
  // The last argument is libtcod's compression level.
  ASSERT_EQ(TCOD_save_xp(2, layers, file.c_str(), 6), TCOD_E_OK);
  TCOD_console_delete(p_low);
  TCOD_console_delete(p_high);

  ASSERT_EQ(resources().loadSprite(file, "picture"), 0);
  ov::Sprite *p_sprite = resources().getSprite("picture");
  ASSERT_NE(p_sprite, nullptr);
  ASSERT_EQ(p_sprite->getFrameCount(), 1);
  EXPECT_EQ(p_sprite->getWidth(), 3);
  EXPECT_EQ(p_sprite->getHeight(), 2);
  ov::Frame frame = p_sprite->getFrame(0);
  // Cells are in row-major order, index = y * 3 + x, so row 0 is "▒#▒" and row 1 is "▒▒ ".
  EXPECT_EQ(frame.getCells(), U"▒#▒▒▒ ");
  ov::CellColors fg = frame.getForegrounds(), bg = frame.getBackgrounds();
  ASSERT_EQ(fg.size(), 6u);
  ASSERT_EQ(bg.size(), 6u);
  EXPECT_EQ(*fg[0], (ov::Rgb{1, 2, 3}));
  EXPECT_EQ(*bg[0], (ov::Rgb{4, 5, 6}));
  EXPECT_EQ(*fg[1], (ov::Rgb{10, 11, 12}));
  EXPECT_EQ(*bg[1], (ov::Rgb{13, 14, 15}));
  EXPECT_EQ(*fg[5], (ov::Rgb{16, 17, 18}));
  EXPECT_FALSE(bg[5].has_value());
  std::remove(file.c_str());
}

TEST_F(RexPaintSprite, DamagedFileIsNotLoadedAndNothingKept) {
  std::string file = tempPath("damaged.xp");
  std::ofstream(file) << "<HEADER>\nnot a picture\n";
  // A failed load returns -1, logs the reader's fault and then loadSprite's own line, and leaves
  // nothing under the name.
  EXPECT_EQ(resources().loadSprite(file, "picture"), -1);
  EXPECT_TRUE(log.contains("not a gzip file"));
  EXPECT_TRUE(log.contains("ResourceManager::loadSprite(): Sprite 'picture' not loaded."));
  EXPECT_EQ(resources().getSprite("picture"), nullptr);
  std::remove(file.c_str());
}

TEST_F(RexPaintSprite, SavedSpritesReadBackHereAndInLibtcod) {
  ov::Sprite sprite(2);
  sprite.setWidth(4);
  sprite.setHeight(2);
  sprite.setColor(ov::Rgb{200, 100, 50});
  // Cell 3 holds '~', the transparency character, so it is saved as a blank cell with a
  // transparent background.
  sprite.setTransparency(U'~');
  ov::Frame frame(4, 2, std::u32string(U"a▓Ж~╬ 7@"));
  // Entries left empty come back holding the sprite's colour as foreground and no background, as
  // want_fg and the has_value check below expect.
  ov::CellColors fg(8), bg(8);
  fg[0] = ov::Rgb{1, 2, 3};
  fg[4] = ov::Rgb{4, 5, 6};
  bg[0] = ov::Rgb{7, 8, 9};
  bg[1] = ov::Rgb{10, 11, 12};
  bg[3] = ov::Rgb{13, 14, 15};  // On a transparent cell: not written.
  frame.setForegrounds(fg);
  frame.setBackgrounds(bg);
  sprite.addFrame(frame);
  sprite.addFrame(ov::Frame(4, 2, std::u32string(U"xxxxxxxx")));  // Not written.

  std::string file = tempPath("saved.xp");
  ASSERT_EQ(ov::saveRexPaint(file, sprite), 0);
  // 'Ж' has no code page 437 index, so it is saved as '?' and logged once as U+0416.
  EXPECT_EQ(log.count("U+0416"), 1);

  ASSERT_EQ(resources().loadSprite(file, "back"), 0);
  ov::Frame back = resources().getSprite("back")->getFrame(0);
  // Index 2 ('Ж') became '?' and index 3 ('~') became ' '. The other cells are unchanged.
  EXPECT_EQ(back.getCells(), U"a▓? ╬ 7@");
  const ov::Rgb sprite_colour{200, 100, 50};
  const ov::Rgb want_fg[] = {{1, 2, 3}, sprite_colour, sprite_colour, sprite_colour,
                             {4, 5, 6}, sprite_colour, sprite_colour, sprite_colour};
  for (int i = 0; i < 8; i++) {
    EXPECT_EQ(*back.getForegrounds()[i], want_fg[i]) << i;
    // Only cells 0 and 1 had a background on a cell that is not transparent, so only they keep
    // one.
    EXPECT_EQ(back.getBackgrounds()[i].has_value(), i == 0 || i == 1) << i;
  }
  EXPECT_EQ(*back.getBackgrounds()[1], (ov::Rgb{10, 11, 12}));

  // libtcod reads the same file and gets code page 437 indices, not Unicode characters.
  TCOD_Console *p_read = TCOD_console_from_xp(file.c_str());
  ASSERT_NE(p_read, nullptr);
  EXPECT_EQ(TCOD_console_get_char(p_read, 1, 0), 0xB2);  // '▓' in code page 437.
  EXPECT_EQ(TCOD_console_get_char(p_read, 2, 0), '?');
  EXPECT_EQ(TCOD_console_get_char(p_read, 0, 1), 0xCE);  // '╬'
  TCOD_color_t c = TCOD_console_get_char_background(p_read, 2, 1);
  // Cell (2, 1), index 6 ('7'), had no background, so the file holds magenta there.
  EXPECT_TRUE(c.r == 255 && c.g == 0 && c.b == 255);
  TCOD_console_delete(p_read);
  std::remove(file.c_str());

  // A sprite with no frame is refused with -1 and a log line.
  EXPECT_EQ(ov::saveRexPaint(file, ov::Sprite(1)), -1);
  EXPECT_TRUE(log.contains("has no frame"));
}

}  // namespace
