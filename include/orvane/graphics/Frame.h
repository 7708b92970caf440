#ifndef OV_FRAME_H
#define OV_FRAME_H

#include <string>

#include <orvane/geometry/Vector.h>
#include <orvane/graphics/Color.h>

namespace ov {

// One picture of width x height characters, stored row by row: row i, column
// j is character i * width + j. A frame with an empty string is empty.
class Frame {
 public:
  Frame();
  Frame(int new_width, int new_height, std::string frame_str);

  int getWidth() const;
  void setWidth(int new_width);
  int getHeight() const;
  void setHeight(int new_height);
  std::string getString() const;
  void setString(std::string new_frame_str);

  // Draws the frame centred on the position, skipping cells that hold the
  // transparent character (0 for none). -1 at the first character that could
  // not be drawn.
  int draw(Vector position, Color color, char transparency) const;

 private:
  int width;
  int height;
  std::string frame_str;
};

}  // namespace ov

#endif
