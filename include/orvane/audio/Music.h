#ifndef OV_MUSIC_H
#define OV_MUSIC_H

#include <string>

#include <SFML/Audio/Music.hpp>

namespace ov {

// A piece of music streamed from its file while it plays, under a label.
// Not copyable: a stream cannot be copied, so music entries never move.
class Music {
 public:
  Music();

  // Opens the file for streaming; -1 when it cannot be read.
  int loadMusic(std::string filename);

  void setLabel(std::string new_label);
  std::string getLabel() const;

  void play(bool loop);
  void stop();
  void pause();

  // The stream inside this entry.
  sf::Music *getMusic();

 private:
  Music(const Music &) = delete;
  Music &operator=(const Music &) = delete;

  sf::Music music;
  std::string label;
};

}  // namespace ov

#endif
