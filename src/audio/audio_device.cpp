#include "audio/audio_device.h"

#include <SFML/Audio/InputSoundFile.hpp>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include <orvane/core/LogManager.h>

namespace ov {

namespace {

// Quiets the standard error stream for its lifetime. The audio back ends
// (ALSA, OpenAL) write there directly when no device answers.
class QuietStderr {
 public:
  QuietStderr() : saved(-1) {
    std::fflush(stderr);
    int null_fd = open("/dev/null", O_WRONLY);
    if (null_fd < 0)
      return;
    saved = dup(STDERR_FILENO);
    if (saved >= 0)
      dup2(null_fd, STDERR_FILENO);
    close(null_fd);
  }
  ~QuietStderr() {
    if (saved < 0)
      return;
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
  }
  QuietStderr(const QuietStderr &) = delete;
  QuietStderr &operator=(const QuietStderr &) = delete;

 private:
  int saved;
};

// Opens and closes the default device through the same OpenAL library the
// audio module uses (already loaded with it), so no headers or link are needed.
bool probeDevice() {
  void *p_library = dlopen("libopenal.so.1", RTLD_NOW | RTLD_GLOBAL);
  if (!p_library)
    return false;
  using OpenDevice = void *(*)(const char *);
  using CloseDevice = char (*)(void *);
  auto open_device = reinterpret_cast<OpenDevice>(dlsym(p_library, "alcOpenDevice"));
  auto close_device = reinterpret_cast<CloseDevice>(dlsym(p_library, "alcCloseDevice"));
  if (!open_device || !close_device)
    return false;
  QuietStderr quiet;
  void *p_device = open_device(nullptr);
  if (!p_device)
    return false;
  close_device(p_device);
  return true;
}

}  // namespace

bool audioDeviceAvailable() {
  static const bool available = [] {
    bool found = probeDevice();
    if (!found)
      LogManager::getInstance().writeLog(
          "Audio: Warning! No audio device could be opened. Sounds and music will not play.");
    return found;
  }();
  return available;
}

bool audioFileReadable(const std::string &filename) {
  sf::InputSoundFile file;
  return file.openFromFile(filename);
}

}  // namespace ov
