// Sprite files: any bytes as a file handed to ResourceManager::loadSprite. A
// sprite that loads must hold frames of the header's size; it is drawn frame by
// frame (headless) and unloaded again. Files are UTF-8: widths and rows count
// code points, and a frame's cells write back as the bytes they were read from.
// A frame's colour maps, when it has them, give every cell a colour or none.

#include <cstdint>
#include <cstdio>
#include <string>

#include <orvane/core/Config.h>
#include <orvane/core/utf8.h>
#include <orvane/graphics/Frame.h>
#include <orvane/graphics/Sprite.h>
#include <orvane/resources/ResourceManager.h>
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const std::string path = [] {
    ovfuzz::startQuietLog(15);  // 15: the loaded frames are written out too.
    ov::Config::getInstance().loadConfig("headless:true,");
    ov::ResourceManager::getInstance().startUp();
    return ovfuzz::scratchFile("sprite.txt");
  }();
  ovfuzz::writeFile(path, data, size);

  ov::ResourceManager &resources = ov::ResourceManager::getInstance();
  if (resources.loadSprite(path, "fuzz") == 0) {
    ov::Sprite *p_sprite = resources.getSprite("fuzz");
    if (!p_sprite)
      __builtin_trap();  // Loaded but not found: the table is wrong.
    if (p_sprite->getFrameCount() < 1)
      __builtin_trap();  // A sprite that loads has a picture.
    for (int i = 0; i < p_sprite->getFrameCount(); i++) {
      ov::Frame frame = p_sprite->getFrame(i);
      // Every frame is exactly the size the header gave.
      if (frame.getWidth() != p_sprite->getWidth() || frame.getHeight() != p_sprite->getHeight() ||
          frame.getCells().size() != (size_t)frame.getWidth() * (size_t)frame.getHeight())
        __builtin_trap();
      // A file lets only UTF-8 through: its cells are code points that write
      // back as they were read.
      if (ov::utf8ToCodePoints(frame.getString()) != frame.getCells())
        __builtin_trap();
      // Colour maps are whole or absent: one colour (or none) per cell.
      size_t cells = frame.getCells().size();
      for (const ov::CellColors &colors : {frame.getForegrounds(), frame.getBackgrounds()})
        if (!colors.empty() && colors.size() != cells)
          __builtin_trap();
      p_sprite->draw(i, ov::Vector(1, 1), p_sprite->getTransparency());
    }
    if (resources.unloadSprite("fuzz") != 0)
      __builtin_trap();
  }
  return 0;
}
