#include <orvane/audio/Music.h>

#include <orvane/core/LogManager.h>

namespace ov {

Music::Music() : label("[Undefined]") {}

int Music::loadMusic(std::string filename) { return music.openFromFile(filename) ? 0 : -1; }

void Music::setLabel(std::string new_label) { label = new_label; }

std::string Music::getLabel() const { return label; }

void Music::play(bool loop) {
  LogManager::getInstance().writeLog(5, "Music::play(): Playing music.");
  // Looping is set first: the stream starts reading at once, and a piece
  // shorter than its first read would reach its end, and stop, unlooped.
  music.setLoop(loop);
  music.play();
}

void Music::stop() {
  LogManager::getInstance().writeLog(5, "Music::stop(): Stopping music.");
  music.stop();
}

void Music::pause() {
  LogManager::getInstance().writeLog(5, "Music::pause(): Pausing music.");
  music.pause();
}

sf::Music *Music::getMusic() { return &music; }

}  // namespace ov
