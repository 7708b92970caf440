#ifndef OV_RESOURCES_REX_SPRITE_H
#define OV_RESOURCES_REX_SPRITE_H

// REXPaint pictures as sprites: the resource manager's reader of .xp files.

#include <string>

#include <orvane/graphics/Sprite.h>

namespace ov {

/// Whether the file name ends in ".xp" (any case): a REXPaint picture.
bool isRexPaintFile(const std::string &file);

/// The picture as a one-frame sprite whose cells carry their own foregrounds and
/// backgrounds (none where every layer is transparent); none (logged) for a file it refuses.
Sprite *loadRexPaintSprite(const std::string &file);

}  // namespace ov

#endif
