#include "Wall.h"

#include <orvane/world/WorldManager.h>

Wall::Wall() {
  setSprite("spr_wall");
  setType(WALL_TYPE);
  // Parked near the bottom of the world until the level moves it into place.
  float bottom = ov::WorldManager::getInstance().getBoundary().getVertical();
  setPosition(ov::Vector(5, bottom - 7));
  setSolidness(ov::SOFT);
}
