// Frames, sprites and animations: where a frame's characters land in the
// window, transparency, playback speed, and objects that show a sprite.

#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>
#include <climits>
#include <string>
#include <vector>

#include <orvane/core/LogManager.h>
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

TEST_F(ObjectSprite, AnUnknownSpriteChangesNothing) {
  ov::Box before = p_o->getBox();
  EXPECT_EQ(p_o->setSprite("nothing"), -1);
  EXPECT_TRUE(log.contains("Object::setSprite(): Warning! Sprite 'nothing' not found"));
  EXPECT_EQ(p_o->getBox(), before);
  EXPECT_EQ(p_o->getAnimation().getSprite(), nullptr);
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
