#include <orvane/effects/SplashOrvane.h>

#include <orvane/effects/Splash.h>
#include <orvane/events/EventKeyboard.h>
#include <orvane/events/EventStep.h>
#include <orvane/loop/GameManager.h>
#include <orvane/world/WorldManager.h>

#include "effects/splash_helpers.h"

namespace ov {

namespace {

const int FLYING_WIDTH = 11;
const int FLYING_HEIGHT = 7;
const int RESTING_WIDTH = 9;
const int RESTING_HEIGHT = 6;
const int RISE_STEPS = 30;
const int POSE_AT = -15;  // Countdown at which it takes the resting pose.
const int END_AT = -45;   // Countdown at which the show ends.
const int START_BELOW_VIEW = 6;

// A winged orb, wings up then wings down.
const char *const FLYING_ROWS[] = {
    // Frame 0.
    "\\\\       //",
    " \\\\  _  // ",
    "  \\\\(O)//  ",
    "   `( )`   ",
    "    / \\    ",
    "   '   '   ",
    "           ",
    // Frame 1.
    "           ",
    "     _     ",
    " ___(O)___ ",
    "/__ ( ) __\\",
    "    / \\    ",
    "   '   '   ",
    "           ",
};

// The same orb standing with its wings folded.
const char *const RESTING_ROWS[] = {
    "    _    ", "   (O)   ", "  /( )\\  ", " |(   )| ", "  \\/ \\/  ", " _/   \\_ ",
};

}  // namespace

SplashOrvane::SplashOrvane(Vector where) : target(where), countdown(RISE_STEPS) {
  p_sprite = spriteFromRows(FLYING_ROWS, 2, FLYING_WIDTH, FLYING_HEIGHT, BLUE, "splash-orvane");
  p_sprite->setSlowdown(2);
  Animation flying;
  flying.setSprite(p_sprite.get());
  setAnimation(flying, true);
  setType("SplashOrvane");
  setSolidness(SPECTRAL);

  Box view = WorldManager::getInstance().getView();
  Vector start(where.getX(), view.getCorner().getY() + view.getVertical() + START_BELOW_VIEW);
  setPosition(start);
  setVelocity(Vector(0, -(start.getY() - target.getY()) / RISE_STEPS));

  registerInterest(STEP_EVENT);
  registerInterest(KEYBOARD_EVENT);
}

SplashOrvane::~SplashOrvane() {
  unregisterInterest(STEP_EVENT);
  unregisterInterest(KEYBOARD_EVENT);
}

// Swaps the flying logo for the resting one, one column to the left.
void SplashOrvane::rest() {
  std::unique_ptr<Sprite> p_resting =
      spriteFromRows(RESTING_ROWS, 1, RESTING_WIDTH, RESTING_HEIGHT, GREEN, "");
  Animation resting;
  resting.setSprite(p_resting.get());
  setAnimation(resting, true);
  p_sprite = std::move(p_resting);  // The flying sprite goes once nothing shows it.
  setPosition(getPosition() - Vector(1, 0));
}

int SplashOrvane::eventHandler(const Event *p_event) {
  int left = leaveShow(this, p_event);
  if (left != -1)
    return left;
  if (p_event->getType() != STEP_EVENT)
    return 0;

  countdown--;
  // Arrived when within half a move of the target: thirty equal float moves
  // can end a hair short of it, and one more would take it a row too far.
  if (countdown <= 0 && getPosition().getY() <= target.getY() + getSpeed() / 2)
    setVelocity(Vector(0, 0));
  if (countdown == POSE_AT)
    rest();
  if (countdown == END_AT) {
    GameManager::getInstance().setGameOver();
    WorldManager::getInstance().markForDelete(this);
  }
  return 1;
}

}  // namespace ov
