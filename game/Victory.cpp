/*
 * Gives the victory flag its type and sprite; populateWorld positions it afterwards.
 */
#include "Victory.h"

Victory::Victory() {
  setType(VICTORY_TYPE);
  setSprite("spr_victory");
}
