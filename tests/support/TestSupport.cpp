/*
 * Gives the suites their shared fixtures. LogCapture points the engine's log at a temporary file
 * and reads it back with the clock and step prefixes cut and counted repeats expanded. FakeTime
 * installs itself as the platform's time source for its lifetime, so the clock moves only by
 * sleeps and explicit advances. Recorder keeps what the engine hands an object, and StartedWorld
 * pairs a log capture with a started world manager. The last helpers read a window's pixels to
 * find painted cells, or start the game with no window.
 */
#include "TestSupport.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <SFML/Graphics.hpp>

#include <orvane/core/Config.h>
#include <orvane/core/LogManager.h>
#include <orvane/graphics/DisplayManager.h>
#include <orvane/graphics/utility.h>
#include <orvane/loop/GameManager.h>
#include <orvane/world/WorldManager.h>
#include "level.h"

namespace ovtest {

namespace {

// A file that cannot be opened gives no lines, as an empty one does.
std::vector<std::string> readLines(const std::string &file_name) {
  std::vector<std::string> lines;
  std::ifstream file(file_name);
  std::string line;
  while (std::getline(file, line))
    lines.push_back(line);
  return lines;
}

// "hh:mm:ss " then the step count in at least four columns and a blank.
std::string stripPrefixes(const std::string &line) {
  // Shorter lines, and lines without the clock's colons, are kept whole. For "12:34:56   -1 hello"
  // the scan starts at index 9, skips the two blanks and then "-1", stops on the blank at index
  // 13, and keeps "hello".
  if (line.size() < 14 || line[2] != ':' || line[5] != ':')
    return line;
  size_t pos = 9;
  while (pos < line.size() && line[pos] == ' ')
    pos++;
  while (pos < line.size() && (isdigit((unsigned char)line[pos]) || line[pos] == '-'))
    pos++;
  return pos < line.size() ? line.substr(pos + 1) : "";
}

}  // namespace

std::string commandOutput(const std::string &command) {
  std::string text;
  // A command that cannot be started gives an empty string; fgets reads at most 255 bytes a call,
  // so longer lines arrive in pieces and are joined.
  if (FILE *p_pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, p_pipe))
      text += buffer;
    pclose(p_pipe);
  }
  return text;
}

std::string writeTempFile(const std::string &text, const std::string &suffix) {
  std::string pattern = "/tmp/orvane-test-XXXXXX" + suffix;
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // mkstemps replaces the six X's and keeps the suffix at the end, and creates the file; it is
  // closed and opened again by name to write the text.
  int fd = mkstemps(name.data(), (int)suffix.size());
  if (fd < 0)
    return "";
  close(fd);
  std::ofstream file(name.data(), std::ios::binary);
  file << text;
  return name.data();
}

LogCapture::LogCapture(bool start_log_manager) {
  file_name = writeTempFile("", ".log");
  // The variable is set before the log manager is started here, so a start-up in this constructor
  // already finds it.
  setenv("ORVANE_LOG", file_name.c_str(), 1);
  ov::LogManager &log = ov::LogManager::getInstance();
  if (start_log_manager && !log.isStarted())
    log.startUp();
}

LogCapture::~LogCapture() { std::remove(file_name.c_str()); }

std::vector<std::string> LogCapture::rawLines() const {
  std::fflush(nullptr);
  return readLines(file_name);
}

// A line the log counted instead of repeating ("(last line repeated N more
// times)" under it) stands here as the N + 1 lines it means.
std::vector<std::string> LogCapture::lines() const {
  std::vector<std::string> messages;
  const std::string repeated = "(last line repeated ";
  for (const std::string &line : rawLines()) {
    std::string message = stripPrefixes(line);
    // After "x", the line "(last line repeated 3 more times)" adds three more copies, four in all;
    // a repeat note with no line before it is kept as a message.
    if (message.rfind(repeated, 0) == 0 && !messages.empty()) {
      int more = std::atoi(message.c_str() + repeated.size());
      messages.insert(messages.end(), (size_t)more, messages.back());
    } else {
      messages.push_back(message);
    }
  }
  return messages;
}

bool LogCapture::contains(const std::string &text) const { return count(text) > 0; }

int LogCapture::count(const std::string &text) const {
  int n = 0;
  // lines() reads the file again on each call, so a count sees everything logged so far.
  for (const std::string &line : lines())
    if (line.find(text) != std::string::npos)
      n++;
  return n;
}

std::string LogCapture::path() const { return file_name; }

void setConfig(const std::string &items) { ov::Config::getInstance().loadConfig(items); }

FakeTime::FakeTime(std::int64_t start_us) : now_us(start_us), overshoot_ms(0) {
  ov::platform::setTimeSource(this);
}

FakeTime::~FakeTime() { ov::platform::setTimeSource(nullptr); }

std::int64_t FakeTime::nowMicroseconds() { return now_us; }

void FakeTime::sleepMilliseconds(int ms) {
  sleep_requests.push_back(ms);
  // Every request is recorded, but only positive ones move the clock, by the request plus the
  // overshoot: with an overshoot of 2, a 10 ms sleep moves it 12000 microseconds.
  if (ms > 0)
    now_us += (std::int64_t)(ms + overshoot_ms) * 1000;
}

void FakeTime::advanceMilliseconds(int ms) { now_us += (std::int64_t)ms * 1000; }

void FakeTime::setOvershootMilliseconds(int ms) { overshoot_ms = ms; }

const std::vector<int> &FakeTime::sleeps() const { return sleep_requests; }

Recorder::Recorder() {}

Recorder::~Recorder() {
  if (p_destroyed)
    (*p_destroyed)++;
}

int Recorder::eventHandler(const ov::Event *p_event) {
  types.push_back(p_event->getType());
  if (auto p_collision = dynamic_cast<const ov::EventCollision *>(p_event))
    collisions.push_back(*p_collision);
  // The test's hook sees the event after it has been recorded, and the result is 1 whatever the
  // hook does.
  if (on_event)
    on_event(p_event);
  ov::Object::eventHandler(p_event);  // Path events still adopt their path.
  return 1;
}

int Recorder::draw() {
  draws++;
  if (on_draw)
    on_draw();
  return 0;
}

int Recorder::count(const std::string &event_type) const {
  int n = 0;
  for (const std::string &seen : types)
    if (seen == event_type)
      n++;
  return n;
}

// The log member is built before this body runs, so the world's start-up is already captured.
StartedWorld::StartedWorld() { ov::WorldManager::getInstance().startUp(); }

StartedWorld::~StartedWorld() {
  // A test may have shut the world down itself; it is not shut down twice.
  if (ov::WorldManager::getInstance().isStarted())
    ov::WorldManager::getInstance().shutDown();
}

sf::Image grabWindow() {
  sf::RenderWindow *p_window = ov::DisplayManager::getInstance().getWindow();
  sf::Texture texture;
  texture.create(p_window->getSize().x, p_window->getSize().y);
  texture.update(*p_window);
  return texture.copyToImage();
}

void newRedCellFrame() {
  ov::DisplayManager &display = ov::DisplayManager::getInstance();
  display.setBackgroundColor(ov::BLUE);
  display.swapBuffers();
  display.setBackgroundColor(ov::RED);
}

std::vector<float> paintedCells(const sf::Image &image, float y) {
  float cw = ov::charWidth(), ch = ov::charHeight();
  // The cell's second pixel row: above every ASCII glyph's ink.
  unsigned int row = (unsigned int)(y * ch + 1.5f);
  std::vector<float> cells;
  unsigned int width = image.getSize().x;
  for (unsigned int px = 0; px < width;) {
    if (image.getPixel(px, row) != sf::Color::Red) {
      px++;
      continue;
    }
    unsigned int start = px;
    while (px < width && image.getPixel(px, row) == sf::Color::Red)
      px++;
    // With 8-pixel cells, a red run from pixel 12 to 28 starts at 12 / 8 = 1.5 cells, rounded to
    // the half, and spans 16 / 8 = 2 cells: 1.5 and 2.5.
    float first = std::round(2 * (float)start / cw) / 2;
    int count = (int)std::lround((px - start) / cw);
    for (int i = 0; i < count; i++)
      cells.push_back(first + (float)i);
  }
  return cells;
}

void startGameWithoutWindow() {
  // The configuration file is moved off the tree and headless is set before the game manager
  // starts; each ASSERT leaves this function on failure.
  ASSERT_EQ(chdir(ORVANE_SOURCE_DIR), 0);
  setenv("ORVANE_CONFIG", "/nonexistent/ov-config.txt", 1);
  setConfig("headless:true,");
  ASSERT_EQ(ov::GameManager::getInstance().startUp(), 0);
  sizeWorld();
}

}  // namespace ovtest
