// A first game: the title show, then an '@' steered with the arrow keys.
// SPACE sets off sparks where it stands; Q quits. This is the program the
// README walks through.

#include <orvane/orvane.h>

namespace {

class Hero : public ov::Object {
 public:
  Hero() {
    setType("Hero");
    setPosition(ov::Vector(40, 12));
    registerInterest(ov::KEYBOARD_EVENT);
  }

  int eventHandler(const ov::Event *p_event) override {
    if (p_event->getType() != ov::KEYBOARD_EVENT)
      return 0;
    auto p_key = dynamic_cast<const ov::EventKeyboard *>(p_event);
    if (p_key->getKeyboardAction() != ov::KEY_PRESSED)
      return 1;
    switch (p_key->getKey()) {
      case ov::Keyboard::LEFTARROW: setVelocity(ov::Vector(-0.5f, 0)); break;
      case ov::Keyboard::RIGHTARROW: setVelocity(ov::Vector(0.5f, 0)); break;
      case ov::Keyboard::UPARROW: setVelocity(ov::Vector(0, -0.25f)); break;
      case ov::Keyboard::DOWNARROW: setVelocity(ov::Vector(0, 0.25f)); break;
      case ov::Keyboard::SPACE: ov::addParticles(ov::SPARKS, getPosition(), 1, ov::CUSTOM); break;
      case ov::Keyboard::Q: ov::GameManager::getInstance().setGameOver(); break;
      default: break;
    }
    return 1;
  }

  // Drawn as one character instead of a sprite.
  int draw() override {
    return ov::DisplayManager::getInstance().drawChar(getPosition(), '@', ov::YELLOW);
  }
};

}  // namespace

int main() {
  ov::GameManager &game = ov::GameManager::getInstance();
  if (game.startUp() != 0)  // Reads ov-config.txt, opens the window and orvane.log.
    return 1;
  ov::splash();             // Any key skips it; it leaves the game-over flag set,
  game.setGameOver(false);  // so clear that before the game's own loop.
  new Hero;                 // Objects enter the world as they are made; it owns them.
  game.run();               // Until setGameOver() or the window is closed.
  game.shutDown();
  return 0;
}
