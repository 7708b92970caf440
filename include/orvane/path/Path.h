#ifndef OV_PATH_PATH_FORWARD_H
#define OV_PATH_PATH_FORWARD_H

// The old place of this header, kept for games that include it.

#include <orvane/graphics/Path.h>

#endif
