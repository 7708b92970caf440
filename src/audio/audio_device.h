#ifndef OV_AUDIO_DEVICE_H
#define OV_AUDIO_DEVICE_H

#include <string>

namespace ov {

// Whether an audio device can be opened. Asked once per process, before the
// first sound or music takes any audio resource: without a device every such
// resource fails loudly (the sound libraries print their errors straight to the
// terminal), so the engine logs one line instead and plays nothing.
bool audioDeviceAvailable();

// Without a device, a load only checks that the file opens as audio.
bool audioFileReadable(const std::string &filename);

}  // namespace ov

#endif
