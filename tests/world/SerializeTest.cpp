// Attribute text: what objects, view objects and animations write for each
// selection, the modified flags, round trips back into objects, and how bad
// or partial texts are applied.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <orvane/core/LogManager.h>
#include <orvane/core/text.h>
#include <orvane/events/EventStep.h>
#include <orvane/events/EventView.h>
#include <orvane/resources/ResourceManager.h>
#include <orvane/world/Object.h>
#include <orvane/world/ViewObject.h>
#include <orvane/world/WorldManager.h>
#include "TestSupport.h"

namespace {

using ov::Object;
using ov::Vector;
using ov::ViewObject;

// The keys of an attribute text, in order.
std::vector<std::string> keysOf(const std::string &text) {
  // Each item ends at a comma, and its key is what comes before the first colon. A final piece
  // with no comma is not counted, and an item with no colon counts whole. For example,
  // "id:7,pos-x:2,x" gives {"id", "pos-x"}.
  std::vector<std::string> keys;
  std::string::size_type start = 0, end;
  while ((end = text.find(',', start)) != std::string::npos) {
    std::string item = text.substr(start, end - start);
    keys.push_back(item.substr(0, item.find(':')));
    start = end + 1;
  }
  return keys;
}

// Returns the nodes as a vector so that cases can compare them with == against an expected list.
std::vector<Vector> nodesOf(const Object &object) { return object.getPath().getNodes(); }

// Each test starts the resource manager and loads the saucer sprite, so that sprite names in the
// texts resolve. The world is started by the member it holds.
class Serialize : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(ov::ResourceManager::getInstance().startUp(), 0);
    // The sprite file is found through the ORVANE_TEST_DATA_DIR path given to the build; any
    // failure stops the test here.
    ASSERT_EQ(ov::ResourceManager::getInstance().loadSprite(
                  std::string(ORVANE_TEST_DATA_DIR) + "/saucer_sprite.txt", "saucer"),
              0);
  }
  void TearDown() override { ov::ResourceManager::getInstance().shutDown(); }

  // The world's shut-down at the end of the test destroys these.
  static Object *newObject() { return new Object; }

  ovtest::StartedWorld world;
  // This refers into world, so it must be declared after world: members are initialised in the
  // order they are declared.
  ovtest::LogCapture &log = world.log;
};

// A plain object's keys come first in a fixed order, and a view object's own keys follow them.
TEST_F(Serialize, AllWritesEveryAttributeInItsOrderAndFormat) {
  Object *p = newObject();
  p->setId(7);
  p->registerInterest(ov::STEP_EVENT);
  p->setPosition(Vector(2.5f, -1));
  ov::Path path;
  // The node 1234567 is written with six significant digits, as 1.23457e+06, so a text does not
  // keep every digit of large values.
  path.setNodes({Vector(1, 2), Vector(-3.5f, 1234567)});
  p->setPath(path);
  // The box and its 0.99 extents are the object's defaults. The path is written as x;y pairs, each
  // ending in '|'.
  EXPECT_EQ(p->serialize("ALL"),
            "id:7,is_active:true,is_visible:true,event_count:1,event_name[0]:ov-step,"
            "box-corner-x:-0.5,box-corner-y:-0.5,box-horizontal:0.99,box-vertical:0.99,"
            "pos-x:2.5,pos-y:-1,type:(Undefined),"
            "sprite_name:,sprite_index:0,sprite_slowdown_count:0,"
            "altitude:2,solidness:0,no_soft:false,x_direction:0,y_direction:0,speed:0,"
            "x_acceleration:0,y_acceleration:0,shape:-1,size:24,color:7,opacity:255,"
            "follow_path:false,path:1;2|-3.5;1.23457e+06|,path_index:0,avoid_collisions:false,");

  ViewObject *p_view = new ViewObject;
  p_view->setViewString("Score");
  p_view->setValue(-17);
  p_view->setBorder(false);
  p_view->setColor(ov::RED);
  p_view->setLocation(ov::BOTTOM_RIGHT);
  p_view->setDrawValue(false);
  // Only the tail holds the view object's own items, so only that part is compared exactly.
  std::string text = p_view->serialize("ALL");
  std::string view_items =
      "avoid_collisions:false,view_string:Score,view_value:-17,view_border:false,view_color:1,"
      "view_location:8,view_draw_value:false,";
  ASSERT_GE(text.size(), view_items.size());
  EXPECT_EQ(text.substr(text.size() - view_items.size()), view_items);
  // The view object registers for view events on its own, which gives this event count and name
  // without any registerInterest call.
  EXPECT_NE(text.find("event_count:1,event_name[0]:ov-view,"), std::string::npos);
}

TEST_F(Serialize, EmptySelectionWritesWhatChangedSinceItWasLastWritten) {
  // A new object has every flag set, so it writes everything, like "ALL".
  Object *p_new = newObject();
  Object *p_same = newObject();
  p_new->setId(50);
  p_same->setId(50);
  EXPECT_TRUE(p_new->isModified());
  // The empty selection on the new object writes everything and clears each flag it writes, so the
  // next empty write is empty.
  EXPECT_EQ(p_new->serialize(""), p_same->serialize("ALL"));
  EXPECT_EQ(p_new->serialize(""), "");
  EXPECT_FALSE(p_new->isModified());

  // After "ALL", only what changed since.
  EXPECT_EQ(p_same->serialize(""), "");
  p_same->setSpeed(0.5f);
  p_same->setPosition(Vector(4, 5));
  EXPECT_TRUE(p_same->isModified());
  EXPECT_TRUE(p_same->isModified(ov::SPEED));
  // Keys come out in table order whatever order the setters ran in: speed was set first but is
  // written after the position.
  EXPECT_EQ(p_same->serialize(""), "pos-x:4,pos-y:5,speed:0.5,");
  EXPECT_FALSE(p_same->isModified());

  // The animation is written only when both the object's and its own flag are set.
  ov::Animation animation = p_same->getAnimation();
  // Setting an equal animation leaves its own flag clear, so nothing is written.
  p_same->setAnimation(animation, false);
  EXPECT_EQ(p_same->serialize(""), "") << "the animation itself has not changed";
  animation.setIndex(1);
  p_same->setAnimation(animation, false);
  // A change of index writes the whole animation group. The sprite name is empty because no sprite
  // was ever set.
  EXPECT_EQ(p_same->serialize(""), "sprite_name:,sprite_index:1,sprite_slowdown_count:0,");

  // A view object's own attributes follow the same rule.
  ViewObject *p_view = new ViewObject;
  // The returned text is thrown away; the call only clears the flags.
  p_view->serialize("ALL");
  EXPECT_FALSE(p_view->isModified());
  p_view->setValue(3);
  EXPECT_TRUE(p_view->isModified());
  EXPECT_EQ(p_view->serialize(""), "view_value:3,");
}

// A selection is a list of tokens, each ending with a comma. Matching is by substring, and only
// the attributes written lose their flags.
TEST_F(Serialize, TokensSelectInTableOrderAndClearOnlyWhatTheyWrite) {
  Object *p = newObject();
  p->setId(9);
  p->setPosition(Vector(1, 2));

  // Without its comma a token selects nothing, with a warning.
  EXPECT_EQ(p->serialize("POSITION"), "");
  EXPECT_TRUE(
      log.contains("Object::serialize(): Warning! Attribute 'POSITION' missing trailing ','"));
  EXPECT_TRUE(p->isModified(ov::POSITION));

  // ID is written before POSITION although it is named second, because the table sets the order.
  EXPECT_EQ(p->serialize("POSITION,ID,"), "id:9,pos-x:1,pos-y:2,");
  EXPECT_FALSE(p->isModified(ov::POSITION));
  EXPECT_FALSE(p->isModified(ov::ID));
  // TYPE was not selected, so its flag stays set, and so does the object-wide isModified().
  EXPECT_TRUE(p->isModified(ov::TYPE));
  EXPECT_TRUE(p->isModified());

  // Tokens are found as substrings: FOLLOW_PATH, also holds PATH,.
  EXPECT_EQ(keysOf(p->serialize("FOLLOW_PATH,")),
            (std::vector<std::string>{"follow_path", "path", "path_index"}));
  EXPECT_EQ(p->serialize("EVENTS,DIRECTION,SPEED,"),
            "event_count:0,x_direction:0,y_direction:0,speed:0,");
  // One token can stand for a group: ANIMATION writes three keys and SHAPE writes four.
  EXPECT_EQ(keysOf(p->serialize("ANIMATION,SHAPE,")),
            (std::vector<std::string>{"sprite_name", "sprite_index", "sprite_slowdown_count",
                                      "shape", "size", "color", "opacity"}));

  ViewObject *p_view = new ViewObject;
  // "DRAW_VALUE," contains "VALUE," as a substring, so view_value is written too and its flag is
  // cleared. BORDER is left untouched.
  EXPECT_EQ(keysOf(p_view->serialize("DRAW_VALUE,")),
            (std::vector<std::string>{"view_value", "view_draw_value"}));
  EXPECT_FALSE(p_view->isModified(ov::VALUE));
  EXPECT_TRUE(p_view->isModified(ov::BORDER));
}

TEST_F(Serialize, ObjectRoundTripCarriesEveryAttribute) {
  Object *p_from = newObject();
  p_from->setId(321);
  p_from->setActive(false);
  p_from->setVisible(false);
  p_from->registerInterest(ov::STEP_EVENT);
  p_from->registerInterest(ov::VIEW_EVENT);
  p_from->setPosition(Vector(2.5f, -1.25f));
  p_from->setType("Saucer");
  ASSERT_EQ(p_from->setSprite("saucer"), 0);
  p_from->setBox(ov::Box(Vector(-2, -1), 4, 3));  // Whole cells: the reader drops fractions.
  ov::Animation animation = p_from->getAnimation();
  animation.setIndex(1);
  animation.setSlowdownCount(3);
  p_from->setAnimation(animation, false);
  p_from->setAltitude(1);
  p_from->setSolidness(ov::SOFT);
  p_from->setNoSoft(true);
  p_from->setAcceleration(Vector(0.5f, -0.125f));
  ov::Shape shape;
  shape.setType(ov::SQUARE);
  shape.setSize(7.5f);
  shape.setColor(ov::MAGENTA);
  shape.setOpacity(100);
  p_from->setShape(shape);
  ov::Path path;
  path.setNodes({Vector(3.5f, -2), Vector(10, 20.25f)});
  p_from->setPath(path);
  p_from->setFollowPath(true);  // Aims the direction at the first node.
  p_from->setSpeed(0.25f);
  p_from->setAvoidCollisions(true);

  std::string text = p_from->serialize("ALL");
  Object *p_to = newObject();
  EXPECT_EQ(p_to->deserialize(text), 0);

  EXPECT_EQ(p_to->getId(), 321);
  EXPECT_FALSE(p_to->isActive());
  EXPECT_FALSE(p_to->isVisible());
  // Registrations cannot be read back directly, so they are compared through what EVENTS writes.
  EXPECT_EQ(p_to->serialize("EVENTS,"),
            "event_count:2,event_name[0]:ov-step,event_name[1]:ov-view,");
  EXPECT_EQ(p_to->getBox(), p_from->getBox());
  EXPECT_EQ(p_to->getPosition(), Vector(2.5f, -1.25f));
  EXPECT_EQ(p_to->getType(), "Saucer");
  EXPECT_EQ(p_to->getAnimation().getSprite(),
            ov::ResourceManager::getInstance().getSprite("saucer"));
  EXPECT_EQ(p_to->getAnimation().getName(), "saucer");
  EXPECT_EQ(p_to->getAnimation().getIndex(), 1);
  EXPECT_EQ(p_to->getAnimation().getSlowdownCount(), 3);
  EXPECT_EQ(p_to->getAltitude(), 1);
  EXPECT_EQ(p_to->getSolidness(), ov::SOFT);
  EXPECT_TRUE(p_to->getNoSoft());
  EXPECT_EQ(p_to->getDirection(), p_from->getDirection());
  EXPECT_FLOAT_EQ(p_to->getSpeed(), 0.25f);
  EXPECT_EQ(p_to->getAcceleration(), Vector(0.5f, -0.125f));
  EXPECT_EQ(p_to->getShape().getType(), ov::SQUARE);
  EXPECT_FLOAT_EQ(p_to->getShape().getSize(), 7.5f);
  EXPECT_EQ(p_to->getShape().getColor(), ov::MAGENTA);
  EXPECT_EQ(p_to->getShape().getOpacity(), 100);
  EXPECT_EQ(nodesOf(*p_to), path.getNodes());
  EXPECT_EQ(p_to->getPath().getIndex(), 0);
  EXPECT_TRUE(p_to->getFollowPath());
  EXPECT_TRUE(p_to->getAvoidCollisions());
  // Everything read went through the setters, so it is marked for the next write.
  EXPECT_TRUE(p_to->isModified(ov::SHAPE));
  // After the read, writing everything reproduces the source text exactly, so the format holds a
  // stable fixed point.
  EXPECT_EQ(p_to->serialize("ALL"), text);
}

TEST_F(Serialize, ViewObjectRoundTripCarriesItsOwnAttributes) {
  // One sits at a screen location; the other was placed and has none.
  struct Case {
    const char *name;
    std::function<void(ViewObject &)> place;
  };
  const Case cases[] = {
      {"at a location", [](ViewObject &v) { v.setLocation(ov::BOTTOM_RIGHT); }},
      {"placed", [](ViewObject &v) { v.setPosition(Vector(5, 7)); }},
  };
  // Each case builds its own source and target objects, so the two placements cannot affect each
  // other.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ViewObject *p_from = new ViewObject;
    p_from->setViewString("Lives");
    p_from->setValue(-17);
    p_from->setBorder(false);
    p_from->setColor(ov::CYAN);
    p_from->setDrawValue(false);
    c.place(*p_from);

    ViewObject *p_to = new ViewObject;
    EXPECT_EQ(p_to->deserialize(p_from->serialize("ALL")), 0);
    EXPECT_EQ(p_to->getViewString(), "Lives");
    EXPECT_EQ(p_to->getValue(), -17);
    EXPECT_FALSE(p_to->getBorder());
    EXPECT_EQ(p_to->getColor(), ov::CYAN);
    EXPECT_FALSE(p_to->getDrawValue());
    // In the placed case both objects report the undefined location, so this checks that being
    // detached also survives the trip.
    EXPECT_EQ(p_to->getLocation(), p_from->getLocation());
    EXPECT_EQ(p_to->getPosition(), p_from->getPosition());
    // Still listening for its view events.
    ov::EventView event("Lives", 4, true);
    ov::WorldManager::getInstance().onEvent(&event);
    // The event adds because its flag is true: -17 + 4 = -13. This shows the target received the
    // event through the world manager.
    EXPECT_EQ(p_to->getValue(), -13);
  }
}

// One text applied to a fresh object each, and what it did.
TEST_F(Serialize, PartialAndMalformedTextsApplyWhatTheyCan) {
  // messages lists log lines that must appear while the text is applied. Lines not listed are not
  // checked.
  struct Case {
    const char *text;
    std::function<void(Object &)> check;
    std::vector<std::string> messages;
  };
  // The default box is taken from a throwaway object, so the incomplete-box case can show that
  // nothing changed.
  const ov::Box default_box = Object().getBox();
  const Case cases[] = {
      {"box-corner-x:1.5,box-corner-y:2,box-horizontal:3,box-vertical:4,",
       [](Object &o) { EXPECT_EQ(o.getBox(), ov::Box(Vector(1, 2), 3, 4)); },
       {}},
      {"box-corner-x:1,box-corner-y:2,box-horizontal:3,",
       [&](Object &o) { EXPECT_EQ(o.getBox(), default_box); },
       {"Object::deserialize(): box not complete, so ignoring."}},
      {"pos-x:1,id:7,",
       [](Object &o) {
         EXPECT_EQ(o.getId(), 7);
         EXPECT_EQ(o.getPosition(), Vector(1, 1));
       },
       {"Object::deserialize(): position not complete, so ignoring."}},
      {"is_active:TRUE,is_visible:false,",
       [](Object &o) {
         // Only the lowercase "true" counts, so "TRUE" in capitals is read as false.
         EXPECT_FALSE(o.isActive());
         EXPECT_FALSE(o.isVisible());
       },
       {}},
      {"type: Space Ship,", [](Object &o) { EXPECT_EQ(o.getType(), "SpaceShip"); }, {}},
      {"id:5,id:6,", [](Object &o) { EXPECT_EQ(o.getId(), 5); }, {}},
      {"altitude:high,speed:fast,pos-x:abc,pos-y:3e1,x_direction:-,y_direction:2x,",
       [](Object &o) {
         // A word where a number belongs reads as 0 and is applied anyway, not refused.
         EXPECT_EQ(o.getAltitude(), 0);
         EXPECT_EQ(o.getSpeed(), 0);
         // "abc" gives 0, while "3e1" is read in exponent form as 30.
         EXPECT_EQ(o.getPosition(), Vector(0, 30));
         // A lone "-" gives 0, and "2x" keeps its leading number, 2.
         EXPECT_EQ(o.getDirection(), Vector(0, 2));
       },
       {}},
      {"colour:3,noColon,bogus:1,id:9,:,",
       [](Object &o) {
         // Unknown keys, an item with no colon and a bare ":" are skipped without stopping the
         // read, so the id after them still applies. The altitude stays at its default of 2.
         EXPECT_EQ(o.getId(), 9);
         EXPECT_EQ(o.getAltitude(), 2);
       },
       {}},
      {"altitude:9,solidness:7,",
       [](Object &o) {
         // Out-of-range values are refused by the setters, so the defaults of altitude 2 and HARD
         // remain.
         EXPECT_EQ(o.getAltitude(), 2);
         EXPECT_EQ(o.getSolidness(), ov::HARD);
       },
       {"Object::setAltitude(): Altitude 9 not in range [0,4].  Ignored.",
        "Object::setSolidness(): Solidness 7 not one of HARD, SOFT or SPECTRAL."}},
      // Three of the four shape keys change nothing, silently.
      {"shape:1,size:3,color:2,",
       [](Object &o) {
         EXPECT_EQ(o.getShape().getType(), ov::UNDEFINED_SHAPE);
         EXPECT_FALSE(o.isModified(ov::SHAPE));
       },
       {}},
      // A refused type keeps the old one; the rest of the shape is applied.
      {"shape:5,size:3,color:2,opacity:300,",
       [](Object &o) {
         // The refused type does not stop the other shape keys from being applied.
         EXPECT_EQ(o.getShape().getType(), ov::UNDEFINED_SHAPE);
         EXPECT_EQ(o.getShape().getSize(), 3);
         EXPECT_EQ(o.getShape().getColor(), ov::GREEN);
         // Opacity 300 is reduced modulo 256 and stored as 44.
         EXPECT_EQ(o.getShape().getOpacity(), 300 % 256);
       },
       {"Shape::setType(): Unknown shape type 5. Ignoring."}},
      // Nodes before a broken one are kept; the broken one does not take the next one's separator.
      {"path:1;2|3-4|5;6|,",
       [](Object &o) { EXPECT_EQ(nodesOf(o), (std::vector<Vector>{Vector(1, 2)})); },
       {"Object::deserialize(): malformed node 3-4|5;6|.", "\tNot added."}},
      {"path:|,",
       [](Object &o) { EXPECT_TRUE(nodesOf(o).empty()); },
       {"Object::deserialize(): malformed node |."}},
      {"sprite_name:nosuch,sprite_index:2,",
       [](Object &o) {
         EXPECT_EQ(o.getAnimation().getSprite(), nullptr);
         EXPECT_EQ(o.getAnimation().getIndex(), 2);
         // The name read stands in for the missing sprite's label.
         EXPECT_EQ(o.getAnimation().getName(), "nosuch");
         EXPECT_EQ(o.serialize("ANIMATION,"),
                   "sprite_name:nosuch,sprite_index:2,sprite_slowdown_count:0,");
       },
       {"Animation::Match(): Sprite 'nosuch' not found"}},
      // Replaces the registrations, whatever they were.
      {"event_count:1,event_name[0]:ov-step,",
       [](Object &o) { EXPECT_EQ(o.serialize("EVENTS,"), "event_count:1,event_name[0]:ov-step,"); },
       {}},
      {"event_count:2000000000,",
       [](Object &o) { EXPECT_EQ(o.serialize("EVENTS,"), "event_count:0,"); },
       {}},
  };
  // Each case gets a fresh object on the stack. It holds two registrations so the events cases can
  // show them being replaced, and its flags are cleared by the "ALL" write.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    Object object;
    object.registerInterest(ov::VIEW_EVENT);
    object.registerInterest(ov::STEP_EVENT);
    object.serialize("ALL");
    // Messages are searched only from this index on, so earlier cases' log lines cannot satisfy a
    // later case.
    int lines = (int)log.lines().size();
    EXPECT_EQ(object.deserialize(c.text), 0);
    c.check(object);
    std::vector<std::string> written = log.lines();
    for (const std::string &message : c.messages)
      EXPECT_NE(std::find(written.begin() + lines, written.end(), message), written.end())
          << message;
  }
}

// Whatever another reader parsed before (an object, a view object, the
// configuration, match()), a text without items applies nothing.
TEST_F(Serialize, TextWithoutItemsChangesNothing) {
  // Earlier reads by other parsers come first, so any values left over from them would show up as
  // changes below.
  ViewObject *p_reader = new ViewObject;
  p_reader->deserialize("altitude:1,no_soft:true,sprite_name:saucer,view_string:Hi,");
  ov::match("altitude:3,view_value:9,sprite_name:saucer,", "");
  // The texts cover empty, whitespace only, bare commas and bare colons.
  for (const char *text : {"", " \t", ",,", "::"}) {
    SCOPED_TRACE(std::string("'") + text + "'");
    // Every text is tried on both a plain object and a view object.
    for (Object *p : {newObject(), static_cast<Object *>(new ViewObject)}) {
      p->serialize("ALL");  // Clears every flag.
      // "ALL" writes every attribute whatever the flags say, so this captures the full state for
      // the later comparison.
      std::string before = p->serialize("ALL");
      EXPECT_EQ(p->deserialize(text), 0);
      EXPECT_FALSE(p->isModified());
      EXPECT_EQ(p->serialize(""), "");
      EXPECT_EQ(p->serialize("ALL"), before);
    }
  }
}

TEST_F(Serialize, ReadingLogsEachValueAtLevelTwenty) {
  // At level 20 each value read is logged. Doubles are shown with two decimals, as in "0.50", and
  // strings are quoted.
  ov::LogManager::getInstance().setLogLevel(20);
  Object *p = newObject();
  p->deserialize(
      "id:12,x_direction:0.5,event_count:1,event_name[0]:ov-step,shape:1,size:2,"
      "color:3,opacity:4,sprite_name:saucer,");
  for (const char *message :
       {"Object::deserialize(): id is 12", "Object::deserialize(): x_direction is 0.50",
        "Object::deserialize(): event_count is 1",
        "Object::deserialize(): event_name[0] is 'ov-step'", "Object::deserialize(): shape is '1'",
        "Animation::deserialize(): sprite_name is 'saucer'"})
    EXPECT_TRUE(log.contains(message)) << message;
  EXPECT_TRUE(p->isModified());
  // isModified() with no argument also logs its answer at this level.
  EXPECT_TRUE(log.contains("Object::isModified(): 0 is true"));
}

}  // namespace
