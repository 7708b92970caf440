// Plays Gravity Flip through the X server's test extension, the way a user's
// keyboard and mouse reach the game, so that a run can be recorded with
// ORVANE_RECORD:
//
//   drive_game random STEPS [SEED]   random keys and mouse for STEPS steps
//   drive_game tour                  walks right onto the spikes, then jumps
//                                    and flips gravity at the start, pauses
//                                    (P, then Escape) and restarts (R)
//
// It runs from the directory holding the sprites and the font, as the game
// does, and needs a display (a virtual one will do); only random play can do
// without one, with "headless:true," in the configuration. The driver is no object
// in the world, since an object would change the world a recording checks: it
// rides on the clock seam instead and acts at the first clock reading of each
// loop iteration, before the input manager reads the window.

#include <SFML/Graphics/RenderWindow.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <orvane/orvane.h>
#include "Player.h"
#include "level.h"
#include "platform/platform.h"

// Last: Xlib's macros (None, Status, ...) would break the SFML headers.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

enum Key { LEFT, RIGHT, JUMP, FLIP, KEY_COUNT };
const KeySym GAME_KEYS[KEY_COUNT] = {XK_a, XK_d, XK_w, XK_space};
const int GAME_ENGINE_KEYS[KEY_COUNT] = {ov::Keyboard::A, ov::Keyboard::D, ov::Keyboard::W,
                                         ov::Keyboard::SPACE};
// Keys the game ignores, pressed at random too: they go through the same path.
const KeySym OTHER_KEYS[] = {XK_Left, XK_Right, XK_Up, XK_Down, XK_Return,
                             XK_q,    XK_e,     XK_1,  XK_F1,   XK_Shift_L};

class Driver : public ov::platform::TimeSource {
 public:
  Driver(Display *p_x_display, bool random_input, int steps, unsigned int seed)
      : p_display(p_x_display), random_mode(random_input), max_steps(steps), random(seed) {}

  std::int64_t nowMicroseconds() override {
    int step = ov::GameManager::getInstance().getStepCount();
    if (running && step != last_step) {
      last_step = step;
      act(step);
    }
    return ov::platform::systemMicroseconds();
  }
  void sleepMilliseconds(int ms) override { ov::platform::systemSleepMilliseconds(ms); }

  // Lets go of everything, so that the X server is left as found.
  void releaseAll() {
    if (!p_display)
      return;
    for (auto &held : held_keys)
      if (held.second)
        XTestFakeKeyEvent(p_display, held.first, False, CurrentTime);
    for (int button = 1; button <= 3; button++)
      if (held_buttons[button])
        XTestFakeButtonEvent(p_display, button, False, CurrentTime);
    XSync(p_display, False);
  }

  bool running = false;
  bool headless = false;
  bool finished = false;

 private:
  void act(int step) {
    if (step == 0)
      focusWindow();
    if (random_mode && headless)
      deliverRandomly();
    else if (random_mode)
      playRandomly();
    else
      steer(step);
    if (p_display)
      XSync(p_display, False);
    if (step + 1 >= max_steps || finished)
      ov::GameManager::getInstance().setGameOver(true);
  }

  void focusWindow() {
    sf::RenderWindow *p_window = ov::DisplayManager::getInstance().getWindow();
    if (!p_window)
      return;
    window = (Window)p_window->getSystemHandle();
    Window child;
    XTranslateCoordinates(p_display, window, DefaultRootWindow(p_display), 0, 0, &window_x,
                          &window_y, &child);
    window_width = (int)p_window->getSize().x;
    window_height = (int)p_window->getSize().y;
    XTestFakeMotionEvent(p_display, -1, window_x + window_width / 2, window_y + window_height / 2,
                         CurrentTime);
    XSetInputFocus(p_display, window, RevertToPointerRoot, CurrentTime);
  }

  void setKey(KeySym symbol, bool down) {
    KeyCode code = XKeysymToKeycode(p_display, symbol);
    if (code == 0 || held_keys[code] == down)
      return;
    held_keys[code] = down;
    XTestFakeKeyEvent(p_display, code, down ? True : False, CurrentTime);
  }

  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; }

  void playRandomly() {
    for (KeySym symbol : GAME_KEYS)
      if (chance(0.08))
        setKey(symbol, !held_keys[XKeysymToKeycode(p_display, symbol)]);
    for (KeySym symbol : OTHER_KEYS)
      if (chance(0.01))
        setKey(symbol, !held_keys[XKeysymToKeycode(p_display, symbol)]);
    if (window && chance(0.05))
      XTestFakeMotionEvent(
          p_display, -1, window_x + std::uniform_int_distribution<int>(0, window_width - 1)(random),
          window_y + std::uniform_int_distribution<int>(0, window_height - 1)(random), CurrentTime);
    int button = std::uniform_int_distribution<int>(1, 3)(random);
    if (window && chance(0.02)) {
      held_buttons[button] = !held_buttons[button];
      XTestFakeButtonEvent(p_display, (unsigned int)button, held_buttons[button], CurrentTime);
    }
  }

  // Without a window there is no X input to read: the random keys and mouse
  // events go straight to the point where the input manager delivers them
  // (and where a recording notes them), the way its window polling would,
  // with a held-down event each step for every held key.
  void deliverRandomly() {
    ov::InputManager &input = ov::InputManager::getInstance();
    auto deliver = [&input](const ov::Event &event) { input.deliver(&event); };
    std::uniform_int_distribution<int> any_key(-1, 120);
    for (int i = 0; i < 2; i++) {
      if (!chance(0.15))
        continue;
      int key = chance(0.7) ? GAME_ENGINE_KEYS[std::uniform_int_distribution<int>(0, 3)(random)]
                            : any_key(random);
      bool down = !held_engine_keys[key];
      held_engine_keys[key] = down;
      ov::EventKeyboard keyboard;
      keyboard.setKey((ov::Keyboard::Key)key);
      keyboard.setKeyboardAction(down ? ov::KEY_PRESSED : ov::KEY_RELEASED);
      deliver(keyboard);
    }
    if (chance(0.05)) {
      ov::EventMouse mouse;
      mouse.setMouseAction(chance(0.5) ? ov::MOVED : ov::CLICKED);
      mouse.setMouseButton((ov::Mouse::Button)std::uniform_int_distribution<int>(-1, 2)(random));
      mouse.setMousePosition(ov::Vector(std::uniform_real_distribution<float>(0, 80)(random),
                                        std::uniform_real_distribution<float>(0, 50)(random)));
      deliver(mouse);
    }
    for (auto &held : held_engine_keys)
      if (held.second) {
        ov::EventKeyboard keyboard;
        keyboard.setKey((ov::Keyboard::Key)held.first);
        keyboard.setKeyboardAction(ov::KEY_DOWN);
        deliver(keyboard);
      }
  }

  // The tour, leg by leg; each leg holds keys until the player shows its goal
  // was met, so the timing of a real run does not matter.
  void steer(int step);
  void tap(KeySym symbol) {
    setKey(symbol, true);
    tapped = symbol;
  }

  int leg = 0;
  int leg_started = 0;
  KeySym tapped = 0;

  Display *p_display;
  bool random_mode;
  int max_steps;
  std::mt19937 random;
  int last_step = -1;
  Window window = 0;
  int window_x = 0, window_y = 0, window_width = 0, window_height = 0;
  std::map<KeyCode, bool> held_keys;
  std::map<int, bool> held_engine_keys;
  bool held_buttons[4] = {false, false, false, false};
};

void Driver::steer(int step) {
  Player *p_player = dynamic_cast<Player *>(ov::WorldManager::getInstance().getViewFollowing());
  if (!p_player)
    return;
  if (tapped) {  // A press lasts one step: the game acts on the press itself.
    setKey(tapped, false);
    tapped = 0;
    return;
  }
  float x = p_player->getPosition().getX();
  bool next = false;
  switch (leg) {
    case 0:  // Right along the floor and over its end, down onto the spikes.
      setKey(GAME_KEYS[RIGHT], true);
      next = x > 100;
      break;
    case 1:  // ... which send the player back to the start.
      next = x < 20;
      break;
    case 2:  // Stop; jump once landed.
      setKey(GAME_KEYS[RIGHT], false);
      if (p_player->isOnGround()) {
        tap(GAME_KEYS[JUMP]);
        next = true;
      }
      break;
    case 3:  // Landed again: flip gravity, up to the ceiling.
      next = step > leg_started + 5 && p_player->isOnGround();
      if (next)
        tap(GAME_KEYS[FLIP]);
      break;
    case 4:  // A while on the ceiling, walking left, then flip back.
      setKey(GAME_KEYS[LEFT], true);
      next = step > leg_started + 60;
      if (next) {
        setKey(GAME_KEYS[LEFT], false);
        tap(GAME_KEYS[FLIP]);
      }
      break;
    case 5:  // Let the charge refill a little, then pause ...
      next = step > leg_started + 30;
      if (next)
        tap(XK_p);
      break;
    case 6:  // ... with D held, which must not walk, and resume with Escape.
      setKey(GAME_KEYS[RIGHT], true);
      next = step > leg_started + 30;
      if (next)
        tap(XK_Escape);
      break;
    case 7:  // Walk right a while, then restart with R: back at the start.
      next = step > leg_started + 20;
      if (next) {
        setKey(GAME_KEYS[RIGHT], false);
        tap(XK_r);
      }
      break;
    default:  // Let the charge refill for a moment, then stop.
      if (step > leg_started + 60)
        finished = true;
      break;
  }
  if (next) {
    leg++;
    leg_started = step;
  }
}

}  // namespace

int main(int argc, char **argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  if (mode != "random" && mode != "tour") {
    std::fprintf(stderr, "usage: drive_game random STEPS [SEED] | drive_game tour\n");
    return 2;
  }
  int steps = mode == "tour" ? 3000 : (argc > 2 ? std::atoi(argv[2]) : 1000);
  unsigned int seed = argc > 3 ? (unsigned int)std::strtoul(argv[3], nullptr, 10) : 1;
  Display *p_display = XOpenDisplay(nullptr);
  if (!p_display && mode == "tour") {
    std::fprintf(stderr, "drive_game: cannot open the X display; run it under xvfb-run\n");
    return 1;
  }
  Driver driver(p_display, mode == "random", steps, seed);
  ov::platform::setTimeSource(&driver);

  ov::GameManager &game = ov::GameManager::getInstance();
  int status = 1;
  if (game.startUp() == 0) {
    driver.headless = ov::Config::getInstance().getHeadless();
    if (!driver.headless && !p_display) {
      std::fprintf(stderr, "drive_game: cannot open the X display; run it under xvfb-run\n");
      game.shutDown();
      return 1;
    }
    loadResources();
    sizeWorld();
    populateWorld();
    driver.running = true;
    game.run();
    driver.running = false;
    status = mode == "tour" && !driver.finished ? 3 : 0;
  }
  driver.releaseAll();
  game.shutDown();
  ov::platform::setTimeSource(nullptr);
  if (p_display)
    XCloseDisplay(p_display);
  return status;
}
