#ifndef OV_REXPAINT_H
#define OV_REXPAINT_H

#include <string>

#include <orvane/graphics/Sprite.h>

namespace ov {

/// Writes frame 0 of the sprite as a one-layer REXPaint picture (.xp, gzip), the format
/// ResourceManager::loadSprite() reads back. Each cell's code point is written as its code
/// page 437 index (one that code page 437 lacks as '?', logged once per code point), with the
/// cell's own foreground (the sprite's colour where it has none) and its own background; a
/// cell without a background of its own, and one holding the sprite's transparent code point
/// (written as a blank), is magenta, REXPaint's transparent. Returns 0, or -1 (logged) when
/// the sprite has no frame, a frame larger than 4096 cells a side, or the file cannot be
/// written (no file is left then).
int saveRexPaint(std::string path, const Sprite &sprite);

}  // namespace ov

#endif
