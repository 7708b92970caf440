// Attribute text: any bytes applied with deserialize to a fresh Object and a
// fresh ViewObject; both are then written back, drawn (headless) and moved
// through one world update, which also destroys them.

#include <cstdint>
#include <string>

#include <orvane/core/Config.h>
#include <orvane/resources/ResourceManager.h>
#include <orvane/world/Object.h>
#include <orvane/world/ViewObject.h>
#include <orvane/world/WorldManager.h>
#include "fuzz_support.h"

namespace {

// A sprite the texts can name ("sprite_name:saucer,"), so that setting a
// sprite, its frame index and slowdown count are reached too.
const char SAUCER[] =
    "<HEADER>\nframes 2\nwidth 5\nheight 2\ncolor green\nslowdown 4\ntransparency #\n</HEADER>\n"
    "<BODY>\n_/O\\_\n#-o-#\nend\n_/o\\_\n#-O-#\nend\n</BODY>\n<FOOTER>\nversion 1\n</FOOTER>\n";

void setUp() {
  ovfuzz::startQuietLog(30);
  ov::Config::getInstance().loadConfig("headless:true,");
  std::string sprite = ovfuzz::scratchFile("saucer.txt");
  ovfuzz::writeFile(sprite, (const uint8_t *)SAUCER, sizeof(SAUCER) - 1);
  ov::ResourceManager::getInstance().startUp();
  ov::WorldManager::getInstance().startUp();
  if (ov::ResourceManager::getInstance().loadSprite(sprite, "saucer") != 0)
    __builtin_trap();
}

void exercise(ov::Object *p_object, const std::string &text) {
  p_object->deserialize(text);
  p_object->serialize("");
  p_object->serialize("ALL");
  p_object->isModified();
  p_object->draw();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool ready = (setUp(), true);
  (void)ready;
  const std::string text((const char *)data, size);

  ov::WorldManager &world = ov::WorldManager::getInstance();
  ov::Object *p_object = new ov::Object;
  ov::ViewObject *p_view_object = new ov::ViewObject;
  exercise(p_object, text);
  exercise(p_view_object, text);
  world.markForDelete(p_object);
  world.markForDelete(p_view_object);
  world.update();
  if (world.getAllObjects(true).getCount() != 0)
    __builtin_trap();  // Marked objects outlived the step.
  return 0;
}
