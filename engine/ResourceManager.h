#ifndef OV_RESOURCE_MANAGER_H
#define OV_RESOURCE_MANAGER_H

#include <string>

#include "Manager.h"
#include "Sprite.h"

namespace ov {

const int MAX_SPRITES = 1000;

// Loads the game's assets once and hands them out by label. Owns every
// sprite it loads; objects and animations only point at them.
class ResourceManager : public Manager {
 public:
  static ResourceManager &getInstance();
  ~ResourceManager();

  int startUp() override;
  void shutDown() override;

  // Reads a sprite file and keeps the sprite under the label. On any error the
  // table is left as it was and -1 is returned.
  int loadSprite(std::string filename, std::string label);
  // Destroys the first sprite with the label; -1 when there is none.
  int unloadSprite(std::string label);
  // The first sprite loaded under the label, or nullptr.
  Sprite *getSprite(std::string label) const;

 private:
  ResourceManager();
  ResourceManager(const ResourceManager &) = delete;
  void operator=(const ResourceManager &) = delete;

  void unloadAllSprites();

  Sprite *p_sprite[MAX_SPRITES];
  int sprite_count;
};

}  // namespace ov

#endif
