// Builds and links against Orvane the way a game outside this tree would, and
// starts the whole engine (headless, from the ov-config.txt copied beside it)
// so that every manager's code is linked, then loads the sprite copied beside it.
#include <orvane/orvane.h>

#include <cstdio>

int main() {
  ov::GameManager &game = ov::GameManager::getInstance();
  if (game.startUp() != 0)
    return 1;
  int loaded = ov::ResourceManager::getInstance().loadSprite("sprites/dot.txt", "dot");
  game.shutDown();
  if (loaded != 0 || !ov::Config::getInstance().getHeadless()) {
    std::puts("orvane consumer: the assets beside the program were not found");
    return 1;
  }
  std::puts("orvane consumer: ok");
  return 0;
}
