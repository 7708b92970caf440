#ifndef GRAVITY_FLIP_GAME_H
#define GRAVITY_FLIP_GAME_H

// Everything of the Gravity Flip game.

#include "AntiGravityUI.h"
#include "End.h"
#include "PainfulCollision.h"
#include "Player.h"
#include "Spike.h"
#include "Victory.h"
#include "Wall.h"
#include "level.h"

#endif
