// Damaged input, made by mutating good input with a fixed seed: sprite files
// and attribute texts with bytes dropped, changed, repeated or replaced by huge
// numbers. Whatever comes in, a sprite loads whole or not at all, and an
// object is left in a state it can write and read back. Under the sanitizer
// build these also catch overflow and memory faults on the way.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <orvane/graphics/Sprite.h>
#include <orvane/resources/ResourceManager.h>
#include <orvane/world/Object.h>
#include <orvane/world/ViewObject.h>
#include <orvane/world/WorldManager.h>
#include "TestSupport.h"

namespace {

const int ROUNDS = 300;

// Up to eight edits: a cut, an inserted or replaced byte from a troublesome
// set, a number at or beyond the int or float range (inserted, or in place of
// a value after a ':'), or a repeated piece of the text.
std::string damage(std::string text, std::mt19937 &rng) {
  static const char BYTES[] = "0123456789-+.:,;|\n\r\t #eE abcxyz\xff";
  auto byte = [&]() { return BYTES[rng() % (sizeof BYTES - 1)]; };
  static const char *const HUGE_NUMBERS[] = {"2147483647",
                                             "2147483648",
                                             "-2147483648",
                                             "-2147483649",
                                             "99999999999",
                                             "-99999999999",
                                             "1e39",
                                             "-1e39",
                                             "nan",
                                             "inf",
                                             "99999999999999999999999"};
  auto huge = [&]() {
    return std::string(HUGE_NUMBERS[rng() % (sizeof HUGE_NUMBERS / sizeof *HUGE_NUMBERS)]);
  };
  int edits = (int)(rng() % 8) + 1;
  for (int i = 0; i < edits; i++) {
    size_t at = text.empty() ? 0 : rng() % (text.size() + 1);
    switch (rng() % 6) {
      case 0:
        if (at < text.size())
          text.erase(at, rng() % 20);
        break;
      case 1: text.insert(at, 1, byte()); break;
      case 2:
        if (at < text.size())
          text[at] = byte();
        break;
      case 3: text.insert(at, huge()); break;
      case 4:
        if (!text.empty())
          text.insert(at, text.substr(rng() % text.size(), rng() % 40));
        break;
      case 5: {  // The value of a key chosen at random.
        std::vector<size_t> colons;
        for (size_t c = text.find(':'); c != std::string::npos; c = text.find(':', c + 1))
          colons.push_back(c);
        if (colons.empty())
          break;
        size_t colon = colons[rng() % colons.size()];
        size_t end = text.find_first_of(",\n", colon);
        if (end != std::string::npos)
          text.replace(colon + 1, end - colon - 1, huge());
        break;
      }
    }
  }
  return text;
}

std::string readFile(const std::string &name) {
  std::ifstream file(name, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(DamagedInput, SpriteFilesLoadWholeOrNotAtAll) {
  ovtest::StartedWorld world;
  ov::ResourceManager &resources = ov::ResourceManager::getInstance();
  ASSERT_EQ(resources.startUp(), 0);
  const std::string sources[] = {
      readFile(std::string(ORVANE_SOURCE_DIR) + "/sprites/player.txt"),
      readFile(std::string(ORVANE_SOURCE_DIR) + "/tests/data/saucer_sprite.txt")};
  ASSERT_FALSE(sources[0].empty());
  ASSERT_FALSE(sources[1].empty());
  std::mt19937 rng(2026);
  int loaded = 0;
  for (int round = 0; round < ROUNDS; round++) {
    std::string text = damage(sources[round % 2], rng);
    std::string file = ovtest::writeTempFile(text);
    int result = resources.loadSprite(file, "damaged");
    std::remove(file.c_str());
    ov::Sprite *p_sprite = resources.getSprite("damaged");
    SCOPED_TRACE("round " + std::to_string(round) + ", text:\n" + text);
    if (result != 0) {
      ASSERT_EQ(result, -1);
      ASSERT_EQ(p_sprite, nullptr);
      continue;
    }
    loaded++;
    ASSERT_NE(p_sprite, nullptr);
    ASSERT_GE(p_sprite->getFrameCount(), 1);
    for (int f = 0; f < p_sprite->getFrameCount(); f++) {
      ov::Frame frame = p_sprite->getFrame(f);
      ASSERT_EQ(frame.getWidth(), p_sprite->getWidth());
      ASSERT_EQ(frame.getHeight(), p_sprite->getHeight());
      ASSERT_EQ(frame.getCells().size(), (size_t)frame.getWidth() * (size_t)frame.getHeight());
    }
    ASSERT_EQ(resources.unloadSprite("damaged"), 0);
  }
  // Both outcomes were exercised, or the damage was too mild or too harsh.
  EXPECT_GT(loaded, 0);
  EXPECT_LT(loaded, ROUNDS);
}

// Reading never fails, and after any text the object is left in a state that
// survives writing and reading: the box is read back as whole cells, so the
// first copy may differ from the original, but a copy of the copy does not.
TEST(DamagedInput, AttributeTextLeavesObjectsThatWriteAndReadBack) {
  ovtest::StartedWorld world;
  ov::WorldManager &world_manager = ov::WorldManager::getInstance();
  std::mt19937 rng(7);
  for (int round = 0; round < ROUNDS; round++) {
    bool view = round % 2 == 1;
    auto make = [view]() -> ov::Object * { return view ? new ov::ViewObject : new ov::Object; };
    ov::Object *p_object = make();
    std::string text = damage(p_object->serialize("ALL"), rng);
    SCOPED_TRACE("round " + std::to_string(round) + ", text: " + text);
    EXPECT_EQ(p_object->deserialize(text), 0);

    ov::Object *p_copy = make();
    EXPECT_EQ(p_copy->deserialize(p_object->serialize("ALL")), 0);
    std::string written = p_copy->serialize("ALL");
    ov::Object *p_second = make();
    EXPECT_EQ(p_second->deserialize(written), 0);
    EXPECT_EQ(p_second->serialize("ALL"), written);
    world_manager.markForDelete(p_object);
    world_manager.markForDelete(p_copy);
    world_manager.markForDelete(p_second);
    world_manager.update();
  }
}

}  // namespace
