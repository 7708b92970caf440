// REXPaint pictures: any bytes as a .xp file's contents. Bytes that do not
// start as gzip does are compressed first, so that mutations reach the layers
// and cells and not only the compressed stream. A picture that loads
// has the size its layers gave, in range, one cell per place; written back as
// one layer and read again it holds the same cells (a character code page 437
// lacks comes back as '?').

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "graphics/charmaps.h"
#include "resources/RexImage.h"

namespace {

bool sameCell(const ov::RexCell &written, const ov::RexCell &read) {
  char32_t glyph = ov::unicodeToCp437(written.glyph) < 0 ? U'?' : written.glyph;
  return read.glyph == glyph && read.foreground == written.foreground &&
         read.has_background == written.has_background &&
         (!read.has_background || read.background == written.background);
}

std::vector<unsigned char> gzip(const uint8_t *data, size_t size) {
  z_stream z{};
  if (deflateInit2(&z, 1, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    __builtin_trap();
  std::vector<unsigned char> out(deflateBound(&z, size) + 32);
  z.next_in = const_cast<uint8_t *>(data);
  z.avail_in = (uInt)size;
  z.next_out = out.data();
  z.avail_out = (uInt)out.size();
  if (deflate(&z, Z_FINISH) != Z_STREAM_END)
    __builtin_trap();
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const std::string path = [] {
    ovfuzz::startQuietLog(0);
    return ovfuzz::scratchFile("picture.xp");
  }();

  std::vector<unsigned char> compressed;
  if (size < 2 || data[0] != 0x1f || data[1] != 0x8b) {
    compressed = gzip(data, size);
    data = compressed.data();
    size = compressed.size();
  }
  ov::RexImage image;
  if (ov::readRexPaint(data, size, "fuzz", image) != 0) {
    if (image.width != 0 || !image.cells.empty())
      __builtin_trap();  // A refused file left something behind.
    return 0;
  }
  if (image.width < 1 || image.height < 1 || image.width > ov::REX_MAX_SIDE ||
      image.height > ov::REX_MAX_SIDE ||
      image.cells.size() != (size_t)image.width * (size_t)image.height)
    __builtin_trap();
  for (const ov::RexCell &cell : image.cells)
    if (cell.has_background == (cell.background == ov::REX_TRANSPARENT))
      __builtin_trap();  // Magenta is exactly "no background".

  if (ov::writeRexPaint(path, image) != 0)
    __builtin_trap();
  ov::RexImage back;
  if (ov::readRexPaint(path, back) != 0 || back.width != image.width || back.height != image.height)
    __builtin_trap();
  for (size_t i = 0; i < image.cells.size(); i++)
    if (!sameCell(image.cells[i], back.cells[i]))
      __builtin_trap();
  return 0;
}
