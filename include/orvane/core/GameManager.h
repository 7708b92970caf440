#ifndef OV_CORE_GAME_MANAGER_FORWARD_H
#define OV_CORE_GAME_MANAGER_FORWARD_H

// The old place of this header, kept for games that include it.

#include <orvane/loop/GameManager.h>

#endif
