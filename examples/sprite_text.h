// For the demos that carry their sprites in the source: loads sprite text the
// way the loader reads files, through a temporary file.
#ifndef OV_EXAMPLES_SPRITE_TEXT_H
#define OV_EXAMPLES_SPRITE_TEXT_H

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include <orvane/resources/ResourceManager.h>

// The loader's result: 0 when the sprite loaded, -1 when not.
inline int loadSpriteText(const char *text, const char *label) {
  char name[] = "/tmp/orvane-sprite-XXXXXX";
  int fd = mkstemp(name);
  if (fd < 0)
    return -1;
  close(fd);
  {
    std::ofstream file(name);
    file << text;
  }
  int result = ov::ResourceManager::getInstance().loadSprite(name, label);
  std::remove(name);
  return result;
}

#endif
