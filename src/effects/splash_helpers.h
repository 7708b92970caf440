#ifndef OV_SPLASH_HELPERS_H
#define OV_SPLASH_HELPERS_H

// Helpers the title show's objects share; not part of the engine's interface.

#include <memory>
#include <string>

#include <orvane/graphics/Color.h>
#include <orvane/graphics/Sprite.h>

namespace ov {

class Event;
class Object;

// For the show's objects, on each event: once the show is over the object
// leaves the world; a key ends the show. 0 when the show was already over,
// 1 when the key ended it, -1 when neither (the event is the object's own).
int leaveShow(Object *p_o, const Event *p_event);

// A sprite built in code rather than read from a file: frame_count frames of
// height rows each, taken in order from rows. Rows shorter than width are
// padded with spaces and longer ones cut, so every frame has the sprite's size.
// An empty label leaves the sprite's default one.
std::unique_ptr<Sprite> spriteFromRows(const char *const rows[], int frame_count, int width,
                                       int height, Color color, std::string label);

}  // namespace ov

#endif
