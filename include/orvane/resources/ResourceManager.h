#ifndef OV_RESOURCE_MANAGER_H
#define OV_RESOURCE_MANAGER_H

#include <string>

#include <orvane/audio/Music.h>
#include <orvane/audio/Sound.h>
#include <orvane/core/Manager.h>
#include <orvane/graphics/Sprite.h>

namespace ov {

const int MAX_SPRITES = 1000;
const int MAX_SOUNDS = 100;
const int MAX_MUSICS = 50;

/// Loads the game's assets once and hands them out by label. Owns every
/// sprite, sound and music it loads; objects and animations only point at them.
class ResourceManager : public Manager {
 public:
  static ResourceManager &getInstance();
  ~ResourceManager();

  int startUp() override;
  void shutDown() override;

  /// Reads a sprite file and keeps the sprite under the label. On any error the
  /// table is left as it was and -1 is returned.
  int loadSprite(std::string filename, std::string label);
  /// Destroys the first sprite with the label; -1 when there is none.
  int unloadSprite(std::string label);
  /// The first sprite loaded under the label, or nullptr.
  Sprite *getSprite(std::string label) const;

  /// Loads a sound effect into the next free entry under the label.
  int loadSound(std::string filename, std::string label);
  /// Removes the first sound with the label; later entries move down one
  /// place. -1 when there is none.
  int unloadSound(std::string label);
  /// The first sound with the label, or nullptr.
  Sound *getSound(std::string label);

  /// Opens a music stream in the next free entry under the label, which must
  /// not be empty.
  int loadMusic(std::string filename, std::string label);
  /// Takes the label off the first music that has it. The entry keeps its
  /// place and its stream, and its slot is not reused. -1 when there is none.
  int unloadMusic(std::string label);
  /// The first music with the label, or nullptr.
  Music *getMusic(std::string label);

 private:
  ResourceManager();
  ResourceManager(const ResourceManager &) = delete;
  void operator=(const ResourceManager &) = delete;

  // False, with the message, when the manager is not started.
  bool checkStarted() const;
  void unloadAllSprites();

  Sprite *p_sprite[MAX_SPRITES];
  int sprite_count;
  Sound sound[MAX_SOUNDS];
  int sound_count;
  Music music[MAX_MUSICS];
  int music_count;
};

}  // namespace ov

#endif
