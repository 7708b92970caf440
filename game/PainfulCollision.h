#ifndef GRAVITY_FLIP_PAINFUL_COLLISION_H
#define GRAVITY_FLIP_PAINFUL_COLLISION_H

#include <string>

#include <orvane/world/Object.h>

const std::string PAINFUL_COLLISION_TYPE = "painful collision";

// A soft, invisible hazard type kept for level designs that want one; the
// shipped level does not place any.
class PainfulCollision : public ov::Object {
 public:
  PainfulCollision();
};

#endif
