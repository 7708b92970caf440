// Frames, sprites and animations: where a frame's characters land in the
// window, transparency, playback speed, and objects that show a sprite.

#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <orvane/core/LogManager.h>
#include <orvane/core/text.h>
#include <orvane/graphics/Animation.h>
#include <orvane/graphics/DisplayManager.h>
#include <orvane/graphics/Frame.h>
#include <orvane/graphics/Sprite.h>
#include <orvane/resources/ResourceManager.h>
#include <orvane/world/Object.h>
#include <orvane/world/WorldManager.h>
#include "TestSupport.h"

namespace {

// Cells of 10 x 20 pixels, so half cells fall on whole pixels.
const char *const WINDOW_CONFIG =
    "headless:false,window_horizontal_pixels:800,window_vertical_pixels:480,"
    "window_horizontal_chars:80,window_vertical_chars:24,window_background_color:blue,";

class SpriteWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ovtest::setConfig(WINDOW_CONFIG);
    ASSERT_EQ(dm.startUp(), 0);
    ovtest::newRedCellFrame();
  }
  void TearDown() override { dm.shutDown(); }

  ovtest::LogCapture log;
  ov::DisplayManager &dm = ov::DisplayManager::getInstance();
};

TEST_F(SpriteWindow, FramesAreCentredOnTheirPosition) {
  struct Case {
    ov::Frame frame;
    ov::Vector position;
    float row;
    std::vector<float> cells;
  } cases[] = {
      {ov::Frame(3, 1, "abc"), ov::Vector(10, 5), 5, {9, 10, 11}},
      {ov::Frame(4, 1, "abcd"), ov::Vector(10, 5), 5, {8.5f, 9.5f, 10.5f, 11.5f}},
      // Two rows sit half a cell above and below the position.
      {ov::Frame(1, 2, "ab"), ov::Vector(10, 5), 4.5f, {10}},
      {ov::Frame(1, 2, "ab"), ov::Vector(10, 5), 5.5f, {10}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.frame.getString() + " row " + std::to_string(c.row));
    ovtest::newRedCellFrame();
    EXPECT_EQ(dm.drawFrame(c.position, c.frame, ov::GREEN, 0), 0);
    EXPECT_EQ(ovtest::paintedCells(ovtest::grabWindow(), c.row), c.cells);
  }
}

TEST_F(SpriteWindow, TransparentCellsShowWhatLiesBelow) {
  ov::Frame frame(3, 1, "#a#");
  EXPECT_EQ(frame.draw(ov::Vector(10, 5), ov::GREEN, '#'), 0);
  EXPECT_EQ(ovtest::paintedCells(ovtest::grabWindow(), 5), std::vector<float>{10});

  // Without a transparent character a space is an ordinary character.
  ovtest::newRedCellFrame();
  EXPECT_EQ(ov::Frame(3, 1, " a ").draw(ov::Vector(10, 5), ov::GREEN, 0), 0);
  EXPECT_EQ(ovtest::paintedCells(ovtest::grabWindow(), 5), (std::vector<float>{9, 10, 11}));
}

TEST_F(SpriteWindow, SizeAndStringThatDisagreeDrawOnlyWhatTheStringHolds) {
  ov::Frame frame(3, 2, "abcd");  // Two characters short.
  EXPECT_EQ(frame.draw(ov::Vector(10, 5), ov::GREEN, 0), 0);
  sf::Image image = ovtest::grabWindow();
  EXPECT_EQ(ovtest::paintedCells(image, 4.5f), (std::vector<float>{9, 10, 11}));
  EXPECT_EQ(ovtest::paintedCells(image, 5.5f), std::vector<float>{9});
}

TEST_F(SpriteWindow, AnObjectDrawsItsSpriteFrameAtItsPosition) {
  ov::WorldManager::getInstance().startUp();
  ov::ResourceManager &rm = ov::ResourceManager::getInstance();
  ASSERT_EQ(rm.startUp(), 0);
  ASSERT_EQ(rm.loadSprite(std::string(ORVANE_TEST_DATA_DIR) + "/minimal_sprite.txt", "abc"), 0);

  auto *p_o = new ov::Object;
  ASSERT_EQ(p_o->setSprite("abc"), 0);
  p_o->setPosition(ov::Vector(20, 7));
  EXPECT_EQ(p_o->draw(), 0);
  EXPECT_EQ(ovtest::paintedCells(ovtest::grabWindow(), 7), (std::vector<float>{19, 20, 21}));

  ov::WorldManager::getInstance().shutDown();
  rm.shutDown();
}

// Cells of 10 x 20 pixels over a window background given as a true colour.
// Colours are read at robust points: a cell's centre for a background or a
// full block, and "some pixel of the colour" for a glyph.
class CellColourWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ovtest::setConfig(
        "headless:false,window_horizontal_pixels:800,window_vertical_pixels:480,"
        "window_horizontal_chars:80,window_vertical_chars:24,window_background_color:#203040,");
    ASSERT_EQ(dm.startUp(), 0);
    dm.swapBuffers();
    ASSERT_EQ(ov::ResourceManager::getInstance().startUp(), 0);
  }
  void TearDown() override {
    ov::ResourceManager::getInstance().shutDown();
    dm.shutDown();
  }

  // Paints the cells of row y from x to x_end in the colour, as something below.
  void paintBelow(int x, int x_end, int y, ov::Rgb color) {
    for (int i = x; i <= x_end; i++)
      dm.drawChar(ov::Vector((float)i, (float)y), U' ', ov::rgb::WHITE, color);
  }
  static sf::Color centre(const sf::Image &image, int x, int y) {
    return image.getPixel((unsigned)(x * 10 + 5), (unsigned)(y * 20 + 10));
  }
  // How many pixels of cell (x, y) are the colour, to a few levels.
  static int pixelsOf(const sf::Image &image, int x, int y, ov::Rgb color) {
    int n = 0;
    for (int py = y * 20; py < y * 20 + 20; py++)
      for (int px = x * 10; px < x * 10 + 10; px++) {
        sf::Color c = image.getPixel((unsigned)px, (unsigned)py);
        n += std::abs(c.r - color.r) <= 3 && std::abs(c.g - color.g) <= 3 &&
             std::abs(c.b - color.b) <= 3;
      }
    return n;
  }

  ovtest::LogCapture log;
  ov::DisplayManager &dm = ov::DisplayManager::getInstance();
};

sf::Color sfColor(ov::Rgb c) { return sf::Color(c.r, c.g, c.b); }

const ov::Rgb WINDOW{0x20, 0x30, 0x40}, NAVY{0, 0, 128}, ORANGE{255, 136, 0}, AZURE{0, 96, 255},
    PURPLE{128, 0, 128};

// Read from a file and drawn: foregrounds of the palette or of the sprite,
// backgrounds of the palette, and cells without a background over what was
// drawn below them.
TEST_F(CellColourWindow, ASpriteDrawsItsCellColoursOverWhatIsBelow) {
  std::string file = ovtest::writeTempFile(
      u8"<HEADER>\nframes 1\nwidth 4\nheight 1\ncolor #ff8800\npalette b #0060ff\n"
      u8"palette p #800080\n</HEADER>\n<BODY>\nW█ █\nfg\nb..b\nbg\n..p.\nend\n</BODY>\n"
      u8"<FOOTER>\nversion 1\n</FOOTER>\n");
  ov::ResourceManager &rm = ov::ResourceManager::getInstance();
  ASSERT_EQ(rm.loadSprite(file, "lit"), 0);
  paintBelow(8, 13, 5, NAVY);
  // Four cells centred on 10.5: columns 9 to 12.
  EXPECT_EQ(rm.getSprite("lit")->draw(0, ov::Vector(10.5f, 5), 0), 0);
  sf::Image image = ovtest::grabWindow();
  EXPECT_GT(pixelsOf(image, 9, 5, AZURE), 0);        // W in its own colour...
  EXPECT_GT(pixelsOf(image, 9, 5, NAVY), 0);         // ...over what was below.
  EXPECT_EQ(centre(image, 10, 5), sfColor(ORANGE));  // █ in the sprite's colour, no background.
  EXPECT_EQ(centre(image, 11, 5), sfColor(PURPLE));  // A blank on its own background.
  EXPECT_EQ(centre(image, 12, 5), sfColor(AZURE));   // █ in its own colour.
  EXPECT_EQ(centre(image, 8, 5), sfColor(NAVY));     // Outside the sprite: untouched.

  // The sprite drew exactly these calls: glyphs alone where a cell has no
  // background, so the W keeps the navy below, not the window's background.
  auto rowOf = [](const sf::Image &picture) {
    std::vector<sf::Color> pixels;
    for (unsigned y = 100; y < 120; y++)
      for (unsigned x = 80; x < 140; x++)
        pixels.push_back(picture.getPixel(x, y));
    return pixels;
  };
  for (bool glyph_alone : {true, false}) {
    SCOPED_TRACE(glyph_alone ? "W alone" : "W over the window background");
    dm.swapBuffers();
    paintBelow(8, 13, 5, NAVY);
    if (glyph_alone)
      dm.drawGlyph(ov::Vector(9, 5), U'W', AZURE);
    else
      dm.drawChar(ov::Vector(9, 5), U'W', AZURE);
    dm.drawGlyph(ov::Vector(10, 5), U'█', ORANGE);
    dm.drawChar(ov::Vector(11, 5), U' ', ORANGE, PURPLE);
    dm.drawGlyph(ov::Vector(12, 5), U'█', AZURE);
    EXPECT_EQ(rowOf(image) == rowOf(ovtest::grabWindow()), glyph_alone);
  }
  std::remove(file.c_str());
}

// Without backgrounds, cells are painted in the window's background as they
// always were, whatever was below; foregrounds still apply.
TEST_F(CellColourWindow, AFrameWithoutBackgroundsPaintsTheWindowBackground) {
  ov::Frame frame(3, 1, U"█ █");
  frame.setForegrounds({std::nullopt, std::nullopt, AZURE});
  paintBelow(8, 12, 5, NAVY);
  EXPECT_EQ(frame.draw(ov::Vector(10, 5), ORANGE, 0), 0);
  sf::Image image = ovtest::grabWindow();
  EXPECT_EQ(centre(image, 9, 5), sfColor(ORANGE));
  EXPECT_EQ(centre(image, 10, 5), sfColor(WINDOW));
  EXPECT_EQ(centre(image, 11, 5), sfColor(AZURE));
}

// A sprite in a true colour, and one whose frames have no cell colours,
// draw through the same calls as before: named, custom and true colours alike.
TEST_F(CellColourWindow, SpritesWithoutCellColoursDrawInTheirColourOverTheWindowBackground) {
  ov::Sprite sprite(1);
  sprite.setWidth(2);
  sprite.setHeight(1);
  ASSERT_EQ(sprite.addFrame(ov::Frame(2, 1, U"█ ")), 0);
  const struct {
    const char *name;
    void (*paint)(ov::Sprite &);
    ov::Rgb expected;
  } cases[] = {
      {"named", [](ov::Sprite &s) { s.setColor(ov::YELLOW); }, ov::rgb::YELLOW},
      {"components", [](ov::Sprite &s) { s.setRGB(1, 2, 3); }, ov::Rgb{1, 2, 3}},
      {"true colour", [](ov::Sprite &s) { s.setColor(ORANGE); }, ORANGE},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    c.paint(sprite);
    EXPECT_EQ(sprite.getRgb(), c.expected);
    paintBelow(8, 12, 5, NAVY);
    EXPECT_EQ(sprite.draw(0, ov::Vector(10.5f, 5), 0), 0);
    sf::Image image = ovtest::grabWindow();
    EXPECT_EQ(centre(image, 10, 5), sfColor(c.expected));
    EXPECT_EQ(centre(image, 11, 5), sfColor(WINDOW));
    dm.swapBuffers();
  }
}

TEST(Frame, DrawingStopsAtTheFirstCharacterTheDisplayRefuses) {
  ovtest::LogCapture log;
  ovtest::setConfig("headless:true,");
  ov::DisplayManager::getInstance().startUp();
  EXPECT_EQ(ov::Frame(3, 1, "abc").draw(ov::Vector(5, 5), ov::WHITE, 0), -1);
  // Nothing to draw is not a failure.
  EXPECT_EQ(ov::Frame().draw(ov::Vector(5, 5), ov::WHITE, 0), 0);
  EXPECT_EQ(ov::Frame(3, 1, "###").draw(ov::Vector(5, 5), ov::WHITE, '#'), 0);
}

TEST(Sprite, HoldsAtMostItsMaximumOfFrames) {
  ov::Sprite sprite(2);
  EXPECT_EQ(sprite.getColor(), ov::WHITE);
  EXPECT_EQ(sprite.getSlowdown(), 1);
  EXPECT_EQ(sprite.getTransparency(), 0);
  EXPECT_EQ(sprite.getLabel(), "[Undefined]");
  EXPECT_EQ(sprite.addFrame(ov::Frame(1, 1, "a")), 0);
  EXPECT_EQ(sprite.addFrame(ov::Frame(1, 1, "b")), 0);
  EXPECT_EQ(sprite.addFrame(ov::Frame(1, 1, "c")), -1);
  EXPECT_EQ(sprite.getFrameCount(), 2);
  EXPECT_EQ(sprite.getFrame(1).getString(), "b");
  EXPECT_EQ(sprite.getFrame(2).getString(), "");
  EXPECT_EQ(sprite.getFrame(-1).getString(), "");
}

TEST(Sprite, ANegativeMaximumAcceptsNoFrames) {
  ovtest::LogCapture log;
  ov::Sprite sprite(-4);
  EXPECT_TRUE(log.contains("Sprite::Sprite(): Error! Unable to allocate -4 frames."));
  EXPECT_EQ(sprite.addFrame(ov::Frame(1, 1, "a")), -1);
  EXPECT_EQ(sprite.getFrameCount(), 0);
}

// Headless: drawing fails, but playback moves on all the same.
class AnimationPlayback : public ::testing::Test {
 protected:
  void SetUp() override {
    ovtest::setConfig("headless:true,");
    ov::DisplayManager::getInstance().startUp();
    sprite.setLabel("blinker");
    sprite.addFrame(ov::Frame(1, 1, "a"));
    sprite.addFrame(ov::Frame(1, 1, "b"));
  }

  // The frame index each draw showed.
  std::vector<int> play(ov::Animation &animation, int draws) {
    std::vector<int> shown;
    for (int i = 0; i < draws; i++) {
      shown.push_back(animation.getIndex());
      animation.draw(ov::Vector(5, 5));
    }
    return shown;
  }

  ovtest::LogCapture log;
  ov::Sprite sprite{2};
};

TEST_F(AnimationPlayback, EachFrameStaysForSlowdownDraws) {
  struct Case {
    int slowdown;
    std::vector<int> shown;
  } cases[] = {
      {3, {0, 0, 0, 1, 1, 1, 0}}, {1, {0, 1, 0, 1}}, {0, {0, 1, 0, 1}},  // Like 1.
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.slowdown);
    sprite.setSlowdown(c.slowdown);
    ov::Animation animation;
    animation.setSprite(&sprite);
    EXPECT_EQ(play(animation, (int)c.shown.size()), c.shown);
  }
}

TEST_F(AnimationPlayback, MinusOneFreezesTheAnimation) {
  sprite.setSlowdown(1);
  ov::Animation animation;
  animation.setSprite(&sprite);
  animation.setIndex(1);
  animation.setSlowdownCount(-1);
  EXPECT_EQ(play(animation, 4), (std::vector<int>{1, 1, 1, 1}));
  EXPECT_EQ(animation.getSlowdownCount(), -1);
}

TEST_F(AnimationPlayback, CountersAtTheTopOfTheIntRangeWrapToTheFirstFrame) {
  sprite.setSlowdown(5);
  ov::Animation animation;
  animation.setSprite(&sprite);
  animation.setIndex(INT_MAX);
  animation.setSlowdownCount(INT_MAX);
  animation.draw(ov::Vector(5, 5));
  EXPECT_EQ(animation.getIndex(), 0);
  EXPECT_EQ(animation.getSlowdownCount(), 0);
}

TEST_F(AnimationPlayback, SetSpriteTakesItsLabelAndRestarts) {
  ov::Animation animation;
  EXPECT_EQ(animation.draw(ov::Vector(5, 5)), 0);  // No sprite: nothing to draw.
  animation.setIndex(1);
  animation.setSprite(&sprite);
  EXPECT_EQ(animation.getSprite(), &sprite);
  EXPECT_EQ(animation.getName(), "blinker");
  EXPECT_EQ(animation.getIndex(), 0);
  EXPECT_TRUE(animation.isModified());
  animation.setSprite(nullptr);
  EXPECT_EQ(animation.getSprite(), nullptr);
  EXPECT_EQ(animation.getName(), "blinker");
}

TEST(AnimationBox, IsTheSpriteSizeCentredOrTheDefaultCell) {
  ov::Sprite sprite(1);
  sprite.setWidth(5);
  sprite.setHeight(3);
  ov::Animation animation;
  EXPECT_EQ(animation.getBox(), ov::Box(ov::Vector(-0.5f, -0.5f), 0.99f, 0.99f));
  animation.setSprite(&sprite);
  EXPECT_EQ(animation.getBox(), ov::Box(ov::Vector(-2.5f, -1.5f), 5, 3));
}

// Reading an animation from text: the sprite is found through the finder it is
// given, its own parse is never another reader's, and without a finder the log says so.
TEST_F(AnimationPlayback, ReadsItsItemsFindingTheSpriteThroughItsFinder) {
  static ov::Sprite *p_known = nullptr;
  p_known = &sprite;
  ov::Animation::SpriteFinder finder = [](std::string label) {
    return label == "blinker" ? p_known : nullptr;
  };
  struct Case {
    const char *text;
    ov::Sprite *sprite;
    std::string name;
    int index;
    int slowdown_count;
  } cases[] = {
      {"sprite_name:blinker,sprite_index:1,sprite_slowdown_count:2,", &sprite, "blinker", 1, 2},
      {"sprite_index:1,sprite_name:blinker,", &sprite, "blinker", 1, 0},  // Found, then placed.
      {"sprite_name:nosuch,sprite_index:1,", nullptr, "nosuch", 1, 0},
      {"", nullptr, "", 0, 0},
      {"sprite_index:,", nullptr, "", 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    ov::match("sprite_name:blinker,sprite_index:1,", "");  // Another reader's parse.
    ov::Animation animation;
    animation.setSpriteFinder(finder);
    EXPECT_EQ(animation.deserialize(c.text), 0);
    EXPECT_EQ(animation.getSprite(), c.sprite);
    EXPECT_EQ(animation.getName(), c.name);
    EXPECT_EQ(animation.getIndex(), c.index);
    EXPECT_EQ(animation.getSlowdownCount(), c.slowdown_count);
  }

  ov::Animation bare;  // No finder: the name is kept, no sprite is found.
  EXPECT_EQ(bare.getSpriteFinder(), nullptr);
  EXPECT_EQ(bare.deserialize("sprite_name:blinker,"), 0);
  EXPECT_EQ(bare.getSprite(), nullptr);
  EXPECT_EQ(bare.getName(), "blinker");
  EXPECT_TRUE(
      log.contains("Animation::deserialize(): Error! No sprite finder to look 'blinker' up."));
  EXPECT_EQ(bare.deserialize("sprite_name:blinker,", finder), 0);  // The finder given wins.
  EXPECT_EQ(bare.getSprite(), &sprite);
}

class ObjectSprite : public ::testing::Test {
 protected:
  void SetUp() override {
    ov::WorldManager::getInstance().startUp();
    ASSERT_EQ(rm.startUp(), 0);
    ASSERT_EQ(rm.loadSprite(std::string(ORVANE_TEST_DATA_DIR) + "/saucer_sprite.txt", "saucer"), 0);
    p_o = new ov::Object;
  }
  void TearDown() override {
    ov::WorldManager::getInstance().shutDown();
    rm.shutDown();
  }

  ovtest::LogCapture log;
  ov::ResourceManager &rm = ov::ResourceManager::getInstance();
  ov::Object *p_o = nullptr;
};

TEST_F(ObjectSprite, SetSpriteShowsTheSpriteAndTakesItsBox) {
  EXPECT_EQ(p_o->setSprite("saucer"), 0);
  EXPECT_EQ(p_o->getAnimation().getSprite(), rm.getSprite("saucer"));
  EXPECT_EQ(p_o->getAnimation().getName(), "saucer");
  EXPECT_EQ(p_o->getBox(), ov::Box(ov::Vector(-2.5f, -1.5f), 5, 3));
}

// A bare animation read from text finds its sprite among the loaded ones while
// the resource manager runs, and none once it has stopped.
TEST_F(ObjectSprite, ABareAnimationFindsLoadedSpritesWhileResourcesRun) {
  ov::Animation bare;
  EXPECT_EQ(bare.deserialize("sprite_name:saucer,sprite_index:1,"), 0);
  EXPECT_EQ(bare.getSprite(), rm.getSprite("saucer"));
  EXPECT_EQ(bare.getIndex(), 1);

  rm.shutDown();
  EXPECT_EQ(ov::Animation::getDefaultSpriteFinder(), nullptr);
  ov::Animation after;
  EXPECT_EQ(after.deserialize("sprite_name:saucer,"), 0);
  EXPECT_EQ(after.getSprite(), nullptr);
  EXPECT_EQ(after.getName(), "saucer");
  EXPECT_TRUE(
      log.contains("Animation::deserialize(): Error! No sprite finder to look 'saucer' up."));
}

TEST_F(ObjectSprite, AnUnknownSpriteChangesNothing) {
  ov::Box before = p_o->getBox();
  EXPECT_EQ(p_o->setSprite("nothing"), -1);
  EXPECT_TRUE(log.contains("Object::setSprite(): Warning! Sprite 'nothing' not found"));
  EXPECT_EQ(p_o->getBox(), before);
  EXPECT_EQ(p_o->getAnimation().getSprite(), nullptr);
}

TEST_F(ObjectSprite, AnObjectsAnimationReadsItsSpriteFromTheResourceManager) {
  EXPECT_EQ(p_o->deserialize("sprite_name:saucer,"), 0);
  EXPECT_EQ(p_o->getAnimation().getSprite(), rm.getSprite("saucer"));
  ov::Animation copy = p_o->getAnimation();  // A copy keeps looking there.
  copy.setSprite(nullptr);
  copy.deserialize("sprite_name:saucer,");
  EXPECT_EQ(copy.getSprite(), rm.getSprite("saucer"));
  p_o->setAnimation(ov::Animation(), false);  // An animation given without a finder gets one.
  EXPECT_NE(p_o->getAnimation().getSpriteFinder(), nullptr);
}

TEST_F(ObjectSprite, SetAnimationTakesTheBoxOnlyWhenAsked) {
  ov::Animation animation;
  animation.setSprite(rm.getSprite("saucer"));
  animation.setIndex(1);
  ov::Box before = p_o->getBox();

  p_o->setAnimation(animation, false);
  EXPECT_EQ(p_o->getAnimation().getIndex(), 1);
  EXPECT_EQ(p_o->getBox(), before);
  EXPECT_TRUE(p_o->isModified(ov::ANIMATION));

  p_o->setAnimation(animation, true);
  EXPECT_EQ(p_o->getBox(), ov::Box(ov::Vector(-2.5f, -1.5f), 5, 3));
  EXPECT_TRUE(p_o->isModified(ov::BOX));
}

}  // namespace
