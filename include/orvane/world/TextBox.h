#ifndef OV_TEXT_BOX_H
#define OV_TEXT_BOX_H

#include <deque>
#include <string>
#include <vector>

#include <orvane/world/ViewObject.h>

namespace ov {

/// One cell of a text box: a code point, in the box's colour or in its own.
struct TextCell {
  /// The code point shown.
  char32_t code;
  bool own_color;  ///< false: drawn in the box's colour (getColor, or getRgb when CUSTOM).
  ///@{
  /// The cell's own colour, 0 to 255 each, when own_color is set.
  unsigned char r, g, b;
  ///@}
};

/// A view object that shows UTF-8 text in a box of width x height cells,
/// centred on its position, framed when the border is on. Text is wrapped at
/// spaces (and at line breaks); a word longer than the box is split. When the
/// text needs more rows than the box has, the last rows are shown: added
/// paragraphs scroll the older ones out, as in a message log (the last 200
/// rows or so are kept, and show again when the box is made larger).
///
/// Inline marks colour the text: `[color=red]` (the colour names of sprite
/// files), `[color=#ff8800]`, and `[/color]` back to the colour before. A colour
/// still open at the end of a paragraph ends there. A mark that is not one of
/// these (an unknown colour, a mark without its closing bracket, a [/color]
/// with no colour open) is shown as the text it is.
///
/// The box's own colour is the view object's: a named one (setColor(Color)) or
/// a true one (setColor(Rgb)); the frame takes setBorderColor() if it was set.
///
/// The label and value of a view object are not drawn; view events still set
/// the value. Serialization writes the view object's attributes only, not the
/// text or the size.
class TextBox : public ViewObject {
 public:
  /// An empty box of new_width x new_height cells (at least one each way), framed, at the view
  /// object's default place (TOP_CENTER). Make it with new: the world owns it.
  TextBox(int new_width = 30, int new_height = 5);

  /// Resizes the box, in cells, at least one each way; the text is wrapped again.
  void setSize(int new_width, int new_height);
  /// The width of the text area, in cells.
  int getWidth() const;
  /// The height of the text area, in cells (rows).
  int getHeight() const;

  /// Replaces the text with one paragraph of UTF-8 text, marks included.
  void setText(std::string text);
  /// Adds a paragraph of UTF-8 text below the text there is; the oldest rows scroll out of
  /// view.
  void addText(std::string text);
  /// Removes all the text.
  void clear();

  /// The rows shown, top to bottom, as UTF-8 without their marks (at most height).
  std::vector<std::string> getLines() const;
  /// The cell shown in row y, column x of the box; a space in the box's colour
  /// where no text is.
  TextCell getCell(int x, int y) const;

  /// Fills every cell of the box (blank ones with spaces, so the box hides what
  /// is behind it), then the frame. -1 when a cell cannot be drawn.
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
