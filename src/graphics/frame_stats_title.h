#pragma once

#include <string>

#include <SFML/Graphics/RenderWindow.hpp>

namespace ov {

// Shows the frame statistics in the window's title, after the configured
// title: "<title> | 1.2 ms  draws 1  objects 3" (the loop's work for the
// frame without its sleep, the draw calls of the frame shown, the objects in
// the world). In the title they hide nothing of the game and cost the frame
// nothing to draw, so the screen measured is the screen without them. The
// title is changed at most twice a second, so that the figures can be read.
void showFrameStatsInTitle(sf::RenderWindow &window, const std::string &title,
                           long long work_microseconds, int draw_calls, int objects);

}  // namespace ov
