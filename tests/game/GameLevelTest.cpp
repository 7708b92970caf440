// The game's sprites and its one level: what loadResources and populateWorld
// put into the world, piece by piece where the order matters.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

#include <orvane/orvane.h>
#include <orvane/resources/ResourceManager.h>
#include <orvane/world/ViewObject.h>
#include "TestSupport.h"
#include "game.h"

namespace {

const char *const LABELS[] = {"spr_player", "spr_spike1", "spr_spike2",  "spr_spike3",
                              "spr_spike4", "spr_wall",   "spr_victory", "spr_end"};

// The engine started without a window, in the source tree so that the
// sprites read are the ones checked in, with the world sized as main sizes it.
class GameWorld : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(ovtest::startGameWithoutWindow()); }
  void TearDown() override { ov::GameManager::getInstance().shutDown(); }

  ov::Object *nth(const std::string &type, int index) {
    ov::ObjectList list = ov::WorldManager::getInstance().objectsOfType(type);
    ov::ObjectListIterator li(&list);
    for (int i = 0; i < index && !li.isDone(); i++)
      li.next();
    return li.currentObject();
  }

  ovtest::LogCapture log{false};
};

class GameLevel : public GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    ASSERT_EQ(loadResources(), 0);
    populateWorld();
  }
};

TEST_F(GameWorld, EverySpriteLoadsWithoutWarnings) {
  ov::LogManager::getInstance().setLogLevel(5);
  EXPECT_EQ(loadResources(), 0);
  for (const std::string &line : log.lines()) {
    EXPECT_EQ(line.find("Warning"), std::string::npos) << line;
    EXPECT_EQ(line.find("Error"), std::string::npos) << line;
  }
  for (const char *label : LABELS) {
    EXPECT_TRUE(log.contains(std::string("Sprite '") + label + "' loaded.")) << label;
    EXPECT_NE(ov::ResourceManager::getInstance().getSprite(label), nullptr) << label;
  }
}

TEST_F(GameWorld, LoadResourcesReportsMissingSpritesAndTheLevelStillBuilds) {
  char dir[] = "/tmp/gravity-flip-empty-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  ASSERT_EQ(chdir(dir), 0);
  EXPECT_EQ(loadResources(), -1);
  populateWorld();
  ov::WorldManager &world = ov::WorldManager::getInstance();
  EXPECT_EQ(world.objectsOfType("wall").getCount(), 2871);
  // Without its sprite a wall keeps the one-cell default box.
  EXPECT_EQ(nth("wall", 0)->getBox(), ov::Box(ov::Vector(-0.5f, -0.5f), 0.99f, 0.99f));
  EXPECT_TRUE(log.contains("Object::setSprite(): Warning! Sprite 'spr_wall' not found"));
  rmdir(dir);
}

TEST_F(GameLevel, HoldsEveryPieceOnce) {
  ov::WorldManager &world = ov::WorldManager::getInstance();
  EXPECT_EQ(world.objectsOfType("wall").getCount(), 2871);
  EXPECT_EQ(world.objectsOfType("spike").getCount(), 673);
  EXPECT_EQ(world.objectsOfType("victory").getCount(), 1);
  EXPECT_EQ(world.objectsOfType("ViewObject").getCount(), 3);
  EXPECT_EQ(world.objectsOfType("end").getCount(), 0);
  // Walls, spikes, the player, the flag and the displays of charge, time and deaths.
  EXPECT_EQ(world.getAllObjects(true).getCount(), 2871 + 673 + 5);

  // Exactly three places get two walls; every other wall and spike is alone.
  std::map<std::pair<float, float>, int> walls_at, spikes_at;
  ov::ObjectList walls = world.objectsOfType("wall");
  for (ov::ObjectListIterator li(&walls); !li.isDone(); li.next())
    walls_at[{li.currentObject()->getPosition().getX(),
              li.currentObject()->getPosition().getY()}]++;
  ov::ObjectList spikes = world.objectsOfType("spike");
  for (ov::ObjectListIterator li(&spikes); !li.isDone(); li.next())
    spikes_at[{li.currentObject()->getPosition().getX(),
               li.currentObject()->getPosition().getY()}]++;
  std::map<std::pair<float, float>, int> doubled;
  for (const auto &entry : walls_at)
    if (entry.second > 1)
      doubled.insert(entry);
  std::map<std::pair<float, float>, int> expected = {
      {{130.5f, 22.0f}, 2}, {{72.0f, 34.0f}, 2}, {{103.5f, 2402.0f}, 2}};
  EXPECT_EQ(doubled, expected);
  EXPECT_EQ(spikes_at.size(), 673u);
}

TEST_F(GameLevel, PlacesPiecesInTheOrderOfTheirRuns) {
  struct Piece {
    const char *type;
    int index;  // In the world's list of that type, which keeps creation order.
    const char *sprite;
    float x, y;
  };
  const Piece pieces[] = {
      {"wall", 0, "spr_wall", 0, 0},  // The start room's left wall, top down.
      {"wall", 10, "spr_wall", 0, 20},
      {"wall", 11, "spr_wall", 0, 22},          // Then its floor, left to right.
      {"spike", 22, "spr_spike1", 202.5f, 49},  // A floor laid right to left ...
      {"wall", 131, "spr_wall", 175.5f, 50},    // ... ends on its left.
      {"wall", 181, "spr_wall", 202.5f, 94},
      {"spike", 31, "spr_spike1", 27, 32.75f},
      {"spike", 36, "spr_spike3", 25, 1402},  // The shaft's spiked sides.
      {"spike", 326, "spr_spike4", 2, 1402},
      {"spike", 632, "spr_spike1", 103.5f, static_cast<float>(1982.8)},
      {"wall", 2262, "spr_wall", 31.5f, 1976},  // 4.5 i + 27 from i = 1.
      {"wall", 2285, "spr_wall", 130.5f, 1974},
      {"spike", 672, "spr_spike1", 184.5f, static_cast<float>(2400.7)},
      {"wall", 2870, "spr_wall", 103.5f, 2384},  // The last column, bottom up.
  };
  for (const Piece &piece : pieces) {
    ov::Object *p_o = nth(piece.type, piece.index);
    ASSERT_NE(p_o, nullptr) << piece.type << " " << piece.index;
    EXPECT_EQ(p_o->getPosition(), ov::Vector(piece.x, piece.y)) << piece.type << " " << piece.index;
    EXPECT_EQ(p_o->getAnimation().getName(), piece.sprite) << piece.type << " " << piece.index;
  }
  EXPECT_EQ(nth("victory", 0)->getPosition(), ov::Vector(112.5f, 2395));
  EXPECT_EQ(nth("victory", 0)->getPosition(), victoryPosition());
}

// The end banner goes up beside the flag, in the same view, in room the level
// leaves for it: it covers no wall, spike, or the flag itself.
TEST_F(GameLevel, TheEndBannerHasRoomBesideTheFlag) {
  End *p_end = new End;
  p_end->setPosition(endBannerPosition());
  const ov::Box banner = ov::getWorldBox(p_end);
  EXPECT_EQ(banner.getHorizontal(), 21);  // The whole sprite, not a default box.
  for (const char *type : {"wall", "spike", "victory"}) {
    ov::ObjectList pieces = ov::WorldManager::getInstance().objectsOfType(type);
    for (ov::ObjectListIterator li(&pieces); !li.isDone(); li.next())
      EXPECT_FALSE(ov::boxIntersectsBox(banner, ov::getWorldBox(li.currentObject())))
          << type << " at " << li.currentObject()->getPosition().getX() << ", "
          << li.currentObject()->getPosition().getY();
  }
  ov::Vector apart = endBannerPosition() - victoryPosition();
  EXPECT_LT(std::fabs(apart.getX()), 80 / 2);  // Half the view's 80 x 50 cells.
  EXPECT_LT(std::fabs(apart.getY()), 50 / 2);
}

TEST_F(GameLevel, ShowsTheChargeAtTheTopLeftInGreenWhollyInsideTheWindow) {
  auto *p_display = dynamic_cast<ov::ViewObject *>(nth("ViewObject", 0));
  ASSERT_NE(p_display, nullptr);
  EXPECT_EQ(p_display->getViewString(), "Anti-Gravity Charge: ");
  EXPECT_EQ(p_display->getValue(), 300);
  EXPECT_EQ(p_display->getColor(), ov::GREEN);
  EXPECT_TRUE(p_display->getBorder());
  // Its widest text, " Anti-Gravity Charge:  300 ", is centred on x with a
  // bar either side: the left bar lands on the first column, not left of it
  // (the usual top-left spot, a sixth of the way across, puts it at -2/3).
  int text = (int)(" " + CHARGE_TAG + " 300 ").size();
  ov::Vector at = p_display->getPosition();
  float left_bar = at.getX() - (float)(text / 2) - 1;
  EXPECT_EQ(left_bar, 0);
  EXPECT_LE(left_bar + (float)text + 1, 79);
  EXPECT_EQ(at.getY(), 1);  // One row down: the dashes above are on row 0.
}

// Time and deaths stand framed at the top right, one under the other, the
// frame inside the window from 0 up to 9999 and clear of the charge display.
TEST_F(GameLevel, ShowsTimeAndDeathsAtTheTopRightWhollyInsideTheWindow) {
  struct Case {
    std::string tag;
    float row;
  };
  for (const Case &c : {Case{TIME_TAG, 1}, Case{DEATHS_TAG, 4}}) {
    SCOPED_TRACE(c.tag);
    ov::ViewObject *p_display = nullptr;
    for (int i = 0; i < 3; i++) {
      auto *p_view = dynamic_cast<ov::ViewObject *>(nth("ViewObject", i));
      if (p_view && p_view->getViewString() == c.tag)
        p_display = p_view;
    }
    ASSERT_NE(p_display, nullptr);
    EXPECT_EQ(p_display->getValue(), 0);
    EXPECT_EQ(p_display->getColor(), ov::GREEN);
    ov::Vector at = p_display->getPosition();
    EXPECT_EQ(at.getY(), c.row);
    for (const char *value : {"0", "9999"}) {
      int text = (int)(" " + c.tag + " " + value + " ").size();
      float left_bar = at.getX() - (float)(text / 2) - 1;
      float right_bar = left_bar + (float)text + 1;
      EXPECT_LE(right_bar, 79) << value;
      EXPECT_GT(left_bar, (float)(" " + CHARGE_TAG + " 300 ").size() + 1) << value;
    }
  }
}

TEST_F(GameLevel, ThePlayerStartsTopLeftWithTheViewFollowingIt) {
  ov::WorldManager &world = ov::WorldManager::getInstance();
  auto *p_player = dynamic_cast<Player *>(world.getViewFollowing());
  ASSERT_NE(p_player, nullptr);
  EXPECT_EQ(p_player->getPosition(), ov::Vector(10, 5));
  EXPECT_EQ(p_player->getAltitude(), 4);
  EXPECT_EQ(p_player->getSolidness(), ov::SOFT);
  EXPECT_EQ(p_player->getAntiGravityCharge(), 300);
  EXPECT_EQ(world.getView(), ov::Box(ov::Vector(0, 0), 80, 50));
  // Its box is its sprite's size, centred on it.
  ov::Sprite *p_sprite = ov::ResourceManager::getInstance().getSprite("spr_player");
  ASSERT_NE(p_sprite, nullptr);
  EXPECT_EQ(p_player->getBox().getHorizontal(), p_sprite->getWidth());
  EXPECT_EQ(p_player->getBox().getVertical(), p_sprite->getHeight());
}

// Walls 4.5 cells apart in a row and 2 apart in a column must touch, and
// every spike must reach past the face of the wall it lines, so that a player
// stopped against that wall touches it. A player stops short of a side face
// by up to a cell (it approaches in whole cells, and walking never tests
// spikes), so spikes on side faces reach a whole cell out; on a floor or a
// ceiling the player creeps on until its step's vertical test meets the face,
// so any reach past it is met.
TEST_F(GameLevel, SpritesFitTheLevelGrid) {
  ov::WorldManager &world = ov::WorldManager::getInstance();
  ov::Box wall_box = nth("wall", 0)->getBox();
  EXPECT_GE(wall_box.getHorizontal(), 4.5f);
  EXPECT_GE(wall_box.getVertical(), 2.0f);

  ov::ObjectList spikes = world.objectsOfType("spike");
  for (ov::ObjectListIterator li(&spikes); !li.isDone(); li.next()) {
    ov::Object *p_spike = li.currentObject();
    ov::Box s = ov::getWorldBox(p_spike);
    std::string sprite = p_spike->getAnimation().getName();
    bool lined = false;
    ov::ObjectList touching = world.objectsInBox(s);
    for (ov::ObjectListIterator wi(&touching); !wi.isDone() && !lined; wi.next()) {
      if (wi.currentObject()->getType() != "wall")
        continue;
      ov::Box w = ov::getWorldBox(wi.currentObject());
      if (sprite == "spr_spike1")  // Up from a floor.
        lined = s.getCorner().getY() < w.getCorner().getY();
      else if (sprite == "spr_spike2")  // Down from a ceiling.
        lined = s.getCorner().getY() + s.getVertical() > w.getCorner().getY() + w.getVertical();
      else if (sprite == "spr_spike3")  // Left off a wall's left face.
        lined = s.getCorner().getX() <= w.getCorner().getX() - 1;
      else if (sprite == "spr_spike4")  // Right off a wall's right face.
        lined = s.getCorner().getX() + s.getHorizontal() >=
                w.getCorner().getX() + w.getHorizontal() + 1;
    }
    EXPECT_TRUE(lined) << sprite << " at " << p_spike->getPosition().toString();
  }
}

// An object's box is its sprite's size, so a row or column along a sprite's
// edge that no frame draws makes the box reach cells where nothing is seen:
// a spike would hurt, or the player bump, where the screen shows nothing.
// The end banner blinks its border, but its other frame draws it.
TEST_F(GameWorld, NoShippedSpriteHasAnEdgeThatNoFrameDraws) {
  ASSERT_EQ(loadResources(), 0);
  for (const char *label : LABELS) {
    const ov::Sprite *p_sprite = ov::ResourceManager::getInstance().getSprite(label);
    ASSERT_NE(p_sprite, nullptr) << label;
    int width = p_sprite->getWidth(), height = p_sprite->getHeight();
    // Whether any frame draws a cell of the row (or column) at index.
    auto drawn = [&](bool row, int index) {
      for (int f = 0; f < p_sprite->getFrameCount(); f++) {
        const ov::Frame &frame = p_sprite->getFrame(f);
        for (int i = 0; i < (row ? width : height); i++) {
          char32_t c = row ? frame.getCell(i, index) : frame.getCell(index, i);
          if (c != p_sprite->getTransparency())
            return true;
        }
      }
      return false;
    };
    EXPECT_TRUE(drawn(true, 0)) << label << ": top row";
    EXPECT_TRUE(drawn(true, height - 1)) << label << ": bottom row";
    EXPECT_TRUE(drawn(false, 0)) << label << ": left column";
    EXPECT_TRUE(drawn(false, width - 1)) << label << ": right column";
  }
}

TEST_F(GameWorld, PiecesStartAsBuilt) {
  ASSERT_EQ(loadResources(), 0);
  Wall *p_wall = new Wall;
  EXPECT_EQ(p_wall->getPosition(), ov::Vector(5, 4993));
  EXPECT_EQ(p_wall->getSolidness(), ov::SOFT);
  EXPECT_EQ(p_wall->getType(), "wall");

  Spike *p_spike = new Spike;
  EXPECT_EQ(p_spike->getPosition(), ov::Vector(0, 0));
  EXPECT_EQ(p_spike->getAnimation().getName(), "spr_spike1");
  EXPECT_EQ(p_spike->getSolidness(), ov::HARD);

  Victory *p_victory = new Victory;
  End *p_end = new End;
  EXPECT_EQ(p_victory->getType(), "victory");
  EXPECT_EQ(p_victory->getAnimation().getName(), "spr_victory");
  EXPECT_EQ(p_end->getType(), "end");
  EXPECT_EQ(p_end->getAnimation().getName(), "spr_end");

  PainfulCollision *p_painful = new PainfulCollision;
  EXPECT_EQ(p_painful->getType(), "painful collision");
  EXPECT_EQ(p_painful->getSolidness(), ov::SOFT);
  EXPECT_EQ(AntiGravityUI().getType(), "AntiGravity UI");
}

}  // namespace
