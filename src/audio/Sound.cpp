#include <orvane/audio/Sound.h>

#include <orvane/core/LogManager.h>
#include "audio/audio_device.h"

namespace ov {

Sound::Sound() : label("[Undefined]") {}

Sound::Sound(const Sound &other) : label("[Undefined]") { *this = other; }

Sound::~Sound() { release(); }

// The sound lets go of its buffer before the buffer goes.
void Sound::release() {
  p_sound.reset();
  p_sound_buffer.reset();
}

Sound &Sound::operator=(const Sound &other) {
  if (this == &other)
    return *this;
  release();
  if (other.p_sound_buffer) {
    // A buffer of our own: once entries move, the other's buffer holds
    // someone else's samples, or none.
    p_sound_buffer = std::make_unique<sf::SoundBuffer>(*other.p_sound_buffer);
    p_sound = std::make_unique<sf::Sound>(*other.p_sound);
    p_sound->setBuffer(*p_sound_buffer);
  }
  label = other.label;
  return *this;
}

int Sound::loadSound(std::string filename) {
  if (!audioDeviceAvailable())
    return audioFileReadable(filename) ? 0 : -1;
  // Read into a fresh buffer, so that a failed load leaves the entry as it was.
  auto p_new_buffer = std::make_unique<sf::SoundBuffer>();
  if (!p_new_buffer->loadFromFile(filename))
    return -1;
  if (!p_sound)
    p_sound = std::make_unique<sf::Sound>();
  p_sound->resetBuffer();
  p_sound_buffer = std::move(p_new_buffer);
  p_sound->setBuffer(*p_sound_buffer);
  return 0;
}

void Sound::setLabel(std::string new_label) { label = new_label; }

std::string Sound::getLabel() const { return label; }

void Sound::play(bool loop) {
  LogManager::getInstance().writeLog(5, "Sound::play(): Playing sound.");
  if (!p_sound)
    return;
  // Looping is set first: a sound shorter than the time between the two
  // calls would otherwise end before it is told to loop.
  p_sound->setLoop(loop);
  p_sound->play();
}

void Sound::stop() {
  if (p_sound)
    p_sound->stop();
}

void Sound::pause() {
  if (p_sound)
    p_sound->pause();
}

sf::Sound Sound::getSound() const { return p_sound ? *p_sound : sf::Sound(); }

const sf::SoundBuffer *Sound::getSoundBuffer() const { return p_sound_buffer.get(); }

sf::SoundSource::Status Sound::getStatus() const {
  return p_sound ? p_sound->getStatus() : sf::SoundSource::Stopped;
}

}  // namespace ov
