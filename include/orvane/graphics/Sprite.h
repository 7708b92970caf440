#ifndef OV_SPRITE_H
#define OV_SPRITE_H

#include <string>
#include <vector>

#include <orvane/geometry/Vector.h>
#include <orvane/graphics/Color.h>
#include <orvane/graphics/Frame.h>

namespace ov {

// An ordered set of frames of one size, with a colour (one of the named ones,
// or any red, green and blue), an animation speed and an optional transparent
// code point. The resource manager owns sprites and
// hands them out by label.
class Sprite {
 public:
  explicit Sprite(int max_frames);
  ~Sprite();

  // -1 when the sprite already holds its maximum number of frames.
  int addFrame(Frame new_frame);
  // A copy; an empty frame for a number outside 0 ... frame count - 1.
  Frame getFrame(int frame_number) const;
  int getFrameCount() const;

  int getWidth() const;
  void setWidth(int new_width);
  int getHeight() const;
  void setHeight(int new_height);
  // CUSTOM for a sprite drawn in its own red, green and blue.
  Color getColor() const;
  void setColor(Color new_color);
  // Draws the sprite in this colour; getColor() becomes CUSTOM.
  void setRGB(unsigned char new_r, unsigned char new_g, unsigned char new_b);
  // The components the sprite is drawn in, for a named colour too.
  void getRGB(unsigned char &out_r, unsigned char &out_g, unsigned char &out_b) const;
  int getSlowdown() const;
  void setSlowdown(int new_slowdown);
  char32_t getTransparency() const;
  void setTransparency(char32_t new_transparency);  // 0 for none.
  std::string getLabel() const;
  void setLabel(std::string new_label);

  // Draws one frame centred on the position in the sprite's colour.
  int draw(int frame_number, Vector position, char32_t transparency) const;

 private:
  Sprite(const Sprite &) = delete;
  Sprite &operator=(const Sprite &) = delete;

  int width;
  int height;
  int max_frame_count;
  // Grows frame by frame up to max_frame_count, so that a header promising
  // millions of frames costs nothing before its body is found short.
  std::vector<Frame> frames;
  Color color;
  unsigned char r, g, b;  // Used when color is CUSTOM.
  int slowdown;
  char32_t transparency;
  std::string label;
};

}  // namespace ov

#endif
