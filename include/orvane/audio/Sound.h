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
  /// An empty entry: no label, no audio resources.
  Sound();
  /// A copy of the other entry's samples and label, with a buffer of its own.
  Sound(const Sound &other);
  /// Stops the sound and gives its audio resources back.
  ~Sound();

  /// Copies the other entry's sound, samples and label. The copy plays this
  /// entry's buffer, never the other's.
  Sound &operator=(const Sound &other);

  /// Reads the whole file (any format SFML's audio reads, such as WAV or OGG) into the
  /// buffer. 0, or -1 when it cannot be read. Without an audio device it only checks that
  /// the file can be read.
  int loadSound(std::string filename);
  ///@{
  /// The name the resource manager finds this sound by.
  void setLabel(std::string new_label);
  std::string getLabel() const;
  ///@}
  /// Plays the sound from the start (or resumes it when paused), over and over with loop.
  /// Does nothing when nothing is loaded or there is no audio device.
  void play(bool loop);
  /// Stops the sound; the next play() starts from the beginning.
  void stop();
  /// Pauses the sound; the next play() resumes it.
  void pause();

  /// A separate SFML sound, the caller's, playing this entry's buffer (a sound with no
  /// buffer when nothing is loaded); the entry must outlive it.
  sf::Sound getSound() const;
  /// The samples this entry plays, owned by the entry, or nullptr when it holds none.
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
