// For the demos' screenshots: saves what has been drawn into the window so far
// this frame, then ends the game. Call it from an object's draw(), so that the
// objects drawn before it are in the picture.
#ifndef OV_EXAMPLES_WINDOW_PICTURE_H
#define OV_EXAMPLES_WINDOW_PICTURE_H

#include <SFML/Graphics.hpp>
#include <cstdio>
#include <string>

#include <orvane/graphics/DisplayManager.h>
#include <orvane/loop/GameManager.h>

inline void savePictureAndEnd(const std::string &file, const char *program) {
  sf::RenderWindow *p_window = ov::DisplayManager::getInstance().getWindow();
  if (p_window) {
    sf::Texture texture;
    texture.create(p_window->getSize().x, p_window->getSize().y);
    texture.update(*p_window);
    if (texture.copyToImage().saveToFile(file))
      std::printf("%s: saved %s\n", program, file.c_str());
  }
  ov::GameManager::getInstance().setGameOver();
}

#endif
