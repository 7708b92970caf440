#include "resources/RexImage.h"

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>

#include <orvane/core/LogManager.h>
#include "graphics/charmaps.h"

namespace ov {

namespace {

const int REX_VERSION = -1;
const size_t CELL_BYTES = 10;
const size_t CHUNK_CELLS = 4096;  // Cells read at once: a short file stops early, small.

// The decompressed bytes of a gzip file in memory, read front to back. A file
// of several gzip members reads as their bytes one after the other.
class GzipStream {
 public:
  GzipStream(const unsigned char *data, size_t size) {
    stream.next_in = const_cast<unsigned char *>(data);
    stream.avail_in = (uInt)size;
    open = inflateInit2(&stream, 16 + MAX_WBITS) == Z_OK;
    if (!open)
      fault = "no memory to decompress";
  }
  ~GzipStream() {
    if (open)
      inflateEnd(&stream);
  }
  GzipStream(const GzipStream &) = delete;
  void operator=(const GzipStream &) = delete;

  // Fills out with n bytes; false when fewer are left (fault() says why).
  bool read(unsigned char *out, size_t n) {
    stream.next_out = out;
    stream.avail_out = (uInt)n;
    while (stream.avail_out > 0 && fault.empty()) {
      if (ended) {
        fault = "cut short";
        break;
      }
      int status = inflate(&stream, Z_NO_FLUSH);
      if (status == Z_STREAM_END) {
        if (stream.avail_in > 0)
          inflateReset(&stream);
        else
          ended = true;
      } else if (status == Z_BUF_ERROR && stream.avail_in == 0) {
        fault = "cut short (the compressed data ends early)";
      } else if (status != Z_OK) {
        fault = std::string("damaged compressed data (") + (stream.msg ? stream.msg : "?") + ")";
      }
    }
    return stream.avail_out == 0;
  }

  // Whether the data ends, whole, after what has been read: false when a byte
  // is left, and when the end is damaged or cut short (fault() says so).
  bool endsHere() {
    unsigned char byte;
    if (read(&byte, 1)) {
      fault = "data after the last layer";
      return false;
    }
    if (ended && fault == "cut short")
      fault.clear();
    return fault.empty();
  }

  const std::string &getFault() const { return fault; }

 private:
  z_stream stream{};
  bool open = false;
  bool ended = false;
  std::string fault;
};

uint32_t le32(const unsigned char *p) {
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

void putLe32(unsigned char *p, uint32_t v) {
  for (int i = 0; i < 4; i++)
    p[i] = (unsigned char)(v >> (8 * i));
}

bool readInt(GzipStream &in, int32_t &value) {
  unsigned char bytes[4];
  if (!in.read(bytes, 4))
    return false;
  value = (int32_t)le32(bytes);
  return true;
}

// A stored glyph as a code point: 0-255 are code page 437 indices, as REXPaint
// writes them; larger values are code points, as libtcod writes characters
// code page 437 lacks. False for a value that is no character.
bool glyphToCodePoint(uint32_t glyph, char32_t &code_point) {
  if (glyph < 256)
    code_point = CP437_TO_UNICODE[glyph];
  else if (glyph <= 0x10FFFF && (glyph < 0xD800 || glyph > 0xDFFF))
    code_point = glyph;
  else
    return false;
  return true;
}

// The layers merged, column by column as the file holds them.
class Merger {
 public:
  std::string fault;  // Set when a layer is refused.
  int width = 0;
  int height = 0;
  std::vector<RexCell> cells;

  // Reads layer `layer` (from 0) and lays it over the ones before.
  bool readLayer(GzipStream &in, int layer) {
    int32_t w, h;
    if (!readInt(in, w) || !readInt(in, h))
      return say(in.getFault() + " in the size of layer " + std::to_string(layer + 1));
    if (w < 1 || h < 1 || w > REX_MAX_SIDE || h > REX_MAX_SIDE)
      return say("layer " + std::to_string(layer + 1) + " is " + std::to_string(w) + " x " +
                 std::to_string(h) + " cells (1 to " + std::to_string(REX_MAX_SIDE) + " each way)");
    if (layer > 0 && (w != width || h != height))
      return say("layer " + std::to_string(layer + 1) + " is " + std::to_string(w) + " x " +
                 std::to_string(h) + " cells, layer 1 " + std::to_string(width) + " x " +
                 std::to_string(height));
    width = w;
    height = h;
    const size_t total = (size_t)w * h;
    std::vector<unsigned char> chunk;
    for (size_t done = 0; done < total;) {
      const size_t n = std::min(CHUNK_CELLS, total - done);
      chunk.resize(n * CELL_BYTES);
      if (!in.read(chunk.data(), chunk.size()))
        return say(in.getFault() + " in the cells of layer " + std::to_string(layer + 1));
      for (size_t i = 0; i < n; i++)
        if (!mergeCell(layer, done + i, chunk.data() + i * CELL_BYTES))
          return false;
      done += n;
    }
    return true;
  }

 private:
  bool say(const std::string &text) {
    fault = text;
    return false;
  }

  bool mergeCell(int layer, size_t index, const unsigned char *bytes) {
    RexCell cell;
    uint32_t glyph = le32(bytes);
    if (!glyphToCodePoint(glyph, cell.glyph))
      return say("glyph " + std::to_string(glyph) + " of layer " + std::to_string(layer + 1) +
                 ", cell (" + std::to_string(index / height) + ", " +
                 std::to_string(index % height) + ") is no character");
    cell.foreground = Rgb{bytes[4], bytes[5], bytes[6]};
    cell.background = Rgb{bytes[7], bytes[8], bytes[9]};
    cell.has_background = cell.background != REX_TRANSPARENT;
    if (layer == 0)
      cells.push_back(cell);  // Grows with the data, so a cut-short file costs little.
    else if (cell.has_background)
      cells[index] = cell;  // Over the layers below; a transparent cell shows them.
    return true;
  }
};

}  // namespace

int readRexPaint(const unsigned char *data, std::size_t size, const std::string &name,
                 RexImage &image) {
  auto refuse = [&name](const std::string &fault) {
    LogManager::getInstance().writeLog("readRexPaint(): Error! '%s': %s.", name.c_str(),
                                       fault.c_str());
    return -1;
  };
  if (size < 2 || data[0] != 0x1f || data[1] != 0x8b)
    return refuse("not a gzip file");
  GzipStream in(data, size);
  int32_t version, layers;
  if (!readInt(in, version) || !readInt(in, layers))
    return refuse(in.getFault() + " in the header");
  if (version != REX_VERSION)
    return refuse("unknown version " + std::to_string(version));
  if (layers < 1 || layers > REX_MAX_LAYERS)
    return refuse(std::to_string(layers) + " layers (1 to " + std::to_string(REX_MAX_LAYERS) + ")");
  Merger merger;
  for (int layer = 0; layer < layers; layer++)
    if (!merger.readLayer(in, layer))
      return refuse(merger.fault);
  if (!in.endsHere())
    return refuse(in.getFault());

  // Column by column to row by row.
  RexImage merged;
  merged.width = merger.width;
  merged.height = merger.height;
  merged.cells.resize(merger.cells.size());
  for (int x = 0; x < merged.width; x++)
    for (int y = 0; y < merged.height; y++)
      merged.cells[(size_t)y * merged.width + x] = merger.cells[(size_t)x * merged.height + y];
  image = std::move(merged);
  return 0;
}

int readRexPaint(const std::string &file, RexImage &image) {
  std::ifstream in(file, std::ios::binary);
  if (!in.is_open()) {
    LogManager::getInstance().writeLog("readRexPaint(): Error! Cannot open file '%s'.",
                                       file.c_str());
    return -1;
  }
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  return readRexPaint(bytes.data(), bytes.size(), file, image);
}

int writeRexPaint(const std::string &file, const RexImage &image) {
  LogManager &log = LogManager::getInstance();
  if (image.width < 1 || image.height < 1 || image.width > REX_MAX_SIDE ||
      image.height > REX_MAX_SIDE || image.cells.size() != (size_t)image.width * image.height) {
    log.writeLog("writeRexPaint(): Error! A picture of %d x %d cells cannot be written to '%s'.",
                 image.width, image.height, file.c_str());
    return -1;
  }
  std::vector<unsigned char> bytes(16 + image.cells.size() * CELL_BYTES);
  putLe32(&bytes[0], (uint32_t)REX_VERSION);
  putLe32(&bytes[4], 1);
  putLe32(&bytes[8], (uint32_t)image.width);
  putLe32(&bytes[12], (uint32_t)image.height);
  std::set<char32_t> lacking;
  unsigned char *p = &bytes[16];
  for (int x = 0; x < image.width; x++)
    for (int y = 0; y < image.height; y++, p += CELL_BYTES) {
      const RexCell &cell = image.at(x, y);
      int glyph = unicodeToCp437(cell.glyph);
      if (glyph < 0) {
        if (lacking.insert(cell.glyph).second)
          log.writeLog("writeRexPaint(): Warning! Code page 437 has no U+%04X: '%s' holds '?'.",
                       (unsigned)cell.glyph, file.c_str());
        glyph = '?';
      }
      Rgb bg = cell.has_background ? cell.background : REX_TRANSPARENT;
      putLe32(p, (uint32_t)glyph);
      const unsigned char colours[6] = {
          cell.foreground.r, cell.foreground.g, cell.foreground.b, bg.r, bg.g, bg.b};
      std::copy(colours, colours + 6, p + 4);
    }

  gzFile out = gzopen(file.c_str(), "wb");
  bool written = out && gzwrite(out, bytes.data(), (unsigned)bytes.size()) == (int)bytes.size();
  if (out && gzclose(out) != Z_OK)
    written = false;
  if (!written) {
    log.writeLog("writeRexPaint(): Error! Cannot write file '%s'.", file.c_str());
    std::remove(file.c_str());
    return -1;
  }
  return 0;
}

}  // namespace ov
