#ifndef GRAVITY_FLIP_SPIKE_H
#define GRAVITY_FLIP_SPIKE_H

#include <string>

#include <orvane/geometry/Vector.h>
#include <orvane/world/Object.h>

const std::string SPIKE_TYPE = "spike";

// Sends the player back to the start when it touches one. The sprite says
// which way it points: spr_spike1 up from a floor, spr_spike2 down from a
// ceiling, spr_spike3 left off a wall, spr_spike4 right off a wall.
class Spike : public ov::Object {
 public:
  Spike();
  explicit Spike(std::string sprite_label);
  Spike(std::string sprite_label, ov::Vector position);
};

#endif
