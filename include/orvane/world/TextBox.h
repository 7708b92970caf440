#ifndef OV_TEXT_BOX_H
#define OV_TEXT_BOX_H

#include <deque>
#include <string>
#include <vector>

#include <orvane/world/ViewObject.h>

namespace ov {

// One cell of a text box: a code point, in the box's colour or in its own.
struct TextCell {
  char32_t code;
  bool own_color;  // false: drawn in the box's colour (getColor).
  unsigned char r, g, b;
};

// A view object that shows UTF-8 text in a box of width x height cells,
// centred on its position, framed when the border is on. Text is wrapped at
// spaces (and at line breaks); a word longer than the box is split. When the
// text needs more rows than the box has, the last rows are shown: added
// paragraphs scroll the older ones out, as in a message log (the last 200
// rows or so are kept, and show again when the box is made larger).
//
// Inline marks colour the text: [color=red] (the colour names of sprite
// files), [color=#ff8800], and [/color] back to the colour before. A colour
// still open at the end of a paragraph ends there. A mark that is not one of
// these (an unknown colour, a mark without its closing bracket, a [/color]
// with no colour open) is shown as the text it is.
//
// The label and value of a view object are not drawn; view events still set
// the value. Serialization writes the view object's attributes only, not the
// text or the size.
class TextBox : public ViewObject {
 public:
  TextBox(int new_width = 30, int new_height = 5);

  // At least one cell each way; the text is wrapped again.
  void setSize(int new_width, int new_height);
  int getWidth() const;
  int getHeight() const;

  // Replaces the text with one paragraph.
  void setText(std::string text);
  // Adds a paragraph below the text there is.
  void addText(std::string text);
  void clear();

  // The rows shown, top to bottom, as UTF-8 without their marks (at most height).
  std::vector<std::string> getLines() const;
  // The cell shown in row y, column x of the box; a space in the box's colour
  // where no text is.
  TextCell getCell(int x, int y) const;

  // Fills every cell of the box (blank ones with spaces, so the box hides what
  // is behind it), then the frame. -1 when a cell cannot be drawn.
  int draw() override;

 private:
  typedef std::vector<TextCell> Line;
  struct Paragraph {
    std::vector<TextCell> cells;
    int line_count;  // Rows it wraps to at the current width.
  };

  void wrapAll();
  void wrap(Paragraph &paragraph);
  void dropHiddenParagraphs();
  int shownLineCount() const;

  int width;
  int height;
  std::deque<Paragraph> paragraphs;
  std::vector<Line> lines;  // Every paragraph's rows, in order.
};

}  // namespace ov

#endif
