/*
 * Steps through a sprite's frames as the sprite is drawn, and saves or restores the sprite name,
 * frame index and slowdown counter as text. Sprites are found by name through a finder function:
 * the animation's own, or else a default shared by all. Every setter marks the animation modified
 * only when the value changes, and serialize clears that mark.
 */
#include <orvane/graphics/Animation.h>

#include <climits>

#include <orvane/core/AttributeText.h>
#include <orvane/core/LogManager.h>
#include <orvane/core/text.h>

namespace ov {

// modified starts true, so the first serialize that checks it writes everything.
Animation::Animation()
    : p_sprite(nullptr), index(0), slowdown_count(0), modified(true), sprite_finder(nullptr) {}

// The name follows the new sprite's label and the frame goes back to 0. A null sprite keeps the
// old name.
void Animation::setSprite(Sprite *p_new_sprite) {
  if (p_new_sprite)
    setName(p_new_sprite->getLabel());
  p_sprite = p_new_sprite;
  setIndex(0);
  modified = true;
}

Sprite *Animation::getSprite() const { return p_sprite; }

void Animation::setName(std::string new_name) {
  if (new_name == name)
    return;
  name = new_name;
  modified = true;
}

std::string Animation::getName() const { return name; }

void Animation::setIndex(int new_index) {
  if (new_index == index)
    return;
  index = new_index;
  modified = true;
}

int Animation::getIndex() const { return index; }

void Animation::setSlowdownCount(int new_slowdown_count) {
  if (new_slowdown_count == slowdown_count)
    return;
  slowdown_count = new_slowdown_count;
  modified = true;
}

int Animation::getSlowdownCount() const { return slowdown_count; }

bool Animation::isModified() const { return modified; }

// Returns the sprite's draw result, or 0 without a sprite. A slowdown count of -1 holds the
// current frame. For example, with a sprite slowdown of 3 and 4 frames, the frame moves on every
// third draw, and after index 3 it goes back to 0.
int Animation::draw(Vector position) {
  if (!p_sprite)
    return 0;
  int result = p_sprite->draw(index, position, p_sprite->getTransparency());
  if (slowdown_count == -1)
    return result;

  // Each frame stays for slowdown draws; a slowdown of 0 acts like 1. Counted
  // in 64 bits so that counters set to the largest int still wrap to 0.
  long long next_count = (long long)slowdown_count + 1;
  // Past INT_MAX the count is not stored, and the test below still resets it to 0.
  if (next_count <= INT_MAX)
    setSlowdownCount((int)next_count);
  if (next_count < p_sprite->getSlowdown())
    return result;
  setSlowdownCount(0);
  long long next_index = (long long)index + 1;
  if (next_index <= INT_MAX)
    setIndex((int)next_index);
  // Also catches an index set from outside beyond the frame count.
  if (next_index >= p_sprite->getFrameCount())
    setIndex(0);
  return result;
}

// Returns "" unless serialSelects accepts the attribute list. The output looks like
// "sprite_name:ship,sprite_index:2,sprite_slowdown_count:0,".
std::string Animation::serialize(std::string attr) {
  if (!serialSelects(attr, "ANIMATION,", modified))
    return "";
  modified = false;
  // Without a sprite the stored name stands in for its label.
  std::string label = p_sprite ? p_sprite->getLabel() : name;
  return "sprite_name:" + label + ",sprite_index:" + toString(index) +
         ",sprite_slowdown_count:" + toString(slowdown_count) + ",";
}

namespace {
// Shared by every Animation and null until setDefaultSpriteFinder is called.
Animation::SpriteFinder default_sprite_finder = nullptr;
}  // namespace

// The animation's own finder wins over the shared default.
int Animation::deserialize(std::string text) {
  return deserialize(text, sprite_finder ? sprite_finder : default_sprite_finder);
}

// Each key is optional and the result is always 0. The sprite is set first because setSprite
// resets the index to 0, so a sprite_index in the text still takes effect. The name is stored even
// when no sprite is found.
int Animation::deserialize(std::string text, SpriteFinder find_sprite) {
  LogManager &log = LogManager::getInstance();
  AttributeText items(text);
  std::string value = items.get("sprite_name");
  if (!value.empty()) {
    log.writeLog(20, "Animation::deserialize(): sprite_name is '%s'", value.c_str());
    if (!find_sprite)
      log.writeLog("Animation::deserialize(): Error! No sprite finder to look '%s' up.",
                   value.c_str());
    Sprite *p_found = find_sprite ? find_sprite(value) : nullptr;
    if (p_found)
      setSprite(p_found);
    else
      log.writeLog("Animation::Match(): Sprite '%s' not found", value.c_str());
    setName(value);
  }
  value = items.get("sprite_index");
  if (!value.empty()) {
    log.writeLog(20, "Animation::deserialize(): sprite_index is %d", toInt(value));
    setIndex(toInt(value));
  }
  value = items.get("sprite_slowdown_count");
  if (!value.empty()) {
    log.writeLog(20, "Animation::deserialize(): sprite_slowdown_count is %d", toInt(value));
    setSlowdownCount(toInt(value));
  }
  return 0;
}

void Animation::setSpriteFinder(SpriteFinder finder) { sprite_finder = finder; }

Animation::SpriteFinder Animation::getSpriteFinder() const { return sprite_finder; }

void Animation::setDefaultSpriteFinder(SpriteFinder finder) { default_sprite_finder = finder; }

Animation::SpriteFinder Animation::getDefaultSpriteFinder() { return default_sprite_finder; }

// The box is centred on the object's position: a 4 by 2 sprite gives corner (-2,-1) with size 4 by
// 2. Without a sprite the box is just under one cell.
Box Animation::getBox() const {
  if (!p_sprite)
    return Box(Vector(-0.5f, -0.5f), 0.99f, 0.99f);
  float width = (float)p_sprite->getWidth();
  float height = (float)p_sprite->getHeight();
  return Box(Vector(-width / 2, -height / 2), width, height);
}

}  // namespace ov
