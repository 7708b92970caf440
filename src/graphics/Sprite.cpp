/*
 * Keeps a sprite's frames, up to a capacity fixed at construction, with its size, colour,
 * slowdown, transparency and label; draw passes one frame to Frame::draw with either the custom
 * components or the named colour.
 */
#include <orvane/graphics/Sprite.h>

#include <new>

#include <orvane/core/LogManager.h>
#include <orvane/graphics/utility.h>

namespace ov {

Sprite::Sprite(int max_frames)
    : width(0),
      height(0),
      max_frame_count(max_frames),
      color(WHITE),
      r(255),
      g(255),
      b(255),
      slowdown(1),
      transparency(0),
      label("[Undefined]") {
  if (max_frames < 0) {
    LogManager::getInstance().writeLog("Sprite::Sprite(): Error! Unable to allocate %d frames.",
                                       max_frames);
    // A negative capacity becomes 0, so addFrame refuses every frame.
    max_frame_count = 0;
  }
}

Sprite::~Sprite() {}

int Sprite::addFrame(Frame new_frame) {
  // Frames are numbered by the order added; -1 when full or when the vector cannot grow.
  if ((int)frames.size() >= max_frame_count)
    return -1;
  try {
    frames.push_back(new_frame);
  } catch (const std::bad_alloc &) {
    return -1;
  }
  return 0;
}

Frame Sprite::getFrame(int frame_number) const {
  if (frame_number < 0 || frame_number >= getFrameCount())
    return Frame();
  return frames[(size_t)frame_number];
}

int Sprite::getFrameCount() const { return (int)frames.size(); }

int Sprite::getWidth() const { return width; }
void Sprite::setWidth(int new_width) { width = new_width; }
int Sprite::getHeight() const { return height; }
void Sprite::setHeight(int new_height) { height = new_height; }
Color Sprite::getColor() const { return color; }
void Sprite::setColor(Color new_color) { color = new_color; }

void Sprite::setRGB(unsigned char new_r, unsigned char new_g, unsigned char new_b) {
  // A later setColor(Color) switches back to the named colour but keeps these components.
  color = CUSTOM;
  r = new_r;
  g = new_g;
  b = new_b;
}

void Sprite::getRGB(unsigned char &out_r, unsigned char &out_g, unsigned char &out_b) const {
  // Seeded with the stored components so the call has something to keep for CUSTOM; they start at
  // 255, 255, 255.
  out_r = r;
  out_g = g;
  out_b = b;
  colorToRGB(color, out_r, out_g, out_b);  // Leaves CUSTOM's own components.
}

void Sprite::setColor(Rgb new_color) { setRGB(new_color.r, new_color.g, new_color.b); }

Rgb Sprite::getRgb() const {
  Rgb out;
  getRGB(out.r, out.g, out.b);
  return out;
}

int Sprite::getSlowdown() const { return slowdown; }
void Sprite::setSlowdown(int new_slowdown) { slowdown = new_slowdown; }
char32_t Sprite::getTransparency() const { return transparency; }
void Sprite::setTransparency(char32_t new_transparency) { transparency = new_transparency; }
std::string Sprite::getLabel() const { return label; }
void Sprite::setLabel(std::string new_label) { label = new_label; }

int Sprite::draw(int frame_number, Vector position, char32_t transparent_char) const {
  // The character passed in, not the stored transparency, goes to the frame.
  if (color == CUSTOM)
    return getFrame(frame_number).draw(position, r, g, b, transparent_char);
  return getFrame(frame_number).draw(position, color, transparent_char);
}

}  // namespace ov
