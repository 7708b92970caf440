// The retained mode composes cells in memory with the blend the window's
// rasteriser uses: checked here against the window's own blending on every
// value of colour, coverage and background.

#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>
#include <sstream>
#include <string>
#include <vector>

#include <orvane/graphics/DisplayManager.h>
#include "TestSupport.h"
#include "graphics/CellCanvas.h"

namespace {

// A 4096 x 4096 picture holds every (colour, coverage, background): tile
// (coverage % 16, coverage / 16) of 256 x 256 pixels, colour along x and
// background along y. The green channel carries 255 - colour, for a second look.
TEST(CanvasBlend, IsTheWindowsOwnOnEveryValue) {
  ovtest::StartedWorld world;
  ovtest::setConfig("headless:false,");
  ASSERT_EQ(ov::DisplayManager::getInstance().startUp(), 0);  // A display and a GL context.
  const unsigned SIDE = 4096;
  std::vector<sf::Uint8> below(SIDE * SIDE * 4), above(SIDE * SIDE * 4);
  for (unsigned y = 0; y < SIDE; y++)
    for (unsigned x = 0; x < SIDE; x++) {
      unsigned coverage = (y / 256) * 16 + x / 256, colour = x % 256, background = y % 256;
      sf::Uint8 *b = &below[(y * SIDE + x) * 4], *a = &above[(y * SIDE + x) * 4];
      b[0] = b[1] = b[2] = (sf::Uint8)background;
      b[3] = 255;
      a[0] = a[2] = (sf::Uint8)colour;
      a[1] = (sf::Uint8)(255 - colour);
      a[3] = (sf::Uint8)coverage;
    }
  sf::Texture below_texture, above_texture;
  ASSERT_TRUE(below_texture.create(SIDE, SIDE));
  ASSERT_TRUE(above_texture.create(SIDE, SIDE));
  below_texture.update(below.data());
  above_texture.update(above.data());
  sf::RenderTexture target;
  ASSERT_TRUE(target.create(SIDE, SIDE));
  target.draw(sf::Sprite(below_texture), sf::RenderStates(sf::BlendNone));
  target.draw(sf::Sprite(above_texture));  // Alpha blending, as every glyph is drawn.
  target.display();
  sf::Image shown = target.getTexture().copyToImage();

  long wrong = 0;
  std::ostringstream first;
  for (unsigned y = 0; y < SIDE; y++)
    for (unsigned x = 0; x < SIDE; x++) {
      unsigned coverage = (y / 256) * 16 + x / 256, colour = x % 256, background = y % 256;
      sf::Color pixel = shown.getPixel(x, y);
      if (pixel.r == ov::blendOver(colour, coverage, background) &&
          pixel.g == ov::blendOver(255 - colour, coverage, background))
        continue;
      if (wrong++ < 3)
        first << " (colour " << colour << ", coverage " << coverage << ", background " << background
              << "): " << (int)pixel.r << "," << (int)pixel.g;
    }
  EXPECT_EQ(wrong, 0) << first.str();
  ov::DisplayManager::getInstance().shutDown();
}

}  // namespace
