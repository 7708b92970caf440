#ifndef OV_PATH_PATHMANAGER_FORWARD_H
#define OV_PATH_PATHMANAGER_FORWARD_H

// The old place of this header, kept for games that include it: path searches
// now live with the world they search.

#include <orvane/world/PathManager.h>

#endif
