#include <orvane/audio/Music.h>

#include <orvane/core/LogManager.h>
#include "audio/audio_device.h"

namespace ov {

Music::Music() : label("[Undefined]") {}

int Music::loadMusic(std::string filename) {
  if (!audioDeviceAvailable())
    return audioFileReadable(filename) ? 0 : -1;
  auto p_new_music = std::make_unique<sf::Music>();
  if (!p_new_music->openFromFile(filename))
    return -1;
  p_music = std::move(p_new_music);
  return 0;
}

void Music::setLabel(std::string new_label) { label = new_label; }

std::string Music::getLabel() const { return label; }

void Music::play(bool loop) {
  LogManager::getInstance().writeLog(5, "Music::play(): Playing music.");
  if (!p_music)
    return;
  // Looping is set first: the stream starts reading at once, and a piece
  // shorter than its first read would reach its end, and stop, unlooped.
  p_music->setLoop(loop);
  p_music->play();
}

void Music::stop() {
  LogManager::getInstance().writeLog(5, "Music::stop(): Stopping music.");
  if (p_music)
    p_music->stop();
}

void Music::pause() {
  LogManager::getInstance().writeLog(5, "Music::pause(): Pausing music.");
  if (p_music)
    p_music->pause();
}

sf::Music *Music::getMusic() { return p_music.get(); }

}  // namespace ov
