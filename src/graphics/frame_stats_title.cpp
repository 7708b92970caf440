/*
 * Appends frame figures to the configured title in the window caption; function-local statics hold
 * the time of the last change, so calls within half a second of it return early.
 */
#include "graphics/frame_stats_title.h"

#include <chrono>
#include <cstdio>

#include <orvane/core/utf8.h>

namespace ov {

void showFrameStatsInTitle(sf::RenderWindow &window, const std::string &title,
                           long long work_microseconds, int draw_calls, int objects) {
  using Clock = std::chrono::steady_clock;
  static Clock::time_point last_shown;
  static bool shown = false;
  Clock::time_point now = Clock::now();
  if (shown && now - last_shown < std::chrono::milliseconds(500))
    return;
  shown = true;
  last_shown = now;
  char figures[128];
  std::snprintf(figures, sizeof figures, " | %.1f ms  draws %d  objects %d",
                (double)work_microseconds / 1000.0, draw_calls, objects);
  // The title and figures reach the window as 32-bit code points from utf8ToCodePoints.
  std::u32string codes = utf8ToCodePoints(title + figures);
  window.setTitle(sf::String(std::basic_string<sf::Uint32>(codes.begin(), codes.end())));
}

}  // namespace ov
