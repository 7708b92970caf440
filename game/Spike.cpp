#include "Spike.h"

Spike::Spike() : Spike("spr_spike1") {}

Spike::Spike(std::string sprite_label) : Spike(sprite_label, ov::Vector(0, 0)) {}

Spike::Spike(std::string sprite_label, ov::Vector position) {
  setType(SPIKE_TYPE);
  setSprite(sprite_label);
  setPosition(position);
}
