#include <orvane/graphics/Frame.h>

#include <orvane/graphics/DisplayManager.h>

namespace ov {

Frame::Frame() : width(0), height(0) {}

Frame::Frame(int new_width, int new_height, std::string new_frame_str)
    : width(new_width), height(new_height), frame_str(new_frame_str) {}

int Frame::getWidth() const { return width; }
void Frame::setWidth(int new_width) { width = new_width; }
int Frame::getHeight() const { return height; }
void Frame::setHeight(int new_height) { height = new_height; }
std::string Frame::getString() const { return frame_str; }
void Frame::setString(std::string new_frame_str) { frame_str = new_frame_str; }

int Frame::draw(Vector position, Color color, char transparency) const {
  if (frame_str.empty())
    return 0;
  // Centre on the position: a width of 4 puts it between the middle cells.
  float x_offset = (float)(width - 1) / 2;
  float y_offset = (float)(height - 1) / 2;
  DisplayManager &display = DisplayManager::getInstance();
  for (int i = 0; i < height; i++) {
    for (int j = 0; j < width; j++) {
      // The setters let size and string disagree; cells past the string's end
      // have nothing to draw.
      size_t index = (size_t)i * (size_t)width + (size_t)j;
      if (index >= frame_str.size())
        return 0;
      char c = frame_str[index];
      if (transparency != 0 && c == transparency)
        continue;
      Vector cell(position.getX() + (float)j - x_offset, position.getY() + (float)i - y_offset);
      if (display.drawChar(cell, c, color) != 0)
        return -1;
    }
  }
  return 0;
}

}  // namespace ov
