#include <orvane/world/TextBox.h>

#include <orvane/core/utf8.h>
#include <orvane/graphics/Color.h>
#include <orvane/graphics/DisplayManager.h>
#include <orvane/graphics/utility.h>
#include <orvane/world/utility.h>

namespace ov {

namespace {

const TextCell BLANK = {U' ', false, 0, 0, 0};

// Rows kept beyond what the box shows, so that a box made larger shows them
// again; older paragraphs are forgotten.
const int HISTORY_ROWS = 200;

// The code points from start up to (not including) the code point end, as
// ASCII text; empty when end is not there.
std::string markText(const std::u32string &codes, size_t start, char32_t end, size_t &stop) {
  std::string text;
  for (size_t i = start; i < codes.size() && i < start + 16; i++) {
    if (codes[i] == end) {
      stop = i;
      return text;
    }
    if (codes[i] > 0x7F)
      return "";
    text += (char)codes[i];
  }
  return "";
}

// Reads a colour mark at codes[i] ("[color=...]" or "[/color]"), moving i
// past it and the colour stack with it. False when there is no mark there
// that can be followed: the '[' is then text.
bool readMark(const std::u32string &codes, size_t &i, std::vector<TextCell> &colors) {
  size_t stop = 0;
  std::string mark = markText(codes, i + 1, U']', stop);
  if (mark == "/color") {
    if (colors.size() <= 1)
      return false;  // Nothing to close.
    colors.pop_back();
  } else if (mark.compare(0, 6, "color=") == 0) {
    std::string name = mark.substr(6);
    TextCell color = {0, true, 255, 255, 255};
    Color named = WHITE;
    if (colorFromName(name, named))
      colorToRGB(named, color.r, color.g, color.b);
    else if (!colorFromHex(name, color.r, color.g, color.b))
      return false;
    colors.push_back(color);
  } else {
    return false;
  }
  i = stop;
  return true;
}

// The paragraph's cells with the marks taken out and their colours put in.
std::vector<TextCell> parseMarks(const std::string &text) {
  std::u32string codes = utf8ToCodePoints(text);
  std::vector<TextCell> cells;
  std::vector<TextCell> colors = {BLANK};  // The box's own colour at the bottom.
  for (size_t i = 0; i < codes.size(); i++) {
    if (codes[i] == U'[' && readMark(codes, i, colors))
      continue;
    TextCell cell = colors.back();
    cell.code = codes[i] == U'\r' || codes[i] == U'\t' ? U' ' : codes[i];
    cells.push_back(cell);
  }
  return cells;
}

bool isSpace(const TextCell &cell) { return cell.code == U' '; }
bool isBreak(const TextCell &cell) { return cell.code == U'\n'; }

}  // namespace

TextBox::TextBox(int new_width, int new_height) : width(1), height(1) {
  setType("TextBox");
  setSize(new_width, new_height);
}

void TextBox::setSize(int new_width, int new_height) {
  width = new_width < 1 ? 1 : new_width;
  height = new_height < 1 ? 1 : new_height;
  wrapAll();
}

int TextBox::getWidth() const { return width; }
int TextBox::getHeight() const { return height; }

void TextBox::setText(std::string text) {
  clear();
  addText(text);
}

void TextBox::addText(std::string text) {
  paragraphs.push_back(Paragraph{parseMarks(text), 0});
  wrap(paragraphs.back());
  dropHiddenParagraphs();
}

void TextBox::clear() {
  paragraphs.clear();
  lines.clear();
}

void TextBox::wrapAll() {
  lines.clear();
  for (Paragraph &paragraph : paragraphs)
    wrap(paragraph);
  dropHiddenParagraphs();
}

// Appends the paragraph's rows: words go on the row while they fit with the
// spaces before them; the spaces where a row breaks are dropped; a word longer
// than a row starts a row of its own and is cut every width cells.
void TextBox::wrap(Paragraph &paragraph) {
  size_t first_line = lines.size();
  const std::vector<TextCell> &cells = paragraph.cells;
  Line line;
  size_t i = 0;
  while (i < cells.size()) {
    if (isBreak(cells[i])) {
      lines.push_back(line);
      line.clear();
      i++;
      continue;
    }
    size_t spaces_end = i;
    while (spaces_end < cells.size() && isSpace(cells[spaces_end]))
      spaces_end++;
    size_t word_end = spaces_end;
    while (word_end < cells.size() && !isSpace(cells[word_end]) && !isBreak(cells[word_end]))
      word_end++;
    size_t spaces = spaces_end - i, word = word_end - spaces_end;
    if (word == 0) {
      i = word_end;  // Spaces at the end of a row show nothing.
      continue;
    }
    if (line.size() + spaces + word <= (size_t)width) {
      line.insert(line.end(), cells.begin() + (long)i, cells.begin() + (long)word_end);
    } else {
      if (!line.empty())
        lines.push_back(line);
      line.clear();
      for (size_t j = spaces_end; j < word_end; j++) {
        if (line.size() == (size_t)width) {
          lines.push_back(line);
          line.clear();
        }
        line.push_back(cells[j]);
      }
    }
    i = word_end;
  }
  lines.push_back(line);
  paragraph.line_count = (int)(lines.size() - first_line);
}

// Forgets the paragraphs that have scrolled out of the box and its history.
void TextBox::dropHiddenParagraphs() {
  int keep = height > HISTORY_ROWS ? height : HISTORY_ROWS;
  while (paragraphs.size() > 1 && (int)lines.size() - paragraphs.front().line_count >= keep) {
    lines.erase(lines.begin(), lines.begin() + paragraphs.front().line_count);
    paragraphs.pop_front();
  }
}

int TextBox::shownLineCount() const {
  return (int)lines.size() < height ? (int)lines.size() : height;
}

std::vector<std::string> TextBox::getLines() const {
  std::vector<std::string> shown;
  for (size_t i = lines.size() - (size_t)shownLineCount(); i < lines.size(); i++) {
    std::string text;
    for (const TextCell &cell : lines[i])
      appendUtf8(text, cell.code);
    shown.push_back(text);
  }
  return shown;
}

TextCell TextBox::getCell(int x, int y) const {
  if (x < 0 || y < 0 || y >= shownLineCount())
    return BLANK;
  const Line &line = lines[lines.size() - (size_t)shownLineCount() + (size_t)y];
  return x < (int)line.size() ? line[(size_t)x] : BLANK;
}

int TextBox::draw() {
  DisplayManager &display = DisplayManager::getInstance();
  Vector p = viewToWorld(getPosition());
  // Centred as a string or a frame is: width / 2 cells left of the position.
  Vector top_left(p.getX() - (float)(width / 2), p.getY() - (float)(height / 2));
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) {
      TextCell cell = getCell(x, y);
      Vector at(top_left.getX() + (float)x, top_left.getY() + (float)y);
      int result;
      if (cell.own_color)
        result = display.drawChar(at, cell.code, cell.r, cell.g, cell.b);
      else if (getColor() == CUSTOM)
        result = display.drawChar(at, cell.code, getRgb());
      else
        result = display.drawChar(at, cell.code, getColor());
      if (result != 0)
        return -1;
    }
  if (getBorder() && drawBorder(top_left, width, height) != 0)
    return -1;
  return 0;
}

}  // namespace ov
