#include <orvane/effects/Splash.h>

#include <algorithm>

#include <orvane/core/Config.h>
#include <orvane/effects/SplashOrvane.h>
#include <orvane/events/EventKeyboard.h>
#include <orvane/events/EventStep.h>
#include <orvane/loop/GameManager.h>
#include <orvane/world/WorldManager.h>

#include "effects/splash_helpers.h"

namespace ov {

namespace {

const int BANNER_WIDTH = 47;
const int BANNER_HEIGHT = 8;
const int SLIDE_STEPS = 15;      // The banner moves on all but the last of these.
const int STOPPED_STEPS = 75;    // From stopping to leaving, the logo's whole show.
const int GAP_BEYOND_VIEW = 11;  // Extra columns the slide covers past the centre.
// The logo rests at the banner's right end, a row below its middle.
const int LOGO_X = 24;
const int LOGO_Y = 1;

// The engine's name in two letter styles: thin single strokes while it slides,
// then bold double strokes once it has stopped.
const char *const BANNER_ROWS[] = {
    // Frame 0.
    "                                               ",
    " .---.  .----.  \\     /    .    |\\    | .------",
    "/     \\ |     \\ \\     /   / \\   | \\   | |      ",
    "|     | |     |  \\   /   /   \\  |  \\  | |----  ",
    "|     | |----'   \\   /  /-----\\ |   \\ | |      ",
    "\\     / |   \\     \\ /   |     | |    \\| |      ",
    " '---'  |    \\     V    |     | |     | '------",
    "                                               ",
    // Frame 1.
    "                                               ",
    " /===\\  ||==\\\\  \\\\   //  //=\\\\  ||\\  || ||=====",
    "//   \\\\ ||   \\\\ \\\\   // //   \\\\ ||\\\\ || ||     ",
    "||   || ||   ||  \\\\ //  ||   || || \\\\|| ||==== ",
    "||   || ||==//   \\\\ //  ||===|| ||  \\|| ||     ",
    "\\\\   // ||  \\\\    \\\\//  ||   || ||   || ||     ",
    " \\===/  ||   \\\\    \\/   ||   || ||   || ||=====",
    "======= a game engine in text characters ======",
};

}  // namespace

std::unique_ptr<Sprite> spriteFromRows(const char *const rows[], int frame_count, int width,
                                       int height, Color color, std::string label) {
  std::unique_ptr<Sprite> p_sprite(new Sprite(frame_count));
  p_sprite->setWidth(width);
  p_sprite->setHeight(height);
  p_sprite->setColor(color);
  if (!label.empty())
    p_sprite->setLabel(label);
  for (int f = 0; f < frame_count; f++) {
    std::string text;
    for (int row = 0; row < height; row++) {
      std::string line = rows[f * height + row];
      line.resize((size_t)width, ' ');
      text += line;
    }
    p_sprite->addFrame(Frame(width, height, text));
  }
  return p_sprite;
}

Splash::Splash() : countdown(SLIDE_STEPS) {
  p_sprite = spriteFromRows(BANNER_ROWS, 2, BANNER_WIDTH, BANNER_HEIGHT, GREEN, "splash");
  Animation banner;
  banner.setSprite(p_sprite.get());
  banner.setSlowdownCount(-1);  // The letter style changes only when told.
  setAnimation(banner, true);
  setType("Splash");
  setSolidness(SPECTRAL);

  // Just beyond the view's right edge, centred vertically.
  Box view = WorldManager::getInstance().getView();
  Box own_box = getBox();
  float view_x = view.getCorner().getX();
  float view_y = view.getCorner().getY();
  setPosition(Vector(view_x + view.getHorizontal() + own_box.getHorizontal() / 2,
                     view_y + view.getVertical() / 2));

  // A speed that would cover the distance in frame_time / 2 steps; at least
  // one step, so that a frame time of 0 or 1 ms still gives a finite speed.
  float distance = view.getHorizontal() / 2 + own_box.getHorizontal() / 2 + GAP_BEYOND_VIEW;
  int steps = std::max(Config::getInstance().getFrameTime() / 2, 1);
  setVelocity(Vector(-distance / (float)steps, 0));

  registerInterest(STEP_EVENT);
  registerInterest(KEYBOARD_EVENT);
}

Splash::~Splash() {
  unregisterInterest(STEP_EVENT);
  unregisterInterest(KEYBOARD_EVENT);
}

int leaveShow(Object *p_o, const Event *p_event) {
  GameManager &game_manager = GameManager::getInstance();
  if (game_manager.getGameOver()) {
    WorldManager::getInstance().markForDelete(p_o);
    return 0;
  }
  if (p_event->getType() != KEYBOARD_EVENT)
    return -1;
  game_manager.setGameOver();
  WorldManager::getInstance().markForDelete(p_o);
  return 1;
}

int Splash::eventHandler(const Event *p_event) {
  if (leaveShow(this, p_event) != -1)
    return 0;
  if (p_event->getType() != STEP_EVENT)
    return 0;

  countdown--;
  if (countdown == 0) {
    Animation styled = getAnimation();
    styled.setIndex(1);
    setAnimation(styled, true);
    setVelocity(Vector(0, 0));
    Vector here = getPosition();
    new SplashOrvane(Vector(here.getX() + LOGO_X, here.getY() + LOGO_Y));
  } else if (countdown == -STOPPED_STEPS) {
    WorldManager::getInstance().markForDelete(this);
  }
  return 1;
}

}  // namespace ov
