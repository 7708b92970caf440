#ifndef OV_CORE_UTILITY_FORWARD_H
#define OV_CORE_UTILITY_FORWARD_H

// The old place of the engine's free functions, kept for games that include
// it: each group now sits beside the module it belongs to.

#include <orvane/core/text.h>
#include <orvane/geometry/utility.h>
#include <orvane/graphics/utility.h>
#include <orvane/world/utility.h>

#endif
