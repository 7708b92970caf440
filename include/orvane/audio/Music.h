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
  Music();

  /// Opens the file for streaming; -1 when it cannot be read. Without an
  /// audio device only checks that the file can be read.
  int loadMusic(std::string filename);

  void setLabel(std::string new_label);
  std::string getLabel() const;

  void play(bool loop);
  void stop();
  void pause();

  /// The stream inside this entry, or nullptr before a file is opened.
  sf::Music *getMusic();

 private:
  Music(const Music &) = delete;
  Music &operator=(const Music &) = delete;

  std::unique_ptr<sf::Music> p_music;
  std::string label;
};

}  // namespace ov

#endif
