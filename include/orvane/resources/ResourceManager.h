#ifndef OV_RESOURCE_MANAGER_H
#define OV_RESOURCE_MANAGER_H

#include <string>

#include <orvane/audio/Music.h>
#include <orvane/audio/Sound.h>
#include <orvane/core/Manager.h>
#include <orvane/graphics/Sprite.h>

namespace ov {

/// Most sprites the resource manager holds at once.
const int MAX_SPRITES = 1000;
/// Most sounds the resource manager holds at once.
const int MAX_SOUNDS = 100;
/// Most music entries the resource manager ever fills (unloading does not free one).
const int MAX_MUSICS = 50;

/// Loads the game's assets once and hands them out by label. Owns every
/// sprite, sound and music it loads; objects and animations only point at them.
class ResourceManager : public Manager {
 public:
  /// The one resource manager, made on first use.
  static ResourceManager &getInstance();
  /// Destroys every sprite still held.
  ~ResourceManager();

  /// Starts with empty tables. Always 0 (starting it again only logs).
  int startUp() override;
  /// Destroys every sprite and stops every sound and music.
  void shutDown() override;

  /// Reads a sprite file (the format is in docs/formats.md) and keeps the sprite under the
  /// label. A file whose name ends in ".xp" is a REXPaint picture: one frame whose cells carry
  /// their own foregrounds and backgrounds (see saveRexPaint()). 0; or -1 when not started,
  /// when MAX_SPRITES are held, or when the file cannot be opened or is broken (the log names
  /// the line, or the fault), and the table is left as it was.
  int loadSprite(std::string filename, std::string label);
  /// Destroys the first sprite with the label. 0, or -1 when there is none or the manager
  /// is not started. Objects still showing it must be given another sprite first.
  int unloadSprite(std::string label);
  /// The first sprite loaded under the label, or nullptr (logged). The resource manager
  /// keeps owning it until it is unloaded or the manager shuts down.
  Sprite *getSprite(std::string label) const;

  /// Loads a sound effect into the next free entry under the label. 0, or -1 when not
  /// started, when MAX_SOUNDS are held, or when the file cannot be read.
  int loadSound(std::string filename, std::string label);
  /// Removes the first sound with the label; later entries move down one place. 0, or -1
  /// when there is none or the manager is not started.
  int unloadSound(std::string label);
  /// The first sound with the label, or nullptr (logged). The resource manager owns it;
  /// the pointer stays valid until a sound is unloaded.
  Sound *getSound(std::string label);

  /// Opens a music stream in the next free entry under the label, which must not be
  /// empty. 0, or -1 when not started, when every entry is used, for an empty label, or
  /// when the file cannot be read.
  int loadMusic(std::string filename, std::string label);
  /// Takes the label off the first music that has it. The entry keeps its
  /// place and its stream, and its slot is not reused. -1 when there is none.
  int unloadMusic(std::string label);
  /// The first music with the label, or nullptr (logged). The resource manager owns it
  /// for the rest of the program.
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
