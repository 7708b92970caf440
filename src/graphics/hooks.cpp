/*
 * Keeps one function pointer per query, set by the module that can answer it; each query calls its
 * pointer when set and otherwise returns a fixed default.
 */
#include "graphics/hooks.h"

namespace ov {
namespace graphics_hooks {

namespace {
// Constant-initialized: set before any constructor of another file can run.
ViewCornerSource view_corner_source = nullptr;
// Null until a setter runs; passing null again brings back the default answer.
ObjectCountSource object_count_source = nullptr;
KeyRepeatOffSource key_repeat_off_source = nullptr;
SpriteFinder sprite_finder = nullptr;
}  // namespace

void setViewCornerSource(ViewCornerSource source) { view_corner_source = source; }
void setObjectCountSource(ObjectCountSource source) { object_count_source = source; }
void setKeyRepeatOffSource(KeyRepeatOffSource source) { key_repeat_off_source = source; }
void setSpriteFinder(SpriteFinder finder) { sprite_finder = finder; }

Vector viewCorner() { return view_corner_source ? view_corner_source() : Vector(0, 0); }
int objectCount() { return object_count_source ? object_count_source() : 0; }
// With no source, && short-circuits to false, so key repeat is left on.
bool keyRepeatOff() { return key_repeat_off_source && key_repeat_off_source(); }
Sprite *findSprite(std::string label) { return sprite_finder ? sprite_finder(label) : nullptr; }

}  // namespace graphics_hooks
}  // namespace ov
