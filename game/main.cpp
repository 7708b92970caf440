// Gravity Flip: start the engine, load the sprites, size the world and the
// view for the level, build it, run until the window closes, shut down.

#include <orvane/core/LogManager.h>
#include <orvane/loop/GameManager.h>
#include "level.h"

int main(int, char **) {
  ov::GameManager &game = ov::GameManager::getInstance();
  if (game.startUp() != 0) {
    ov::LogManager::getInstance().writeLog("Error starting game manager!");
    // The engine has already said why on stderr, and where its log is.
    game.shutDown();
    return 1;
  }

  loadResources();

  sizeWorld();
  populateWorld();

  game.run();
  game.shutDown();
  return 0;
}
