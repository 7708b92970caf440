#ifndef OV_ANIMATION_H
#define OV_ANIMATION_H

#include <string>

#include <orvane/geometry/Box.h>
#include <orvane/geometry/Vector.h>
#include <orvane/graphics/Sprite.h>

namespace ov {

/// One object's playback of a sprite: the frame shown next and the steps
/// spent on it. The sprite is not owned; the resource manager keeps it.
class Animation {
 public:
  Animation();

  /// The sprite's label, frame index and slowdown count as "key:value," items,
  /// when attr selects them ("ALL", "ANIMATION,", or "" while modified).
  virtual std::string serialize(std::string attr);
  /// Applies those items; a label no sprite has still becomes the name. 0.
  virtual int deserialize(std::string text);

  /// Also takes the sprite's label as the name and starts at frame 0.
  void setSprite(Sprite *p_new_sprite);
  Sprite *getSprite() const;

  void setName(std::string new_name);
  std::string getName() const;
  void setIndex(int new_index);
  int getIndex() const;
  /// -1 freezes the animation on its current frame.
  void setSlowdownCount(int new_slowdown_count);
  int getSlowdownCount() const;
  bool isModified() const;

  /// Draws the current frame centred on the position, then advances.
  int draw(Vector position);

  /// The sprite's extent centred on the object's position (relative to it).
  Box getBox() const;

 private:
  Sprite *p_sprite;
  int index;
  int slowdown_count;
  std::string name;
  bool modified;
};

}  // namespace ov

#endif
