#ifndef OV_MUSIC_H
#define OV_MUSIC_H

#include <memory>
#include <string>

#include <SFML/Audio/Music.hpp>

namespace ov {

/// A piece of music streamed from its file while it plays, under a label.
/// Not copyable: a stream cannot be copied, so music entries never move.
/// The stream exists only once a file is opened, and never without an audio
/// device (the entry then keeps its label and plays nothing).
class Music {
 public:
  /// An empty entry: no label, no stream.
  Music();

  /// Opens the file (any format SFML's audio streams, such as OGG) for streaming. 0, or
  /// -1 when it cannot be read. Without an audio device it only checks that the file can
  /// be read.
  int loadMusic(std::string filename);
  ///@{
  /// The name the resource manager finds this music by.
  void setLabel(std::string new_label);
  std::string getLabel() const;
  ///@}
  /// Plays the music from the start (or resumes it when paused), over and over with loop.
  /// Does nothing before a file is opened.
  void play(bool loop);
  /// Stops the music; the next play() starts from the beginning.
  void stop();
  /// Pauses the music; the next play() resumes it.
  void pause();
  /// The stream inside this entry, or nullptr before a file is opened. The entry owns it.
  sf::Music *getMusic();

 private:
  Music(const Music &) = delete;
  Music &operator=(const Music &) = delete;

  std::unique_ptr<sf::Music> p_music;
  std::string label;
};

}  // namespace ov

#endif
