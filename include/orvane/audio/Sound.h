#ifndef OV_SOUND_H
#define OV_SOUND_H

#include <memory>
#include <string>

#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>

namespace ov {

/// A short sound effect held wholly in memory, under a label. The resource
/// manager keeps these by value in its sound table and copies them when an
/// entry is unloaded, so every copy plays its own buffer. An entry holds no
/// audio resource until a file is loaded into it, and none at all when there
/// is no audio device: then it keeps only its label and plays nothing.
class Sound {
 public:
  Sound();
  Sound(const Sound &other);
  ~Sound();

  /// Copies the other entry's sound, samples and label. The copy plays this
  /// entry's buffer, never the other's.
  Sound &operator=(const Sound &other);

  /// Reads the whole file into the buffer; -1 when it cannot be read. Without
  /// an audio device only checks that the file can be read.
  int loadSound(std::string filename);

  void setLabel(std::string new_label);
  std::string getLabel() const;

  void play(bool loop);
  void stop();
  void pause();

  /// A separate SFML sound playing this entry's buffer (none when nothing is loaded).
  sf::Sound getSound() const;
  /// The samples this entry plays, or nullptr when it holds none.
  const sf::SoundBuffer *getSoundBuffer() const;
  /// Whether this entry is playing, paused or stopped.
  sf::SoundSource::Status getStatus() const;

 private:
  void release();

  // Declared in this order so that the sound goes before its buffer.
  std::unique_ptr<sf::SoundBuffer> p_sound_buffer;
  std::unique_ptr<sf::Sound> p_sound;
  std::string label;
};

}  // namespace ov

#endif
