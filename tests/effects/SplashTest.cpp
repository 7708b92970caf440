// The title show run in the real game loop on a fake clock: the banner's slide
// and stop, the logo's rise, pose and the end of the show step by step, and a
// key ending it early, delivered through the input manager or typed into a
// real window.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <SFML/Graphics/RenderWindow.hpp>

#include <orvane/core/Config.h>
#include <orvane/core/LogManager.h>
#include <orvane/effects/Splash.h>
#include <orvane/effects/SplashOrvane.h>
#include <orvane/effects/effects.h>
#include <orvane/events/EventKeyboard.h>
#include <orvane/events/EventStep.h>
#include <orvane/graphics/DisplayManager.h>
#include <orvane/input/InputManager.h>
#include <orvane/loop/GameManager.h>
#include <orvane/world/WorldManager.h>
#include "TestSupport.h"

namespace {

using ov::Vector;

ov::Object *firstOfType(const std::string &type) {
  ov::ObjectList list = ov::WorldManager::getInstance().objectsOfType(type);
  return list.isEmpty() ? nullptr : ov::ObjectListIterator(&list).currentObject();
}

// What the show looks like after one step.
struct Snapshot {
  bool banner = false;
  Vector banner_at;
  int banner_frame = -1;
  bool logo = false;
  Vector logo_at;
  int logo_width = 0;
  ov::Color logo_color = ov::BLACK;
};

Snapshot snapshot() {
  Snapshot s;
  if (ov::Object *p = firstOfType("Splash")) {
    s.banner = true;
    s.banner_at = p->getPosition();
    s.banner_frame = p->getAnimation().getIndex();
  }
  if (ov::Object *p = firstOfType("SplashOrvane")) {
    s.logo = true;
    s.logo_at = p->getPosition();
    ov::Sprite *p_sprite = p->getAnimation().getSprite();
    s.logo_width = p_sprite ? p_sprite->getWidth() : 0;
    s.logo_color = p_sprite ? p_sprite->getColor() : ov::BLACK;
  }
  return s;
}

// The game manager started headless on an 80 x 24 view, with a fake clock so
// the show's 90 steps take no time.
class SplashShow : public ::testing::Test {
 protected:
  SplashShow() { setenv("ORVANE_CONFIG", "/nonexistent/ov-config.txt", 1); }
  ~SplashShow() override {
    if (gm.isStarted())
      gm.shutDown();
  }

  void start(const std::string &config = "") {
    ovtest::setConfig("headless:true," + config);
    ASSERT_EQ(gm.startUp(), 0);
    // A watcher made before the show: drawn after each step's update, it
    // records the show as that step left it, and may press a key during a step.
    p_watcher = new ovtest::Recorder;
    p_watcher->setSolidness(ov::SPECTRAL);
    p_watcher->registerInterest(ov::STEP_EVENT);
    p_watcher->on_draw = [this] { after_step.push_back(snapshot()); };
    p_watcher->on_event = [this](const ov::Event *p_e) {
      int step = static_cast<const ov::EventStep *>(p_e)->getStepCount() + 1;
      if (step == key_step) {
        ov::EventKeyboard key;
        key.setKey(ov::Keyboard::Q);
        key.setKeyboardAction(ov::KEY_PRESSED);
        ov::InputManager::getInstance().onEvent(&key);
      }
    };
  }

  ov::GameManager &gm = ov::GameManager::getInstance();
  ovtest::LogCapture log{false};
  ovtest::FakeTime time;
  ovtest::Recorder *p_watcher = nullptr;
  std::vector<Snapshot> after_step;  // after_step[n - 1]: after step n.
  int key_step = 0;                  // The step during which a key is pressed; 0 for none.
};

TEST(Splash, BeforeStartUpRefusesAndMakesNothing) {
  ovtest::LogCapture log;
  ov::LogManager::getInstance().setLogLevel(10);
  EXPECT_EQ(ov::splash(), -1);
  std::vector<std::string> lines = log.lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "splash(): Started.");
  EXPECT_EQ(lines[1], "splash(): Error! Cannot run splash screen until game manger is started.");
  EXPECT_EQ(ov::WorldManager::getInstance().getAllObjects(true).getCount(), 0);
}

// Steps 1-14 the banner slides in; on step 15 it stops, changes letter style and
// brings the logo, which rises for 30 steps, takes its resting pose 45 steps
// after it was made and ends the show 75 steps after it was made, taking the
// banner with it.
TEST_F(SplashShow, RunsItsTimelineStepByStep) {
  start("frame_time:33,");
  ov::LogManager::getInstance().setLogLevel(10);
  EXPECT_EQ(ov::splash(), 0);
  EXPECT_TRUE(gm.getGameOver());
  EXPECT_EQ(gm.getStepCount(), 90);
  ASSERT_EQ(after_step.size(), 90u);
  EXPECT_TRUE(log.contains("splash(): Started."));
  EXPECT_TRUE(log.contains("splash(): Finished."));

  // Starts just right of the view, centred: 80 + 47 / 2 = 103.5; moves 74.5 / 16 a step.
  const float speed = 74.5f / 16;
  for (int n = 1; n <= 89; n++) {
    SCOPED_TRACE("after step " + std::to_string(n));
    const Snapshot &s = after_step[n - 1];
    ASSERT_TRUE(s.banner);
    EXPECT_NEAR(s.banner_at.getX(), 103.5f - speed * std::min(n, 14), 1e-3);
    EXPECT_EQ(s.banner_at.getY(), 12);
    EXPECT_EQ(s.banner_frame, n < 15 ? 0 : 1);
    EXPECT_EQ(s.logo, n >= 15);
  }
  const float rest_x = 103.5f - speed * 14 + 24;
  for (int n = 15; n <= 89; n++) {
    SCOPED_TRACE("after step " + std::to_string(n));
    const Snapshot &s = after_step[n - 1];
    // From 6 rows below the view (y 30) up to the banner's row + 1 (y 13) in 30 moves.
    float y = n < 45 ? 30 - (17.0f / 30) * (float)(n - 14) : 13;
    EXPECT_NEAR(s.logo_at.getY(), y, 1e-3);
    bool resting = n >= 60;
    EXPECT_NEAR(s.logo_at.getX(), resting ? rest_x - 1 : rest_x, 1e-3);
    EXPECT_EQ(s.logo_width, resting ? 9 : 11);
    EXPECT_EQ(s.logo_color, resting ? ov::GREEN : ov::BLUE);
  }
  // The last step leaves nothing behind.
  EXPECT_FALSE(after_step[89].banner);
  EXPECT_FALSE(after_step[89].logo);
}

// A key on any step ends the loop after that step, and nothing is left.
TEST_F(SplashShow, AnyKeyEndsTheShowAfterThatStep) {
  start();
  for (int step : {1, 14, 15, 30, 60, 89}) {
    SCOPED_TRACE("key on step " + std::to_string(step));
    key_step = step;
    after_step.clear();
    EXPECT_EQ(ov::splash(), 0);
    EXPECT_TRUE(gm.getGameOver());
    EXPECT_EQ(gm.getStepCount(), step);
    ASSERT_EQ((int)after_step.size(), step);
    EXPECT_FALSE(after_step.back().banner);
    EXPECT_FALSE(after_step.back().logo);
  }
}

// Thirty float moves can end a hair short of the target; the logo still stops
// there rather than one move further up.
TEST_F(SplashShow, LogoComesToRestOnItsTargetWhateverTheViewHeight) {
  start();
  key_step = 59;  // Before it takes its resting pose, one column to the left.
  for (int rows : {24, 40, 50, 15, 101}) {
    SCOPED_TRACE(std::to_string(rows) + " rows");
    ov::WorldManager::getInstance().setView(ov::Box(Vector(0, 0), 80, (float)rows));
    after_step.clear();
    EXPECT_EQ(ov::splash(), 0);
    ASSERT_EQ(after_step.size(), 59u);
    const Snapshot &s = after_step[57];
    ASSERT_TRUE(s.logo);
    EXPECT_NEAR(s.logo_at.getY(), s.banner_at.getY() + 1, 1e-3);
  }
}

// The slide takes frame_time / 2 steps' worth of speed; a frame time of 0 or
// 1 ms still gives a finite speed (one step's worth).
TEST(Splash, BannerSpeedFollowsTheFrameTime) {
  ovtest::StartedWorld world;
  ov::WorldManager::getInstance().setView(ov::Box(Vector(0, 0), 80, 24));
  struct Case {
    int frame_time;
    float velocity;
  } cases[] = {{33, -74.5f / 16}, {100, -74.5f / 50}, {3, -74.5f}, {1, -74.5f}, {0, -74.5f}};
  for (const Case &c : cases) {
    SCOPED_TRACE("frame time " + std::to_string(c.frame_time));
    ovtest::setConfig("frame_time:" + std::to_string(c.frame_time) + ",");
    ov::Splash *p_banner = new ov::Splash;
    EXPECT_FLOAT_EQ(p_banner->getVelocity().getX(), c.velocity);
    EXPECT_EQ(p_banner->getVelocity().getY(), 0);
    EXPECT_EQ(p_banner->getSolidness(), ov::SPECTRAL);
    EXPECT_EQ(p_banner->getBox(), ov::Box(Vector(-23.5f, -4), 47, 8));
    ov::WorldManager::getInstance().markForDelete(p_banner);
    ov::WorldManager::getInstance().update();
  }
}

// The sprites are built in code to their sizes, every frame filled.
TEST(Splash, SpritesHaveTheirSizesAndEveryFrameIsFull) {
  ovtest::StartedWorld world;
  ov::Splash *p_banner = new ov::Splash;
  ov::SplashOrvane *p_logo = new ov::SplashOrvane(Vector(40, 12));
  struct Case {
    ov::Object *p_object;
    int frames, width, height;
    ov::Color color;
    std::string label;
    int slowdown;
  } cases[] = {{p_banner, 2, 47, 8, ov::GREEN, "splash", 1},
               {p_logo, 2, 11, 7, ov::BLUE, "splash-orvane", 2}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    ov::Sprite *p_sprite = c.p_object->getAnimation().getSprite();
    ASSERT_NE(p_sprite, nullptr);
    EXPECT_EQ(p_sprite->getFrameCount(), c.frames);
    EXPECT_EQ(p_sprite->getWidth(), c.width);
    EXPECT_EQ(p_sprite->getHeight(), c.height);
    EXPECT_EQ(p_sprite->getColor(), c.color);
    EXPECT_EQ(p_sprite->getLabel(), c.label);
    EXPECT_EQ(p_sprite->getSlowdown(), c.slowdown);
    for (int f = 0; f < c.frames; f++) {
      ov::Frame frame = p_sprite->getFrame(f);
      EXPECT_EQ(frame.getString().size(), (size_t)(c.width * c.height));
      EXPECT_NE(frame.getString().find_first_not_of(' '), std::string::npos);
    }
    EXPECT_NE(p_sprite->getFrame(0).getString(), p_sprite->getFrame(1).getString());
  }
  EXPECT_EQ(p_banner->getAnimation().getSlowdownCount(), -1);  // Frozen on its letter style.
}

// A real key typed into the show's window ends it long before its end. The
// long frame time makes the show last 18 s, so the key has time to arrive.
TEST(SplashWindow, TypedKeyEndsTheShow) {
  setenv("ORVANE_CONFIG", "/nonexistent/ov-config.txt", 1);
  ovtest::LogCapture log(false);
  ovtest::setConfig("window_title:Orvane splash test,frame_time:200,");
  ov::GameManager &gm = ov::GameManager::getInstance();
  ASSERT_EQ(gm.startUp(), 0);
  sf::RenderWindow *p_window = ov::DisplayManager::getInstance().getWindow();
  ASSERT_NE(p_window, nullptr);
  std::string window_id = std::to_string((unsigned long)p_window->getSystemHandle());

  // There is no window manager: the window takes the focus from us once the
  // loop has mapped it, then gets its key.
  int typed = -1;
  std::thread typist([window_id, &typed] {
    std::string quiet = " >/dev/null 2>&1";
    for (int i = 0; i < 100; i++) {
      if (std::system(("timeout 2 xdotool windowfocus --sync " + window_id + quiet).c_str()) == 0)
        break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    typed = std::system(("xdotool key --window " + window_id + " space" + quiet).c_str());
  });
  int result = ov::splash();
  typist.join();

  EXPECT_EQ(typed, 0);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(gm.getGameOver());
  EXPECT_LT(gm.getStepCount(), 90);
  EXPECT_EQ(ov::WorldManager::getInstance().objectsOfType("Splash").getCount(), 0);
  EXPECT_EQ(ov::WorldManager::getInstance().objectsOfType("SplashOrvane").getCount(), 0);
  gm.shutDown();
}

}  // namespace
