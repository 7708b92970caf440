#include "graphics/font_path.h"

#include <unistd.h>

#include <sys/stat.h>

#include <climits>

// Where `cmake --install` puts the font; set by the build (src/CMakeLists.txt).
#ifndef ORVANE_DATA_DIR
#define ORVANE_DATA_DIR "/usr/local/share/orvane"
#endif

namespace ov {

namespace {

// What Debian's fonts-dejavu-core installs: the font ov-font.ttf is a copy of.
const char *const SYSTEM_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";

bool isFile(const std::string &path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

std::string executableDirectory() {
  char path[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (length <= 0)
    return "";
  std::string directory(path, (size_t)length);
  size_t slash = directory.rfind('/');
  return slash == std::string::npos ? "" : directory.substr(0, slash);
}

std::string findFontFile(const std::string &name) {
  if (name.empty() || name[0] == '/')
    return name;
  if (isFile(name))
    return name;  // The working directory: as the name always meant.
  std::string beside = executableDirectory();
  if (!beside.empty() && isFile(beside + "/" + name))
    return beside + "/" + name;
  std::string installed = std::string(ORVANE_DATA_DIR) + "/" + name;
  if (isFile(installed))
    return installed;
  if (isFile(SYSTEM_FONT))
    return SYSTEM_FONT;
  return name;
}

}  // namespace ov
