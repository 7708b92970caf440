#ifndef OV_FUZZ_SUPPORT_H
#define OV_FUZZ_SUPPORT_H

// What every fuzz target needs once per process: a log that swallows its lines
// (so each input's messages are formatted, which is half the point, but cost no
// disk), and a scratch file for parsers that read files.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <orvane/core/Config.h>
#include <orvane/core/LogManager.h>

namespace ovfuzz {

// Starts the log manager writing to /dev/null at the given level: every line
// up to that level is still formatted with the fuzzed text in it.
inline void startQuietLog(int level) {
  setenv("ORVANE_LOG", "/dev/null", 1);
  ov::LogManager &log = ov::LogManager::getInstance();
  if (!log.isStarted())
    log.startUp();
  log.setLogLevel(level);
}

// A file of this process's own in the temporary directory, rewritten per input.
inline std::string scratchFile(const char *name) {
  const char *dir = std::getenv("TMPDIR");
  return std::string(dir && *dir ? dir : "/tmp") + "/orvane-fuzz-" + std::to_string(getpid()) +
         "-" + name;
}

inline void writeFile(const std::string &path, const uint8_t *data, size_t size) {
  std::FILE *file = std::fopen(path.c_str(), "wb");
  if (!file)
    std::abort();  // The harness itself is broken: no input could be tested.
  if (size > 0 && std::fwrite(data, 1, size, file) != size)
    std::abort();
  std::fclose(file);
}

}  // namespace ovfuzz

#endif
