// Configuration text: any bytes as the file ORVANE_CONFIG names, read and
// applied the way start-up does, then the same bytes handed to loadConfig as
// text, and the settings written to the log.

#include <cstdint>
#include <cstdlib>
#include <string>

#include <orvane/core/Config.h>
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const std::string path = [] {
    ovfuzz::startQuietLog(30);
    std::string file = ovfuzz::scratchFile("ov-config.txt");
    setenv("ORVANE_CONFIG", file.c_str(), 1);
    return file;
  }();
  ovfuzz::writeFile(path, data, size);

  ov::Config &config = ov::Config::getInstance();
  config.loadConfig();  // Empty text: reads the file.
  config.loadConfig(std::string((const char *)data, size));
  config.writeToLog();
  return 0;
}
