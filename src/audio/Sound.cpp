#include <orvane/audio/Sound.h>

#include <orvane/core/LogManager.h>

namespace ov {

Sound::Sound() : label("[Undefined]") {}

Sound::Sound(const Sound &other)
    : sound(other.sound), sound_buffer(other.sound_buffer), label(other.label) {
  // The copied sf::Sound still points at the other entry's buffer.
  sound.setBuffer(sound_buffer);
}

Sound::~Sound() { sound.resetBuffer(); }

Sound &Sound::operator=(const Sound &other) {
  if (this == &other)
    return *this;
  sound = other.sound;
  sound_buffer = other.sound_buffer;
  // Assigning the sf::Sound bound it to the other entry's buffer; once
  // entries move, that buffer holds someone else's samples, or none.
  sound.setBuffer(sound_buffer);
  label = other.label;
  return *this;
}

int Sound::loadSound(std::string filename) {
  if (!sound_buffer.loadFromFile(filename))
    return -1;
  sound.setBuffer(sound_buffer);
  return 0;
}

void Sound::setLabel(std::string new_label) { label = new_label; }

std::string Sound::getLabel() const { return label; }

void Sound::play(bool loop) {
  LogManager::getInstance().writeLog(5, "Sound::play(): Playing sound.");
  // Looping is set first: a sound shorter than the time between the two
  // calls would otherwise end before it is told to loop.
  sound.setLoop(loop);
  sound.play();
}

void Sound::stop() { sound.stop(); }

void Sound::pause() { sound.pause(); }

sf::Sound Sound::getSound() const { return sound; }

const sf::SoundBuffer &Sound::getSoundBuffer() const { return sound_buffer; }

sf::SoundSource::Status Sound::getStatus() const { return sound.getStatus(); }

}  // namespace ov
