// Gravity Flip: start the engine, load the sprites, size the world and the
// view for the level, build it, run until the window closes, shut down.

#include <cstdio>
#include <cstdlib>
#include <string>

#include <orvane/core/Config.h>
#include <orvane/core/LogManager.h>
#include <orvane/loop/GameManager.h>
#include "level.h"

namespace {

// The file the log manager writes to: ORVANE_LOG, else the configured one.
std::string logFileName() {
  const char *p_name = std::getenv("ORVANE_LOG");
  return p_name ? p_name : ov::Config::getInstance().getLogfile();
}

}  // namespace

int main(int, char **) {
  ov::GameManager &game = ov::GameManager::getInstance();
  if (game.startUp() != 0) {
    ov::LogManager::getInstance().writeLog("Error starting game manager!");
    game.shutDown();
    // The reason is in the log; the terminal only says where to look.
    std::fprintf(stderr, "gravity-flip: could not start; see %s\n", logFileName().c_str());
    return 1;
  }

  loadResources();

  sizeWorld();
  populateWorld();

  game.run();
  game.shutDown();
  return 0;
}
