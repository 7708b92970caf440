#ifndef OV_SPRITE_H
#define OV_SPRITE_H

#include <string>
#include <vector>

#include <orvane/geometry/Vector.h>
#include <orvane/graphics/Color.h>
#include <orvane/graphics/Frame.h>
#include <orvane/graphics/Rgb.h>

namespace ov {

/// An ordered set of frames of one size, with a colour (one of the named ones,
/// or any true colour), an animation speed and an optional transparent
/// code point. Frames may colour their cells themselves (Frame::setForegrounds,
/// Frame::setBackgrounds); cells without a foreground of their own take the
/// sprite's colour. The resource manager owns sprites and
/// hands them out by label.
class Sprite {
 public:
  /// An empty sprite with room for max_frames frames: size 0 x 0, white, slowdown 1, no
  /// transparent code point, label "[Undefined]". Made by the resource manager, which owns it.
  explicit Sprite(int max_frames);
  /// Frees the frames.
  ~Sprite();

  /// Appends a copy of the frame. 0, or -1 when the sprite already holds its maximum number of
  /// frames.
  int addFrame(Frame new_frame);
  /// A copy of the frame, counted from 0; an empty frame for a number that names no frame.
  Frame getFrame(int frame_number) const;
  /// The number of frames added so far.
  int getFrameCount() const;

  ///@{
  /// The width of every frame, in cells.
  int getWidth() const;
  void setWidth(int new_width);
  ///@}
  ///@{
  /// The height of every frame, in cells.
  int getHeight() const;
  void setHeight(int new_height);
  ///@}
  ///@{
  /// The colour the sprite is drawn in: a named colour, or CUSTOM for a sprite drawn in its own
  /// red, green and blue (setRGB()).
  Color getColor() const;
  void setColor(Color new_color);
  ///@}
  /// Draws the sprite in this colour, each component 0 to 255; getColor() becomes CUSTOM.
  void setRGB(unsigned char new_r, unsigned char new_g, unsigned char new_b);
  /// The components the sprite is drawn in, 0 to 255, for a named colour too.
  void getRGB(unsigned char &out_r, unsigned char &out_g, unsigned char &out_b) const;
  /// Draws the sprite in this true colour; getColor() becomes CUSTOM. As setRGB().
  void setColor(Rgb new_color);
  /// The true colour the sprite is drawn in, for a named colour too (CUSTOM's own otherwise).
  Rgb getRgb() const;
  ///@{
  /// Game steps each frame is shown for; 0 and 1 both change frame every step.
  int getSlowdown() const;
  void setSlowdown(int new_slowdown);
  ///@}
  ///@{
  /// The code point left undrawn, so that what is behind shows through; 0 for none.
  char32_t getTransparency() const;
  void setTransparency(char32_t new_transparency);
  ///@}
  ///@{
  /// The name the resource manager finds the sprite by.
  std::string getLabel() const;
  void setLabel(std::string new_label);
  ///@}

  /// Draws one frame (from 0) centred on the position (world cells) in the sprite's colour,
  /// skipping the transparent code point (0 for none). 0 (also for a frame number that names no
  /// frame: nothing is drawn), or -1 when a cell could not be drawn.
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
