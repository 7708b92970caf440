// The sprite loader: valid files in either line ending, every kind of broken
// file with the exact lines it logs, and the sprite table.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <orvane/core/LogManager.h>
#include <orvane/resources/ResourceManager.h>
#include "TestSupport.h"

namespace {

using Lines = std::vector<std::string>;

// Set by the build: the folder holding minimal_sprite.txt, saucer_sprite.txt and
// coloured_sprite.txt.
const std::string DATA_DIR = ORVANE_TEST_DATA_DIR;

std::string readFile(const std::string &name) {
  // Opened in binary so that line endings reach the test exactly as they are on disk.
  std::ifstream file(name, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string withCrLf(const std::string &text) {
  std::string out;
  for (char c : text) {
    // Puts a '\r' before every '\n', so "ab\nc\n" becomes "ab\r\nc\r\n"; a text that already had
    // CRLF would come out with "\r\r\n".
    if (c == '\n')
      out += '\r';
    out += c;
  }
  return out;
}

// The minimal valid file with its header, body and footer lines replaced.
std::string spriteText(const std::string &header = "frames 1\nwidth 3\nheight 1\n",
                       const std::string &body = "abc\nend\n",
                       const std::string &footer = "version 1\n") {
  return "<HEADER>\n" + header + "</HEADER>\n<BODY>\n" + body + "</BODY>\n<FOOTER>\n" + footer +
         "</FOOTER>\n";
}

class ResourceManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The broken-file cases list exactly the lines logged at level 1; tests that want the warnings
    // or the frame dump raise the level themselves.
    ov::LogManager::getInstance().setLogLevel(1);
    // Started in every test. The lifecycle test shows that a second startUp returns 0 and keeps
    // the table.
    ASSERT_EQ(rm.startUp(), 0);
  }

  // What one load wrote, from its "Loading sprite" line on.
  Lines linesOfLoad() const {
    // Collects from the first "Loading sprite" line to the end of the log. in_load is never
    // cleared, so every later load's lines are included too.
    Lines all = log.lines(), out;
    bool in_load = false;
    for (const std::string &line : all) {
      // Matched as a prefix, because the line goes on with the file name.
      if (line.rfind("ResourceManager::loadSprite(): Loading sprite", 0) == 0)
        in_load = true;
      if (in_load)
        out.push_back(line);
    }
    return out;
  }

  ovtest::LogCapture log;
  // A reference to the one shared manager instance, the same one every test works on.
  ov::ResourceManager &rm = ov::ResourceManager::getInstance();
};

TEST_F(ResourceManagerTest, MinimalFileLoadsTheSameWithLfAndCrLf) {
  std::string lf = readFile(DATA_DIR + "/minimal_sprite.txt");
  ASSERT_FALSE(lf.empty());
  // The data file must equal spriteText() byte for byte, so editing either the file or the
  // defaults breaks this test.
  ASSERT_EQ(lf, spriteText());
  // Level 5 logs the missing-key warnings and the read-back summary that are counted below.
  ov::LogManager::getInstance().setLogLevel(5);
  // The second file is a CRLF copy written to a temporary path and removed at the end.
  std::string files[] = {DATA_DIR + "/minimal_sprite.txt", ovtest::writeTempFile(withCrLf(lf))};
  const char *labels[] = {"lf", "crlf"};
  for (int i = 0; i < 2; i++) {
    // Marks any failure inside the loop with the line-ending variant it came from.
    SCOPED_TRACE(labels[i]);
    ASSERT_EQ(rm.loadSprite(files[i], labels[i]), 0);
    ov::Sprite *p_s = rm.getSprite(labels[i]);
    ASSERT_NE(p_s, nullptr);
    EXPECT_EQ(p_s->getFrameCount(), 1);
    EXPECT_EQ(p_s->getWidth(), 3);
    EXPECT_EQ(p_s->getHeight(), 1);
    EXPECT_EQ(p_s->getFrame(0).getString(), "abc");
    // With no color, transparency or slowdown key, the sprite gets white, 0 and 0.
    EXPECT_EQ(p_s->getColor(), ov::WHITE);
    EXPECT_EQ(p_s->getSlowdown(), 0);
    EXPECT_EQ((unsigned)p_s->getTransparency(), 0u);
    // The label is stored as given to loadSprite, not taken from the file.
    EXPECT_EQ(p_s->getLabel(), labels[i]);
  }
  // Each load warns about the three optional keys and prints what it read.
  EXPECT_EQ(log.count("ResourceManager::loadSprite(): Warning! No 'color' in header."), 2);
  EXPECT_EQ(log.count("ResourceManager::loadSprite(): Warning! No 'transparency' in header."), 2);
  EXPECT_EQ(log.count("ResourceManager::loadSprite(): Warning! No 'slowdown' in header."), 2);
  // A transparency of 0 is printed as "(none)".
  EXPECT_EQ(log.count("\tTransparency: (none)"), 2);
  EXPECT_EQ(log.count("\t       Color: default"), 2);
  // Only the crlf load is counted here; the lf load logs the same line under its own label.
  EXPECT_EQ(log.count("ResourceManager::loadSprite(): Sprite 'crlf' loaded."), 1);
  std::remove(files[1].c_str());
}

TEST_F(ResourceManagerTest, EveryHeaderKeyIsReadInAnyOrder) {
  // At level 15 the loader also dumps every frame row, which is checked below.
  ov::LogManager::getInstance().setLogLevel(15);
  ASSERT_EQ(rm.loadSprite(DATA_DIR + "/saucer_sprite.txt", "saucer"), 0);
  ov::Sprite *p_s = rm.getSprite("saucer");
  ASSERT_NE(p_s, nullptr);
  EXPECT_EQ(p_s->getFrameCount(), 2);
  EXPECT_EQ(p_s->getWidth(), 5);
  EXPECT_EQ(p_s->getHeight(), 3);
  EXPECT_EQ(p_s->getColor(), ov::GREEN);
  EXPECT_EQ(p_s->getSlowdown(), 4);
  EXPECT_EQ((unsigned)p_s->getTransparency(), (unsigned)'#');
  // getString joins the rows with nothing between them: three rows of five give fifteen
  // characters.
  EXPECT_EQ(p_s->getFrame(1).getString(), "#___#(o-o)#\\ /#");
  EXPECT_TRUE(log.contains("\tTransparency: #"));
  // The frames are dumped row by row at the tracing level.
  Lines lines = log.lines();
  // The dump is one title line, then for each frame a "Frame n:" line and one tab-indented line
  // per row: 1 + 2 × (1 + 3) = 9 lines.
  auto first = std::find(lines.begin(), lines.end(), "Sprite 'saucer' frames:");
  ASSERT_NE(first, lines.end());
  Lines dump(first, first + 9);
  EXPECT_EQ(dump, (Lines{"Sprite 'saucer' frames:", "Frame 1:", "\t#___#", "\t(o o)", "\t#/ \\#",
                         "Frame 2:", "\t#___#", "\t(o-o)", "\t#\\ /#"}));
}

// Widths and rows count code points; the transparent cell and the pixels'
// colour may be anything.
TEST_F(ResourceManagerTest, ReadsUtf8FramesInTrueColour) {
  ov::LogManager::getInstance().setLogLevel(15);
  // The colour mixes upper and lower case hexadecimal. The transparency value "·x" holds two code
  // points, and the sprite keeps only the first, '·'.
  std::string file = ovtest::writeTempFile(
      spriteText(u8"frames 2\nwidth 4\nheight 2\ncolor #Ff8800\ntransparency ·x\n",
                 u8"╭──╮\n│é·│\nend\n·▲▼·\nλЖ→█\nend\n"));
  ASSERT_EQ(rm.loadSprite(file, "utf8"), 0);
  ov::Sprite *p_s = rm.getSprite("utf8");
  ASSERT_NE(p_s, nullptr);
  // Rows four wide are counted in code points, not bytes, so the two rows give eight cells.
  EXPECT_EQ(p_s->getFrame(0).getCells(), std::u32string(U"╭──╮│é·│"));
  // Column 1 of row 1 of the second frame, whose second row is "λЖ→█".
  EXPECT_EQ(p_s->getFrame(1).getCell(1, 1), U'Ж');
  EXPECT_EQ(p_s->getFrame(1).getString(), u8"·▲▼·λЖ→█");
  EXPECT_EQ((unsigned)p_s->getTransparency(), (unsigned)U'·');
  EXPECT_EQ(p_s->getColor(), ov::CUSTOM);
  unsigned char r = 0, g = 0, b = 0;
  p_s->getRGB(r, g, b);
  // Worked: r 255, g 136 and b 0 give 255 × 65536 + 136 × 256 + 0 = 0xff8800.
  EXPECT_EQ((int)r * 65536 + g * 256 + b, 0xff8800);
  EXPECT_TRUE(log.contains(u8"\tTransparency: ·"));
  EXPECT_TRUE(log.contains(u8"\t╭──╮"));
  std::remove(file.c_str());
}

// A palette in the header names colours by letter; under a frame's rows, an
// "fg" and a "bg" map give each cell its colours ('.' for none of its own).
TEST_F(ResourceManagerTest, ReadsPaletteAndColourMaps) {
  // The palette names one colour by hexadecimal, one by name and one under a non-ASCII letter. In
  // frame one the fg map follows the picture rows and the bg map follows the fg map; frame two has
  // only a bg map.
  std::string file = ovtest::writeTempFile(spriteText(
      u8"frames 2\nwidth 3\nheight 2\npalette r #FF0000\npalette g green\npalette ж #102030\n",
      u8"abc\ndef\nfg\nr.g\nжжж\nbg\n.g.\nr..\nend\nghi\njkl\nbg\nrrr\n...\nend\n"));
  ASSERT_EQ(rm.loadSprite(file, "coloured"), 0);
  ov::Sprite *p_s = rm.getSprite("coloured");
  ASSERT_NE(p_s, nullptr);
  const ov::Rgb red{255, 0, 0}, green{0, 255, 0}, zhe{0x10, 0x20, 0x30};
  const std::optional<ov::Rgb> none;
  ov::Frame first = p_s->getFrame(0), second = p_s->getFrame(1);
  EXPECT_EQ(first.getCells(), std::u32string(U"abcdef"));
  // Row by row, "r.g" gives red, none and green, and "жжж" gives the ж colour three times.
  EXPECT_EQ(first.getForegrounds(), (ov::CellColors{red, none, green, zhe, zhe, zhe}));
  // The rows ".g." and "r.." give green in cell 1, red in cell 3 and none elsewhere.
  EXPECT_EQ(first.getBackgrounds(), (ov::CellColors{none, green, none, red, none, none}));
  // A map may be left out: the second frame has backgrounds only.
  EXPECT_TRUE(second.getForegrounds().empty());
  EXPECT_EQ(second.getBackgrounds(), (ov::CellColors{red, red, red, none, none, none}));
  std::remove(file.c_str());
}

// The coloured sprite of the file format's documentation, as it stands there.
TEST_F(ResourceManagerTest, TheDocumentedColouredSpriteLoads) {
  ASSERT_EQ(rm.loadSprite(DATA_DIR + "/coloured_sprite.txt", "documented"), 0);
  ov::Frame frame = rm.getSprite("documented")->getFrame(0);
  EXPECT_EQ(frame.getForegrounds()[2], (ov::Rgb{0xff, 0x40, 0x00}));
  EXPECT_EQ(frame.getForegrounds()[5], ov::rgb::GREEN);
  EXPECT_EQ(frame.getBackgrounds()[0], (ov::Rgb{0x20, 0x20, 0x20}));
  // A coloured sprite may still leave a cell without a background of its own.
  EXPECT_FALSE(frame.getBackgrounds()[9].has_value());
}

// Files without colours read as they always did, also when a picture row
// reads "fg", "bg" or "end": rows are counted, not recognised.
TEST_F(ResourceManagerTest, RowsThatSpellTheMapKeywordsArePicture) {
  std::string file =
      ovtest::writeTempFile(spriteText("frames 1\nwidth 2\nheight 3\n", "fg\nbg\nfg\nend\n"));
  ASSERT_EQ(rm.loadSprite(file, "words"), 0);
  ov::Frame frame = rm.getSprite("words")->getFrame(0);
  // The header's height of 3 makes the three lines picture rows whatever they spell. Only the line
  // after them must be "end", and with no map the frame has no cell colours.
  EXPECT_EQ(frame.getString(), "fgbgfg");
  EXPECT_FALSE(frame.hasCellColors());
  std::remove(file.c_str());
}

// One broken-file case. Its name becomes the test name, its text is written to a temporary file,
// and loads tells whether the loader still returns 0.
struct BrokenFile {
  const char *name;
  std::string text;
  Lines expected;  // Between the "Opened file" line and the result line.
  bool loads;      // Some faults only warn.
};

std::vector<BrokenFile> brokenFiles() {
  // minimal.substr(0, size - 1) drops the last newline. minimal.substr(9) drops "<HEADER>\n", nine
  // characters, so that a different first line can be put in front.
  std::string minimal = spriteText();
  return {
      {"NoLineBreakAtTheEnd",
       minimal.substr(0, minimal.size() - 1),
       {"getLine(): Error! Unexpected end of file.",
        "readData(): Error! Never encountered '</FOOTER>'."},
       false},
      {"RowTooLong",
       spriteText("frames 1\nwidth 3\nheight 1\n", "abcd\nend\n"),
       {"\tError! Line 7: Line length is 4 (frame width is 3).", "\tLine 7: 'abcd'",
        "ResourceManager::loadSprite(): Error! No frame data to add."},
       false},
      {"RowTooShortOnTheSecondRow",
       spriteText("frames 1\nwidth 3\nheight 2\n", "abc\nab\nend\n"),
       {"\tError! Line 8: Line length is 2 (frame width is 3).", "\tLine 8: 'ab'",
        "ResourceManager::loadSprite(): Error! No frame data to add."},
       false},
      {"EndLineMissing",
       spriteText("frames 1\nwidth 3\nheight 1\n", "abc\nxyz\nend\n"),
       {"\tError! Line 8: Expected 'end'.", "\tLine 8: 'xyz'",
        "ResourceManager::loadSprite(): Error! No frame data to add."},
       false},
      {"BodyEndsBeforeTheEndLine",
       spriteText("frames 1\nwidth 3\nheight 1\n", "abc\n"),
       {"\tError! Line 8: No more frame data.",
        "ResourceManager::loadSprite(): Error! No frame data to add."},
       false},
      {"BodyEndsInTheMiddleOfAFrame",
       spriteText("frames 1\nwidth 3\nheight 3\n", "abc\n"),
       {"\tError! Line 8: No more frame data.",
        "ResourceManager::loadSprite(): Error! No frame data to add."},
       false},
      {"FewerFramesThanTheHeaderSays",
       spriteText("frames 3\nwidth 3\nheight 1\n"),
       {"\tError! Line 9: No more frame data.",
        "ResourceManager::loadSprite(): Error! No frame data to add."},
       false},
      {"HeaderPromisesBillionsOfFrames",
       spriteText("frames 2000000000\nwidth 3\nheight 1\n"),
       {"\tError! Line 9: No more frame data.",
        "ResourceManager::loadSprite(): Error! No frame data to add."},
       false},
      {"OneFrameTooMany",
       spriteText("frames 1\nwidth 3\nheight 1\n", "abc\nend\nxyz\nend\n"),
       {"ResourceManager::loadSprite(): Error! Extra BODY:", "\tline 9: xyz", "\tline 10: end"},
       false},
      {"EmptyLineInTheBody",
       spriteText("frames 1\nwidth 3\nheight 1\n", "abc\n\nend\n"),
       {"readData(): Error! Never encountered '</BODY>'."},
       false},
      {"WrongOpeningTag",
       "<HEAD>\n" + minimal.substr(9),
       {"readData(): Error line 1! Expected '<HEADER>', have '<HEAD>'."},
       false},
      {"WrongBodyTag",
       "<HEADER>\nframes 1\nwidth 3\nheight 1\n</HEADER>\n<BOD>\nabc\nend\n</BODY>\n",
       {"readData(): Error line 6! Expected '<BODY>', have '<BOD>'."},
       false},
      {"EmptyFile",
       "",
       {"getLine(): Error! Unexpected end of file.",
        "readData(): Error line 1! Expected '<HEADER>', have ''."},
       false},
      {"FramesMissing",
       spriteText("width 3\nheight 1\n"),
       {"ResourceManager::loadSprite(): Error! Missing 'frames' in header."},
       false},
      {"WidthMinusOneCountsAsMissing",
       spriteText("frames 1\nwidth -1\nheight 1\n"),
       {"ResourceManager::loadSprite(): Error! Missing 'width' in header."},
       false},
      {"ZeroFrames",
       spriteText("frames 0\nwidth 3\nheight 1\n"),
       {"ResourceManager::loadSprite(): Error! 'frames' is 0 in header (must be 1 or more)."},
       false},
      {"NegativeWidth",
       spriteText("frames 1\nwidth -3\nheight 1\n"),
       {"ResourceManager::loadSprite(): Error! 'width' is -3 in header (must be 1 or more)."},
       false},
      {"HeightKeyWithoutValue",
       spriteText("frames 1\nwidth 3\nheight\n"),
       {"ResourceManager::loadSprite(): Error! 'height' is 0 in header (must be 1 or more)."},
       false},
      {"ColorWithACapital",
       spriteText("frames 1\nwidth 3\nheight 1\ncolor Red\n"),
       {"ResourceManager::loadSprite(): Error! Unrecognized color 'Red'.",
        "  Valid colors are: black, red, green, yellow,",
        "                    blue, magenta, cyan and white.",
        "  or any colour as #rrggbb (red, green, blue in hexadecimal)."},
       false},
      {"Utf8RowTooLongInCodePoints",
       spriteText("frames 1\nwidth 3\nheight 1\n", u8"äöüß\nend\n"),
       {"\tError! Line 7: Line length is 4 (frame width is 3).", u8"\tLine 7: 'äöüß'",
        "ResourceManager::loadSprite(): Error! No frame data to add."},
       false},
      {"BadByteInARow",
       spriteText("frames 1\nwidth 3\nheight 1\n", "a\xffz\nend\n"),
       {"getLine(): Error! Line 7: not UTF-8 (bad byte at byte 2)."},
       false},
      {"Latin1ByteInARow",
       spriteText("frames 1\nwidth 3\nheight 1\n", "ab\xe9\nend\n"),
       {"getLine(): Error! Line 7: not UTF-8 (truncated sequence at byte 3)."},
       false},
      {"TruncatedBeforeTheLineBreak",
       spriteText("frames 1\nwidth 3\nheight 2\n", "abc\nab\xe2\x94\nend\n"),
       {"getLine(): Error! Line 8: not UTF-8 (truncated sequence at byte 3)."},
       false},
      {"OverlongSlashInTheHeader",
       spriteText("frames 1\nwidth 3\nheight 1\ntransparency \xc0\xaf\n"),
       {"getLine(): Error! Line 5: not UTF-8 (overlong form at byte 14)."},
       false},
      {"SurrogateInTheFooter",
       spriteText("frames 1\nwidth 3\nheight 1\n", "abc\nend\n", "version \xed\xa0\x80\n"),
       {"getLine(): Error! Line 11: not UTF-8 (surrogate at byte 9)."},
       false},
      {"PastTheLastCodePointInATag",
       "<HEADER>\xf4\x90\x80\x80\n" + minimal.substr(9),
       {"getLine(): Error! Line 1: not UTF-8 (past U+10FFFF at byte 9)."},
       false},
      {"ColorHexTooShort",
       spriteText("frames 1\nwidth 3\nheight 1\ncolor #ff880\n"),
       {"ResourceManager::loadSprite(): Error! Unrecognized color '#ff880'.",
        "  Valid colors are: black, red, green, yellow,",
        "                    blue, magenta, cyan and white.",
        "  or any colour as #rrggbb (red, green, blue in hexadecimal)."},
       false},
      {"ColorHexNotHex",
       spriteText("frames 1\nwidth 3\nheight 1\ncolor #ff88zz\n"),
       {"ResourceManager::loadSprite(): Error! Unrecognized color '#ff88zz'.",
        "  Valid colors are: black, red, green, yellow,",
        "                    blue, magenta, cyan and white.",
        "  or any colour as #rrggbb (red, green, blue in hexadecimal)."},
       false},
      {"VersionMissing",
       spriteText("frames 1\nwidth 3\nheight 1\n", "abc\nend\n", "author me\n"),
       {"ResourceManager::loadSprite(): Error! Missing 'version' in FOOTER (line 11)."},
       false},
      {"VersionKeyWithoutValue",
       spriteText("frames 1\nwidth 3\nheight 1\n", "abc\nend\n", "version\n"),
       {"ResourceManager::loadSprite(): Error! Missing 'version' in FOOTER (line 12)."},
       false},
      {"TwoWidthLinesTheLastWins",
       spriteText("frames 1\nwidth 5\nwidth 3\nheight 1\n"),
       {"matchLineInt(): Warning! 'width 3' matches multiple lines."},
       true},
      {"MisspelledKeyIsLeftOver",
       spriteText("frames 1\nwidth 3\ncoulor red\nheight 1\n"),
       {"ResourceManager::loadSprite(): Warning! Unused HEADER lines:", "\t'coulor red'"},
       true},
      // Colours. Header line n is line n + 1 of the file.
      {"PaletteColourTooShort",
       spriteText("frames 1\nwidth 3\nheight 1\npalette r #12345\n"),
       {"\tError! Line 5: Unrecognized color '#12345' for palette letter 'r' (a color name or "
        "#rrggbb).",
        "ResourceManager::loadSprite(): Error! Bad palette in header."},
       false},
      {"PaletteColourNotHexadecimal",
       spriteText("palette r #gg0000\nframes 1\nwidth 3\nheight 1\n"),
       {"\tError! Line 2: Unrecognized color '#gg0000' for palette letter 'r' (a color name or "
        "#rrggbb).",
        "ResourceManager::loadSprite(): Error! Bad palette in header."},
       false},
      {"PaletteColourUnknownName",
       spriteText("frames 1\nwidth 3\npalette r crimson\nheight 1\n"),
       {"\tError! Line 4: Unrecognized color 'crimson' for palette letter 'r' (a color name or "
        "#rrggbb).",
        "ResourceManager::loadSprite(): Error! Bad palette in header."},
       false},
      {"PaletteLineWithoutColour",
       spriteText("frames 1\nwidth 3\nheight 1\npalette r\n"),
       {"\tError! Line 5: Expected 'palette <letter> <color>', have 'palette r'.",
        "ResourceManager::loadSprite(): Error! Bad palette in header."},
       false},
      {"PaletteLetterGivenTwice",
       spriteText("frames 1\nwidth 3\nheight 1\npalette r red\npalette r #ff0000\n"),
       {"\tError! Line 6: Palette letter 'r' is given twice.",
        "ResourceManager::loadSprite(): Error! Bad palette in header."},
       false},
      {"PaletteLetterDot",
       spriteText("frames 1\nwidth 3\nheight 1\npalette . red\n"),
       {"\tError! Line 5: '.' is no palette letter (it marks a cell without a color).",
        "ResourceManager::loadSprite(): Error! Bad palette in header."},
       false},
      {"ColourMapRowTooShort",
       spriteText("frames 1\nwidth 3\nheight 1\npalette r red\n", "abc\nfg\nrr\nend\n"),
       {"\tError! Line 10: Line length is 2 (frame width is 3).", "\tLine 10: 'rr'",
        "ResourceManager::loadSprite(): Error! No frame data to add."},
       false},
      {"ColourMapWithAnUnknownLetter",
       spriteText("frames 1\nwidth 3\nheight 1\npalette r red\n", "abc\nbg\nrxr\nend\n"),
       {"\tError! Line 10: Unknown palette letter 'x' (column 2).", "\tLine 10: 'rxr'",
        "ResourceManager::loadSprite(): Error! No frame data to add."},
       false},
      {"ColourMapMissingARow",
       spriteText("frames 1\nwidth 2\nheight 2\n", "ab\ncd\nfg\n..\nend\n"),
       {"\tError! Line 11: Line length is 3 (frame width is 2).", "\tLine 11: 'end'",
        "ResourceManager::loadSprite(): Error! No frame data to add."},
       false},
      {"MapsInTheWrongOrder",
       spriteText("frames 1\nwidth 3\nheight 1\n", "abc\nbg\n...\nfg\n...\nend\n"),
       {"\tError! Line 10: Expected 'end'.", "\tLine 10: 'fg'",
        "ResourceManager::loadSprite(): Error! No frame data to add."},
       false},
      {"UnknownFooterLineIsLeftOver",
       spriteText("frames 1\nwidth 3\nheight 1\n", "abc\nend\n", "version 1\nauthor me\n"),
       {"ResourceManager::loadSprite(): Warning! Unused FOOTER lines:", "\t'author me'"},
       true},
  };
}

// Runs the fixture's set-up once for each BrokenFile case.
class BrokenSpriteFile : public ResourceManagerTest,
                         public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenSpriteFile, LogsItsFaultAndKeepsNothing) {
  const BrokenFile &c = GetParam();
  std::string file = ovtest::writeTempFile(c.text);
  // A good sprite is loaded first. Its own load lines come earlier in the log, and it must still
  // be there after the broken load.
  ASSERT_EQ(rm.loadSprite(DATA_DIR + "/minimal_sprite.txt", "before"), 0);

  // Cases that only warn load and return 0; all others return -1.
  EXPECT_EQ(rm.loadSprite(file, "broken"), c.loads ? 0 : -1);

  // Every load is framed by these two lines and a final "loaded" or "not loaded" line, with the
  // case's own lines between them.
  Lines expected = {"ResourceManager::loadSprite(): Loading sprite '" + file + "'.",
                    "ResourceManager::loadSprite(): Opened file '" + file + "'."};
  expected.insert(expected.end(), c.expected.begin(), c.expected.end());
  expected.push_back(std::string("ResourceManager::loadSprite(): Sprite 'broken' ") +
                     (c.loads ? "loaded." : "not loaded."));
  Lines all = linesOfLoad();
  // The earlier, valid load comes first in the log.
  auto from = std::find(all.begin(), all.end(), expected[0]);
  // Compared from the broken load's first line to the end of the log, so any extra, missing or
  // reordered line fails the case.
  EXPECT_EQ(Lines(from, all.end()), expected);

  // A refused load keeps nothing under its label.
  EXPECT_EQ(rm.getSprite("broken") != nullptr, c.loads);
  EXPECT_NE(rm.getSprite("before"), nullptr);
  std::remove(file.c_str());
}

// Each case is named by its name field, so names must stay unique and be made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenSpriteFile, ::testing::ValuesIn(brokenFiles()),
                         [](const ::testing::TestParamInfo<BrokenFile> &param_info) {
                           return std::string(param_info.param.name);
                         });

TEST_F(ResourceManagerTest, MissingFileIsReported) {
  EXPECT_EQ(rm.loadSprite("/nonexistent/sprite.txt", "ghost"), -1);
  // A file that cannot be opened logs no "Opened file" line: the error follows the loading line
  // directly.
  EXPECT_EQ(
      linesOfLoad(),
      (Lines{"ResourceManager::loadSprite(): Loading sprite '/nonexistent/sprite.txt'.",
             "ResourceManager::loadSprite(): Error! Cannot open file '/nonexistent/sprite.txt'.",
             "ResourceManager::loadSprite(): Sprite 'ghost' not loaded."}));
}

TEST_F(ResourceManagerTest, TheTableHoldsAThousandSprites) {
  // Level 0 keeps the thousand loads quiet, and the error lines checked below are still logged at
  // this level.
  ov::LogManager::getInstance().setLogLevel(0);
  std::string file = DATA_DIR + "/minimal_sprite.txt";
  for (int i = 0; i < ov::MAX_SPRITES; i++)
    ASSERT_EQ(rm.loadSprite(file, "s" + std::to_string(i)), 0) << i;
  // The table is full at MAX_SPRITES, 1000 as the message shows, and the next load fails without
  // replacing anything.
  EXPECT_EQ(rm.loadSprite(file, "one-too-many"), -1);
  EXPECT_TRUE(
      log.contains("ResourceManager::loadSprite(): Error! Cannot add more Sprites (max is 1000)."));
  EXPECT_TRUE(log.contains("ResourceManager::loadSprite(): Sprite 'one-too-many' not loaded."));
  EXPECT_EQ(rm.getSprite("one-too-many"), nullptr);

  // Unloading one makes room again.
  EXPECT_EQ(rm.unloadSprite("s0"), 0);
  // After one unload the same label loads, because the refused load left nothing behind.
  EXPECT_EQ(rm.loadSprite(file, "one-too-many"), 0);
}

TEST_F(ResourceManagerTest, TheEarliestSpriteOfALabelWinsAndUnloadKeepsTheOrder) {
  std::string file = DATA_DIR + "/minimal_sprite.txt";
  ASSERT_EQ(rm.loadSprite(file, "twin"), 0);
  // A second sprite under the same label is accepted, so the table holds both.
  ASSERT_EQ(rm.loadSprite(DATA_DIR + "/saucer_sprite.txt", "twin"), 0);
  ASSERT_EQ(rm.loadSprite(file, "other"), 0);
  // getSprite returns the earliest sprite of a label: the minimal one, 3 wide, not the saucer,
  // which is 5 wide.
  EXPECT_EQ(rm.getSprite("twin")->getWidth(), 3);

  // Unloading removes that earliest sprite, so the saucer now answers to the label and "other"
  // keeps its place.
  EXPECT_EQ(rm.unloadSprite("twin"), 0);
  EXPECT_EQ(rm.getSprite("twin")->getWidth(), 5);
  EXPECT_NE(rm.getSprite("other"), nullptr);
  EXPECT_EQ(rm.unloadSprite("twin"), 0);
  // With no sprite of that label left, unloading returns -1.
  EXPECT_EQ(rm.unloadSprite("twin"), -1);
  EXPECT_EQ(rm.getSprite("twin"), nullptr);
  // getSprite logs a warning for a label it cannot find.
  EXPECT_TRUE(log.contains("ResourceManager::getSprite(): Warning! Sprite 'twin' not found."));
  EXPECT_NE(rm.getSprite("other"), nullptr);
}

// Not a fixture test, so it starts and shuts down the manager itself.
TEST(ResourceManagerLifecycle, RefusesBeforeStartUpAndAfterShutDown) {
  ovtest::LogCapture log;
  ov::ResourceManager &rm = ov::ResourceManager::getInstance();
  std::string file = DATA_DIR + "/minimal_sprite.txt";
  // Before startUp every call is refused. loadSprite and unloadSprite each log "not started" while
  // getSprite only returns null, hence a count of 2 after three calls.
  EXPECT_EQ(rm.loadSprite(file, "early"), -1);
  EXPECT_EQ(rm.unloadSprite("early"), -1);
  EXPECT_EQ(rm.getSprite("early"), nullptr);
  EXPECT_EQ(log.count("ResourceManager not started!"), 2);

  ASSERT_EQ(rm.startUp(), 0);
  ASSERT_EQ(rm.loadSprite(file, "kept"), 0);
  // A second start-up keeps the table.
  EXPECT_EQ(rm.startUp(), 0);
  EXPECT_TRUE(log.contains("ResourceManager::startUp(): Already started."));
  EXPECT_NE(rm.getSprite("kept"), nullptr);

  rm.shutDown();
  // shutDown empties the table. Afterwards getSprite returns null without the message, and
  // loadSprite logs the third "not started".
  EXPECT_EQ(rm.getSprite("kept"), nullptr);
  EXPECT_EQ(rm.loadSprite(file, "late"), -1);
  EXPECT_EQ(log.count("ResourceManager not started!"), 3);

  // Starting again begins with an empty table.
  ASSERT_EQ(rm.startUp(), 0);
  // A restart does not bring back the sprites held before the shutdown.
  EXPECT_EQ(rm.getSprite("kept"), nullptr);
  EXPECT_EQ(rm.loadSprite(file, "kept"), 0);
  // Shut down again so the manager is not left running with a sprite in it.
  rm.shutDown();
}

}  // namespace
