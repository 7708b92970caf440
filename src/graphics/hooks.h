#ifndef OV_GRAPHICS_HOOKS_H
#define OV_GRAPHICS_HOOKS_H

// What drawing needs to know from the modules above it. The display takes
// world cells, so it needs the world's view; its frame statistics count the
// world's objects; a window made anew keeps key repeat off while the input
// manager runs; an animation read from text finds its sprite by label. Each
// module above installs its part when it is linked in; until then the answers
// are those of an empty world: view corner (0, 0), no objects, key repeat
// left on, no sprite.

#include <string>

#include <orvane/geometry/Vector.h>

namespace ov {

class Sprite;

namespace graphics_hooks {

using ViewCornerSource = Vector (*)();
using ObjectCountSource = int (*)();
using KeyRepeatOffSource = bool (*)();
using SpriteFinder = Sprite *(*)(std::string label);

void setViewCornerSource(ViewCornerSource source);      // By the world.
void setObjectCountSource(ObjectCountSource source);    // By the world.
void setKeyRepeatOffSource(KeyRepeatOffSource source);  // By the input manager.
void setSpriteFinder(SpriteFinder finder);              // By the resource manager.

Vector viewCorner();  // The top-left corner of the world's view, in world cells.
int objectCount();
bool keyRepeatOff();
Sprite *findSprite(std::string label);

}  // namespace graphics_hooks
}  // namespace ov

#endif
