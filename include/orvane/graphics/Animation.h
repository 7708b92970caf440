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
  /// Finds a loaded sprite by its label; null when none has it.
  using SpriteFinder = Sprite *(*)(std::string label);

  /// An animation of no sprite, at frame 0, with slowdown count 0.
  Animation();

  /// The sprite's label, frame index and slowdown count as "key:value," items,
  /// when attr selects them ("ALL", "ANIMATION,", or "" while modified).
  virtual std::string serialize(std::string attr);
  /// Applies those items, finding the sprite named through the sprite finder (see
  /// setSpriteFinder()); a label no sprite has still becomes the name. Text without
  /// these items changes nothing. 0.
  virtual int deserialize(std::string text);
  /// As deserialize(text), finding the sprite named with find_sprite; with a null
  /// finder no sprite is found, and the log says so. 0.
  int deserialize(std::string text, SpriteFinder find_sprite);
  ///@{
  /// Where deserialize(text) finds a sprite by label. An object's animation asks the
  /// resource manager; a bare animation has none (null) until given one, and uses the
  /// default finder meanwhile.
  void setSpriteFinder(SpriteFinder finder);
  SpriteFinder getSpriteFinder() const;
  ///@}
  ///@{
  /// The finder of every animation that was given none: the resource manager's
  /// lookup while it runs (set by its startUp(), cleared by its shutDown()), null
  /// otherwise.
  static void setDefaultSpriteFinder(SpriteFinder finder);
  static SpriteFinder getDefaultSpriteFinder();
  ///@}

  /// Plays the sprite from frame 0, taking its label as the name; null plays nothing. The
  /// sprite is not owned: the resource manager keeps it.
  void setSprite(Sprite *p_new_sprite);
  /// The sprite played, or null. Not owned: the resource manager keeps it.
  Sprite *getSprite() const;
  ///@{
  /// The label of the sprite played, written by serialize().
  void setName(std::string new_name);
  std::string getName() const;
  ///@}
  ///@{
  /// The frame shown next, from 0.
  void setIndex(int new_index);
  int getIndex() const;
  ///@}
  ///@{
  /// The draws spent on the current frame; the frame changes when it reaches the sprite's
  /// slowdown. -1 freezes the animation on its current frame.
  void setSlowdownCount(int new_slowdown_count);
  int getSlowdownCount() const;
  ///@}
  /// True when a setter changed something since the animation was made.
  bool isModified() const;
  /// Draws the current frame centred on the position (cells), then advances by the
  /// sprite's slowdown. 0 (also with no sprite), or -1 when the drawing failed.
  int draw(Vector position);

  /// The sprite's extent centred on the object's position (relative to it).
  Box getBox() const;

 private:
  Sprite *p_sprite;
  int index;
  int slowdown_count;
  std::string name;
  bool modified;
  SpriteFinder sprite_finder;
};

}  // namespace ov

#endif
