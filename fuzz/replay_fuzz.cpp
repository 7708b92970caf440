// Replay files come from users' bug reports: whatever the bytes, the reader
// must refuse or accept them without a crash, a hang or a runaway allocation.

#include <cstddef>
#include <cstdint>
#include <string>

#include "replay/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  ov::ReplayFile file;
  std::string error;
  std::string text(reinterpret_cast<const char *>(data), size);
  if (ov::parseReplay(text, &file, &error) == 0) {
    // What was accepted must write back out and read again the same.
    std::int64_t previous = 0;
    std::string again =
        ov::replayHeaderText(file) + ov::replayReadingsText(file.start_readings, &previous);
    for (std::size_t i = 0; i < file.steps.size(); i++)
      again += ov::replayStepText((int)i, file.steps[i], &previous);
    again += ov::replayEndText((int)file.steps.size());
    ov::ReplayFile reread;
    if (ov::parseReplay(again, &reread, &error) != 0 || reread.steps.size() != file.steps.size() ||
        reread.start_readings != file.start_readings)
      __builtin_trap();
    for (std::size_t i = 0; i < file.steps.size(); i++)
      if (!(reread.steps[i].inputs == file.steps[i].inputs) ||
          reread.steps[i].readings != file.steps[i].readings ||
          reread.steps[i].checksum != file.steps[i].checksum)
        __builtin_trap();
  }
  return 0;
}
