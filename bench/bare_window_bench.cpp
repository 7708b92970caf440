// The memory floor of a window like the game's: a bare SFML window of 960 x
// 1000 pixels drawing 80 x 50 coloured characters a frame with the game's
// font, and nothing of the engine. Its peak resident memory (peak_kb, read
// from VmHWM) is what the game's own peak is compared with. With audio:1 it
// also holds one sf::Sound, which opens the audio device as the resource
// manager's sound entries do: the cost of audio that nothing plays. Each runs
// in a process of its own for its peak to mean anything:
//   bench_bare_window_bench --benchmark_filter=audio:1
//
// Needs an X display (xvfb-run). Run from anywhere: the program moves to its
// own directory, where the build puts ov-font.ttf.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include <SFML/Audio.hpp>
#include <SFML/Graphics.hpp>

namespace {

long peakResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0)
      return std::stol(line.substr(6));
  return -1;
}

void BM_BareWindowDrawingText(benchmark::State &state) {
  sf::Font font;
  if (!font.loadFromFile("ov-font.ttf")) {
    state.SkipWithError("no ov-font.ttf");
    return;
  }
  std::unique_ptr<sf::Sound> p_sound;
  if (state.range(0) != 0)
    p_sound.reset(new sf::Sound);
  sf::RenderWindow window(sf::VideoMode(960, 1000), "bare");
  const int columns = 80, rows = 50;
  const float cell_w = 960.0f / columns, cell_h = 1000.0f / rows;
  sf::Text text;
  text.setFont(font);
  text.setStyle(sf::Text::Bold);
  text.setCharacterSize((unsigned)(cell_h * 1.35f));
  const sf::Color colours[] = {sf::Color::White, sf::Color::Yellow, sf::Color::Red,
                               sf::Color::Magenta};
  int frame = 0;
  for (auto _ : state) {
    window.clear();
    for (int y = 0; y < rows; y++)
      for (int x = 0; x < columns; x++) {
        text.setString(sf::String((char)('!' + (x + y + frame) % 90)));
        text.setFillColor(colours[(x + y) % 4]);
        text.setPosition(x * cell_w, y * cell_h);
        window.draw(text);
      }
    window.display();
    frame++;
  }
  state.counters["peak_kb"] = (double)peakResidentKb();
}
BENCHMARK(BM_BareWindowDrawingText)
    ->ArgName("audio")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(150);

}  // namespace

int main(int argc, char **argv) {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n > 0) {
    std::string dir(path, (size_t)n);
    if (chdir(dir.substr(0, dir.rfind('/')).c_str()) != 0)
      std::perror("chdir");
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
