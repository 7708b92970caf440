/*
 * Builds the hazard object: typed PAINFUL_COLLISION_TYPE and given SOFT solidness in the world.
 */
#include "PainfulCollision.h"

PainfulCollision::PainfulCollision() {
  setType(PAINFUL_COLLISION_TYPE);
  setSolidness(ov::SOFT);
}
