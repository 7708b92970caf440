// Attribute text: any bytes applied with deserialize to a fresh Object and a
// fresh ViewObject; both are then written back, drawn (headless), their texts
// read into fresh objects again (which must write the same), and everything
// is moved through one world update, which also destroys it.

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
  // 20: every message of the readers; the text lookup's own tracing (25 and
  // up, a line per item per key) would cost more than all the rest.
  ovfuzz::startQuietLog(20);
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
  p_object->isModified();
  p_object->draw();
}

// Writing everything clears every flag, so nothing is left to write after it.
std::string writeAll(ov::Object *p_object) {
  std::string text = p_object->serialize("ALL");
  if (!p_object->serialize("").empty())
    __builtin_trap();
  return text;
}

// A text the engine wrote reads back into an object of the same kind that
// writes it again unchanged, once the first reading has rounded what it
// rounds (reals to six digits, the box to whole cells).
template <typename Kind>
void checkRoundTrip(ov::Object *p_original) {
  ov::WorldManager &world = ov::WorldManager::getInstance();
  Kind *p_first = new Kind;
  Kind *p_second = new Kind;
  p_first->deserialize(writeAll(p_original));
  std::string first = writeAll(p_first);
  p_second->deserialize(first);
  if (writeAll(p_second) != first)
    __builtin_trap();
  world.markForDelete(p_first);
  world.markForDelete(p_second);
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
  checkRoundTrip<ov::Object>(p_object);
  checkRoundTrip<ov::ViewObject>(p_view_object);
  world.markForDelete(p_object);
  world.markForDelete(p_view_object);
  world.update();
  if (world.getAllObjects(true).getCount() != 0)
    __builtin_trap();  // Marked objects outlived the step.
  return 0;
}
