// The manager base: the started flag, interest lists and event delivery.

#include <gtest/gtest.h>

#include <string>

#include <orvane/orvane.h>
#include "TestSupport.h"
#include "core/object_delivery.h"

namespace {

// Handles every event type except "refused".
class OpenManager : public ov::Manager {
 public:
  // The type string appears in the manager's log lines, as in "Manager(OpenManager)::onEvent()".
  OpenManager() { setType("OpenManager"); }
  // Any text except "refused" is accepted, UNDEFINED_EVENT included.
  bool isValid(std::string event_type) const override { return event_type != "refused"; }
};

// The world member is declared first, so it is built before the manager and destroyed after it.
// world.log collects the lines the tests check.
class ManagerTest : public ::testing::Test {
 protected:
  ovtest::StartedWorld world;
  OpenManager manager;
};

// Builds an event whose only setting is its type.
ov::Event eventOfType(const std::string &type) {
  ov::Event event;
  event.setType(type);
  return event;
}

TEST_F(ManagerTest, StartAndStopOnlyWarnWhenRepeated) {
  // The level is raised to 1 before the warning lines are counted.
  ov::LogManager::getInstance().setLogLevel(1);
  EXPECT_EQ(manager.getType(), "OpenManager");
  EXPECT_FALSE(manager.isStarted());
  // Stopping a manager that was never started only warns. Starting twice returns 0 both times and
  // warns once.
  manager.shutDown();
  EXPECT_EQ(world.log.count("Manager::shutDown(): Warning! OpenManager not started."), 1);
  EXPECT_EQ(manager.startUp(), 0);
  EXPECT_EQ(manager.startUp(), 0);
  EXPECT_TRUE(manager.isStarted());
  EXPECT_EQ(world.log.count("Manager::startUp(): Warning! OpenManager already started."), 1);
  manager.shutDown();
  EXPECT_FALSE(manager.isStarted());
  // The real shutDown after a start adds no second "not started." line.
  EXPECT_EQ(world.log.count("not started."), 1);

  // The bare base has the type "Manager" and accepts no event type, not even the step event.
  ov::Manager base;
  EXPECT_EQ(base.getType(), "Manager");
  EXPECT_FALSE(base.isValid(ov::STEP_EVENT));
}

TEST_F(ManagerTest, DeliversToEachRegistrationOfActiveObjects) {
  auto *p_twice = new ovtest::Recorder;
  auto *p_inactive = new ovtest::Recorder;
  auto *p_other_type = new ovtest::Recorder;
  ASSERT_EQ(manager.registerInterest(p_twice, "ping"), 0);
  // A duplicate registration is kept, so the object is handed the event twice. onEvent returns the
  // number of handings: 2 here, since the inactive object is skipped.
  ASSERT_EQ(manager.registerInterest(p_twice, "ping"), 0);
  ASSERT_EQ(manager.registerInterest(p_inactive, "ping"), 0);
  ASSERT_EQ(manager.registerInterest(p_other_type, "pong"), 0);
  ASSERT_EQ(p_inactive->setActive(false), 0);

  ov::Event ping = eventOfType("ping");
  EXPECT_EQ(manager.onEvent(&ping), 2);
  EXPECT_EQ(p_twice->count("ping"), 2);
  EXPECT_EQ(p_inactive->types.size(), 0u);
  EXPECT_EQ(p_other_type->types.size(), 0u);

  ov::Event nobody = eventOfType("nobody");
  // A type nobody registered for hands nothing and returns 0.
  EXPECT_EQ(manager.onEvent(&nobody), 0);

  // Inactive objects stay registered and are reached again once active.
  ASSERT_EQ(p_inactive->setActive(true), 0);
  // Reactivated, the object is reached again without registering anew: 2 + 1 = 3.
  EXPECT_EQ(manager.onEvent(&ping), 3);
  EXPECT_EQ(p_inactive->count("ping"), 1);
}

TEST_F(ManagerTest, UndefinedAndRefusedEventsAreNeverDelivered) {
  ov::LogManager::getInstance().setLogLevel(1);
  auto *p_o = new ovtest::Recorder;
  // Registration accepts the undefined type because isValid does, but onEvent refuses an undefined
  // event with a warning.
  ASSERT_EQ(manager.registerInterest(p_o, ov::UNDEFINED_EVENT), 0);  // This manager takes any text.
  ov::Event undefined;
  EXPECT_EQ(manager.onEvent(&undefined), 0);
  EXPECT_TRUE(world.log.contains(
      "Manager(OpenManager)::onEvent(): Warning! Event type ov-undefined is undefined."));

  // An invalid type is refused at registration with -1, and at delivery with an error line.
  EXPECT_EQ(manager.registerInterest(p_o, "refused"), -1);
  EXPECT_TRUE(world.log.contains(
      "Manager(OpenManager)::registerInterest(): Event 'refused' not valid for this Manager"));
  ov::Event refused = eventOfType("refused");
  EXPECT_EQ(manager.onEvent(&refused), 0);
  EXPECT_TRUE(
      world.log.contains("Manager(OpenManager)::onEvent(): Error! Event type refused not valid."));
  EXPECT_TRUE(p_o->types.empty());
}

// The world manager tells the base how to reach an object; without that, a list
// with objects on it delivers nothing and says why.
TEST_F(ManagerTest, WithoutTheWorldsDeliveryNothingIsHandedAndTheLogSaysSo) {
  ov::LogManager::getInstance().setLogLevel(1);
  auto *p_o = new ovtest::Recorder;
  ASSERT_EQ(manager.registerInterest(p_o, "ping"), 0);
  ov::Event ping = eventOfType("ping");
  // The delivery hook is a process-wide setting. It is saved, cleared for exactly one call and
  // restored at once, so the checks below and later tests get it back.
  ov::object_delivery::Deliver registered = ov::object_delivery::get();
  ASSERT_NE(registered, nullptr);  // Registered when the world manager was made.

  ov::object_delivery::set(nullptr);
  int handed = manager.onEvent(&ping);
  ov::object_delivery::set(registered);
  EXPECT_EQ(handed, 0);
  EXPECT_TRUE(p_o->types.empty());
  EXPECT_TRUE(
      world.log.contains("Manager(OpenManager)::onEvent(): Error! No object delivery registered."));
  // With the hook restored, the same event reaches the object again.
  EXPECT_EQ(manager.onEvent(&ping), 1);
}

TEST_F(ManagerTest, UnregisteringTheLastObjectFreesTheSlotKeepingTheRest) {
  auto *p_a = new ovtest::Recorder;
  auto *p_b = new ovtest::Recorder;
  for (const char *type : {"t0", "t1", "t2"})
    ASSERT_EQ(manager.registerInterest(p_a, type), 0);
  ASSERT_EQ(manager.registerInterest(p_b, "t2"), 0);

  // Each failure returns -1: an object never on the list, a type with no list, and a second
  // removal of the same registration.
  EXPECT_EQ(manager.unregisterInterest(p_b, "t0"), -1);       // Never registered for it.
  EXPECT_EQ(manager.unregisterInterest(p_a, "unknown"), -1);  // No such type at all.
  EXPECT_EQ(manager.unregisterInterest(p_a, "t0"), 0);
  EXPECT_EQ(manager.unregisterInterest(p_a, "t0"), -1);

  // The types after the freed slot keep their lists.
  ov::Event t0 = eventOfType("t0"), t1 = eventOfType("t1"), t2 = eventOfType("t2");
  // t0's list is emptied and its slot freed, while t1 and t2 still deliver to their objects.
  EXPECT_EQ(manager.onEvent(&t0), 0);
  EXPECT_EQ(manager.onEvent(&t1), 1);
  EXPECT_EQ(manager.onEvent(&t2), 2);
  EXPECT_EQ(p_a->types, (std::vector<std::string>{"t1", "t2"}));
  EXPECT_EQ(p_b->types, (std::vector<std::string>{"t2"}));

  // One registration of two goes; the other still delivers.
  ASSERT_EQ(manager.registerInterest(p_a, "t1"), 0);
  EXPECT_EQ(manager.unregisterInterest(p_a, "t1"), 0);
  EXPECT_EQ(manager.onEvent(&t1), 1);
}

TEST_F(ManagerTest, AtMostAHundredEventTypesAndAFreedSlotIsReused) {
  auto *p_o = new ovtest::Recorder;
  // Fills every type slot, "type0" up to "type" followed by MAX_EVENTS - 1.
  for (int i = 0; i < ov::MAX_EVENTS; i++)
    ASSERT_EQ(manager.registerInterest(p_o, "type" + std::to_string(i)), 0) << i;
  size_t lines_before = world.log.lines().size();
  // With every slot taken, a new type gets -1 and no log line, but a type already listed still
  // accepts more objects.
  EXPECT_EQ(manager.registerInterest(p_o, "one too many"), -1);
  EXPECT_EQ(world.log.lines().size(), lines_before);      // Refused without a message.
  EXPECT_EQ(manager.registerInterest(p_o, "type99"), 0);  // An existing type still takes more.

  ASSERT_EQ(manager.unregisterInterest(p_o, "type0"), 0);
  // Removing the only registration of "type0" frees its slot for the new type.
  EXPECT_EQ(manager.registerInterest(p_o, "one too many"), 0);
  ov::Event last = eventOfType("one too many"), type99 = eventOfType("type99");
  EXPECT_EQ(manager.onEvent(&last), 1);
  // type99 now holds two registrations of the same object.
  EXPECT_EQ(manager.onEvent(&type99), 2);
}

// Delivery walks a copy: changes made by handlers show from the next event on.
TEST_F(ManagerTest, HandlersMayChangeRegistrationsDuringDelivery) {
  auto *p_first = new ovtest::Recorder;
  auto *p_second = new ovtest::Recorder;
  auto *p_late = new ovtest::Recorder;
  ASSERT_EQ(manager.registerInterest(p_first, "tick"), 0);
  ASSERT_EQ(manager.registerInterest(p_second, "tick"), 0);
  // The handler runs while tick is being delivered. It removes p_second and itself and adds
  // p_late, none of which affects this delivery.
  p_first->on_event = [&](const ov::Event *) {
    manager.unregisterInterest(p_second, "tick");
    manager.unregisterInterest(p_first, "tick");
    manager.registerInterest(p_late, "tick");
  };
  ov::Event tick = eventOfType("tick");
  // Delivery walks the list as it stood, so p_second is still reached and p_late is not: 2
  // handings.
  EXPECT_EQ(manager.onEvent(&tick), 2);
  EXPECT_EQ(p_second->count("tick"), 1);
  EXPECT_EQ(p_late->count("tick"), 0);

  p_first->on_event = nullptr;
  // Only p_late is on the list now, so one handing, and p_first and p_second get nothing new.
  EXPECT_EQ(manager.onEvent(&tick), 1);
  EXPECT_EQ(p_first->count("tick"), 1);
  EXPECT_EQ(p_second->count("tick"), 1);
  EXPECT_EQ(p_late->count("tick"), 1);
}

}  // namespace
