/*
 * Constructs spikes; the shorter constructors delegate to the full one, defaulting to spr_spike1
 * at (0, 0).
 */
#include "Spike.h"

Spike::Spike() : Spike("spr_spike1") {}

Spike::Spike(std::string sprite_label) : Spike(sprite_label, ov::Vector(0, 0)) {}

Spike::Spike(std::string sprite_label, ov::Vector where) {
  setType(SPIKE_TYPE);
  setSprite(sprite_label);
  setPosition(where);
}
