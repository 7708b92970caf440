#ifndef GRAVITY_FLIP_END_H
#define GRAVITY_FLIP_END_H

#include <string>

#include <orvane/world/Object.h>

const std::string END_TYPE = "end";

// The banner the player puts up the first time it reaches the victory flag.
class End : public ov::Object {
 public:
  End();
};

#endif
