#ifndef GRAVITY_FLIP_WALL_H
#define GRAVITY_FLIP_WALL_H

#include <string>

#include <orvane/world/Object.h>

// The one spelling of the wall type: walls set it, the player tests for it.
const std::string WALL_TYPE = "wall";

// A piece of floor, ceiling or side wall. SOFT like the player, so the world
// never stops the player here: the player's own movement code does.
class Wall : public ov::Object {
 public:
  Wall();
};

#endif
