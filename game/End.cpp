/*
 * Builds the victory banner object, typed END_TYPE and drawn with the spr_end sprite.
 */
#include "End.h"

End::End() {
  setType(END_TYPE);
  setSprite("spr_end");
}
