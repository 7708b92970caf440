#ifndef GRAVITY_FLIP_LEVEL_H
#define GRAVITY_FLIP_LEVEL_H

#include <orvane/geometry/Vector.h>

// Loads the game's eight sprites; the result is that of the last load. A
// sprite that fails leaves its objects without a picture, and the game runs.
int loadResources();

// Sizes the world for the level: a boundary of 208 x 5000 cells, with a view
// of 80 x 50 at its top-left corner.
void sizeWorld();

// Builds the one level: the player, 2871 walls, 673 spikes, the victory flag
// and the displays of the charge, the play time and the deaths. Call after
// the world boundary and view are set.
void populateWorld();

// Where the victory flag stands, near the bottom of the level (cells).
ov::Vector victoryPosition();

// Where the end banner goes up when the player reaches the flag: beside it,
// in the room the level leaves for the banner (cells).
ov::Vector endBannerPosition();

#endif
