#ifndef GRAVITY_FLIP_VICTORY_H
#define GRAVITY_FLIP_VICTORY_H

#include <string>

#include <orvane/world/Object.h>

const std::string VICTORY_TYPE = "victory";

// The flag at the bottom of the level; touching it places the end marker.
class Victory : public ov::Object {
 public:
  Victory();
};

#endif
