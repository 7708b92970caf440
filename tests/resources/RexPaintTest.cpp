// REXPaint pictures against libtcod's writer and reader, both ways, with
// several layers and random cells; and every kind of damaged file refused with
// a line naming the file and the fault, nothing kept.
//
// libtcod stores a cell's character as it holds it, with no code page; REXPaint
// stores code page 437 indices. So libtcod's cells are compared through
// TCOD_CHARMAP_CP437, libtcod's own table.

#include <gtest/gtest.h>
#include <libtcod.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "resources/RexImage.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Tests ov::readRexPaint and ov::writeRexPaint against libtcod's REXPaint writer and reader with
// random sizes, layers, glyphs and colours. The tests also feed hand-built damaged and limit-case
// files to the reader. Raw assembles the uncompressed bytes of a file as little-endian 32-bit
// fields, and gzip wraps them with zlib. cut and flipped then damage the result in a chosen place.
// Magenta is the background colour that REXPaint treats as transparent.
const TCOD_ColorRGB MAGENTA = {255, 0, 255};

// The process id keeps test processes that run at the same time from sharing a file.
std::string tempPath(const std::string &name) {
  return ::testing::TempDir() + "orvane-rexpaint-" + std::to_string(getpid()) + "-" + name;
}

bool isMagenta(TCOD_ColorRGB c) { return c.r == 255 && c.g == 0 && c.b == 255; }

ov::Rgb toRgb(TCOD_ColorRGB c) { return ov::Rgb{c.r, c.g, c.b}; }

TEST(RexPaint, LibtcodFilesLoadToTheCellsLibtcodReads) {
  std::mt19937 random(28);
  auto byte = [&random] { return (uint8_t)(random() & 0xff); };
  for (int round = 0; round < 12; round++) {
    // The number of layers cycles 1 to 5 with the round. Width is 1 to 23 and height is 1 to 17.
    const int layers = 1 + round % 5, width = 1 + random() % 23, height = 1 + random() % 17;
    std::vector<TCOD_Console *> consoles;
    for (int l = 0; l < layers; l++) {
      TCOD_Console *p_console = TCOD_console_new(width, height);
      for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
          // Transparent often enough that some cells are so in every layer.
          TCOD_ColorRGB bg = random() % 2 ? MAGENTA : TCOD_ColorRGB{byte(), byte(), byte()};
          TCOD_console_put_char_ex(p_console, x, y, byte(), {byte(), byte(), byte()}, bg);
        }
      consoles.push_back(p_console);
    }
    std::string file = tempPath("libtcod.xp");
    // round % 10 steps libtcod's compression level through 0 to 9.
    ASSERT_EQ(TCOD_save_xp(layers, consoles.data(), file.c_str(), round % 10), TCOD_E_OK);

    ov::RexImage image;
    ASSERT_EQ(ov::readRexPaint(file, image), 0);
    TCOD_Console *p_read = TCOD_console_from_xp(file.c_str());
    ASSERT_NE(p_read, nullptr);
    ASSERT_EQ(image.width, width);
    ASSERT_EQ(image.height, height);
    int without_background = 0;
    for (int y = 0; y < height; y++)
      for (int x = 0; x < width; x++) {
        const ov::RexCell &cell = image.at(x, y);
        int glyph = TCOD_console_get_char(p_read, x, y);
        // libtcod returns a code page 437 index. The table turns it into the character that
        // readRexPaint yields for the same cell.
        ASSERT_EQ(cell.glyph, (char32_t)TCOD_CHARMAP_CP437[glyph]) << x << "," << y;
        ASSERT_EQ(cell.foreground, toRgb(TCOD_console_get_char_foreground(p_read, x, y)));
        TCOD_ColorRGB bg = TCOD_console_get_char_background(p_read, x, y);
        // A cell has a background unless every layer is transparent there, which libtcod reports
        // as magenta.
        ASSERT_EQ(cell.has_background, !isMagenta(bg)) << x << "," << y;
        if (cell.has_background) {
          ASSERT_EQ(cell.background, toRgb(bg));
        }
        without_background += !cell.has_background;
      }
    // Single-layer rounds and rounds with 40 cells or fewer are not checked.
    if (layers > 1 && width * height > 40) {
      EXPECT_GT(without_background, 0);  // The fixture shows transparency through every layer.
    }
    TCOD_console_delete(p_read);
    for (TCOD_Console *p_console : consoles)
      TCOD_console_delete(p_console);
    std::remove(file.c_str());
  }
}

TEST(RexPaint, EngineFilesReadBackInLibtcod) {
  std::mt19937 random(437);
  auto byte = [&random] { return (unsigned char)(random() & 0xff); };
  ovtest::LogCapture log;
  for (int round = 0; round < 8; round++) {
    ov::RexImage image;
    image.width = 1 + random() % 30;
    image.height = 1 + random() % 20;
    for (int i = 0; i < image.width * image.height; i++) {
      ov::RexCell cell;
      // Every glyph comes from code page 437, so none is written as '?' and no log line is
      // expected.
      cell.glyph = (char32_t)TCOD_CHARMAP_CP437[random() % 256];
      cell.foreground = ov::Rgb{byte(), byte(), byte()};
      cell.has_background = random() % 4 != 0;
      // Masking blue with 0xfe keeps it at 254 or below. The background can then never equal
      // magenta and be read back as transparent.
      cell.background = ov::Rgb{byte(), byte(), (unsigned char)(byte() & 0xfe)};
      image.cells.push_back(cell);
    }
    std::string file = tempPath("engine.xp");
    ASSERT_EQ(ov::writeRexPaint(file, image), 0);
    TCOD_Console *p_read = TCOD_console_from_xp(file.c_str());
    ASSERT_NE(p_read, nullptr);
    ASSERT_EQ(TCOD_console_get_width(p_read), image.width);
    ASSERT_EQ(TCOD_console_get_height(p_read), image.height);
    for (int y = 0; y < image.height; y++)
      for (int x = 0; x < image.width; x++) {
        const ov::RexCell &cell = image.at(x, y);
        int glyph = TCOD_console_get_char(p_read, x, y);
        ASSERT_TRUE(glyph >= 0 && glyph < 256) << glyph;
        ASSERT_EQ((char32_t)TCOD_CHARMAP_CP437[glyph], cell.glyph);
        ASSERT_EQ(toRgb(TCOD_console_get_char_foreground(p_read, x, y)), cell.foreground);
        ASSERT_EQ(toRgb(TCOD_console_get_char_background(p_read, x, y)),
                  cell.has_background ? cell.background : ov::REX_TRANSPARENT);
      }
    TCOD_console_delete(p_read);
    std::remove(file.c_str());
  }
  EXPECT_TRUE(log.lines().empty());
}

// A character code page 437 lacks is written as '?', with one line for it
// however often it comes.
TEST(RexPaint, CharactersBeyondCodePage437BecomeQuestionMarks) {
  ov::RexImage image;
  image.width = 4;
  image.height = 1;
  image.cells.resize(4);
  const char32_t glyphs[] = {U'Ж', U'▒', U'Ж', U'\U0001F600'};
  for (int i = 0; i < 4; i++)
    image.cells[i].glyph = glyphs[i];
  ovtest::LogCapture log;
  std::string file = tempPath("lacking.xp");
  ASSERT_EQ(ov::writeRexPaint(file, image), 0);
  // 'Ж' occurs twice but is logged once. The log holds exactly two lines, one per missing
  // character.
  EXPECT_EQ(log.count("U+0416"), 1);
  EXPECT_EQ(log.count("U+1F600"), 1);
  EXPECT_EQ(log.lines().size(), 2u);
  ov::RexImage back;
  ASSERT_EQ(ov::readRexPaint(file, back), 0);
  const char32_t expected[] = {U'?', U'▒', U'?', U'?'};
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(back.cells[i].glyph, expected[i]);
    EXPECT_FALSE(back.cells[i].has_background);
  }
  std::remove(file.c_str());
  // A path in a missing directory cannot be created, so the write returns -1.
  EXPECT_EQ(ov::writeRexPaint("/nonexistent/dir/out.xp", image), -1);
  EXPECT_TRUE(log.contains("Cannot write file '/nonexistent/dir/out.xp'"));
}

// The bytes of a file before compression.
struct Raw {
  Bytes bytes;
  // Appends v low byte first. For example, 1 gives 01 00 00 00 and -1 gives ff ff ff ff.
  Raw &i32(int32_t v) {
    for (int i = 0; i < 4; i++)
      bytes.push_back((unsigned char)((uint32_t)v >> (8 * i)));
    return *this;
  }
  // A layer of w x h cells, all glyph `glyph` on a grey background.
  Raw &layer(int32_t w, int32_t h, uint32_t glyph = 'A', int cells = -1) {
    i32(w).i32(h);
    // A cells count of -1 means w * h. A smaller count writes a layer cut short, and 0 writes only
    // the size fields.
    for (int i = 0; i < (cells < 0 ? w * h : cells); i++) {
      i32((int32_t)glyph);
      // The first three bytes are the foreground, 10, 20 and 30. The last three are the
      // background, 40, 50 and 60.
      for (unsigned char c : {10, 20, 30, 40, 50, 60})
        bytes.push_back(c);
    }
    return *this;
  }
};

Bytes gzip(const Bytes &raw) {
  z_stream z{};
  // Adding 16 to MAX_WBITS makes zlib write a gzip header and trailer instead of a zlib wrapper.
  EXPECT_EQ(deflateInit2(&z, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
  // deflateBound plus slack lets one deflate call with Z_FINISH complete the stream.
  Bytes out(deflateBound(&z, raw.size()) + 32);
  z.next_in = const_cast<unsigned char *>(raw.data());
  z.avail_in = (uInt)raw.size();
  z.next_out = out.data();
  z.avail_out = (uInt)out.size();
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  // The output is shrunk to the bytes that were actually produced.
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

Bytes cut(Bytes bytes, size_t keep) {
  bytes.resize(keep);
  return bytes;
}

Bytes flipped(Bytes bytes, size_t at) {
  // XOR with a nonzero value always changes the byte.
  bytes[at] ^= 0x55;
  return bytes;
}

// The version comes first, then the layer count. -1 is the version the reader accepts.
Raw header(int32_t version, int32_t layers) { return Raw().i32(version).i32(layers); }

TEST(RexPaint, DamagedFilesAreRefusedWithNothingKept) {
  // A well-formed two-layer 3 x 2 file that the cut and flipped cases damage.
  const Bytes good = gzip(header(-1, 2).layer(3, 2).layer(3, 2).bytes);
  struct Case {
    const char *what;
    Bytes file;
    const char *fault;
  } cases[] = {
      {"plain bytes", header(-1, 1).layer(1, 1).bytes, "not a gzip file"},
      {"empty file", {}, "not a gzip file"},
      {"compressed data cut short", cut(good, good.size() / 2), "cut short"},
      {"gzip trailer cut off", cut(good, good.size() - 4), "cut short"},
      {"compressed data damaged", flipped(good, good.size() - 6), "damaged compressed data"},
      {"header cut short", gzip(Raw().i32(-1).bytes), "cut short in the header"},
      {"cells cut short", gzip(header(-1, 1).layer(3, 2, 'A', 5).bytes),
       "cut short in the cells of layer 1"},
      {"a layer missing", gzip(header(-1, 2).layer(3, 2).bytes),
       "cut short in the size of layer 2"},
      {"version 1", gzip(header(1, 1).layer(1, 1).bytes), "unknown version 1"},
      {"version -2", gzip(header(-2, 1).layer(1, 1).bytes), "unknown version -2"},
      {"no layers", gzip(header(-1, 0).bytes), "0 layers"},
      {"negative layers", gzip(header(-1, -3).bytes), "-3 layers"},
      {"65 layers", gzip(header(-1, 65).bytes), "65 layers"},
      {"too wide", gzip(header(-1, 1).layer(4097, 1, 'A', 0).bytes), "is 4097 x 1 cells"},
      {"too tall", gzip(header(-1, 1).layer(1, 4097, 'A', 0).bytes), "is 1 x 4097 cells"},
      {"empty layer", gzip(header(-1, 1).layer(0, 5).bytes), "is 0 x 5 cells"},
      {"negative size", gzip(header(-1, 1).layer(-2, 5, 'A', 0).bytes), "is -2 x 5 cells"},
      {"layers of different sizes", gzip(header(-1, 2).layer(3, 2).layer(2, 3).bytes),
       "layer 2 is 2 x 3 cells, layer 1 3 x 2"},
      {"a glyph beyond Unicode", gzip(header(-1, 1).layer(2, 2, 0x110000).bytes),
       "glyph 1114112 of layer 1, cell (0, 0) is no character"},
      {"a surrogate glyph", gzip(header(-1, 1).layer(2, 2, 0xD800).bytes), "is no character"},
      {"data after the last layer", gzip(header(-1, 1).layer(1, 1).i32(0).bytes),
       "data after the last layer"},
  };
  // Each case expects its fault on the last log line, together with the file name in quotes.
  ovtest::LogCapture log;
  for (const Case &c : cases) {
    std::string file = tempPath("damaged.xp");
    std::ofstream(file, std::ios::binary)
        .write((const char *)c.file.data(), (std::streamsize)c.file.size());
    ov::RexImage image;
    // The image is filled before the read so the checks below can show that a refused file leaves
    // it as it was.
    image.width = 1;
    image.height = 1;
    image.cells.resize(1);
    image.cells[0].glyph = U'k';  // What was held before: kept.
    EXPECT_EQ(ov::readRexPaint(file, image), -1) << c.what;
    EXPECT_EQ(image.width, 1) << c.what;
    EXPECT_EQ(image.cells.size(), 1u) << c.what;
    EXPECT_EQ(image.cells[0].glyph, U'k') << c.what;
    std::string line = log.lines().empty() ? "" : log.lines().back();
    EXPECT_NE(line.find("'" + file + "'"), std::string::npos) << c.what << ": " << line;
    EXPECT_NE(line.find(c.fault), std::string::npos) << c.what << ": " << line;
    std::remove(file.c_str());
  }
  ov::RexImage image;
  // A file that does not exist is refused with a log line naming it.
  EXPECT_EQ(ov::readRexPaint("/nonexistent/picture.xp", image), -1);
  EXPECT_TRUE(log.contains("Cannot open file '/nonexistent/picture.xp'"));
}

// At the limits, and beyond the bytes REXPaint itself writes: a file may be
// several gzip members, and glyphs above 255 are code points (libtcod writes
// characters code page 437 lacks so).
TEST(RexPaint, FilesAtTheLimitsLoad) {
  struct Case {
    const char *what;
    Bytes file;
    int width, height;
    char32_t glyph;
  } cases[] = {
      {"64 layers", gzip(header(-1, 64).bytes), 1, 1, U'A'},
      {"4096 cells wide", gzip(header(-1, 1).layer(4096, 1, 0xB1).bytes), 4096, 1, U'▒'},
      {"a code point", gzip(header(-1, 1).layer(2, 1, 0x416).bytes), 2, 1, U'Ж'},
      {"two members", {}, 3, 1, U'A'},
  };
  // The 64-layer file is built here, one 1 x 1 layer at a time, and placed in cases[0].
  Raw layers = header(-1, 64);
  for (int i = 0; i < 64; i++)
    layers.layer(1, 1);
  cases[0].file = gzip(layers.bytes);
  Raw whole = header(-1, 1).layer(3, 1);
  // Byte 20 comes after the 8-byte header, the 8-byte layer size and the first cell's 4-byte
  // glyph. The first gzip member therefore ends just before that cell's colours.
  Bytes first = gzip(Bytes(whole.bytes.begin(), whole.bytes.begin() + 20));
  Bytes second = gzip(Bytes(whole.bytes.begin() + 20, whole.bytes.end()));
  // The two members are joined into one file, which must read as if it had been compressed whole.
  first.insert(first.end(), second.begin(), second.end());
  cases[3].file = first;

  for (const Case &c : cases) {
    ov::RexImage image;
    // This overload reads from memory and uses c.what as the name in any log line.
    ASSERT_EQ(ov::readRexPaint(c.file.data(), c.file.size(), c.what, image), 0) << c.what;
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    ASSERT_EQ(image.cells.size(), (size_t)c.width * c.height);
    // 0xB1 is a code page 437 index and reads as '▒'. 0x416 is above 255, so it is taken as the
    // code point 'Ж'.
    EXPECT_EQ(image.cells.back().glyph, c.glyph) << c.what;
    EXPECT_EQ(image.cells.back().background, (ov::Rgb{40, 50, 60}));
  }
}

}  // namespace
