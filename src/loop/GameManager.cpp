#include <orvane/loop/GameManager.h>

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <orvane/core/Clock.h>
#include <orvane/core/Config.h>
#include <orvane/core/LogManager.h>
#include <orvane/events/EventStep.h>
#include <orvane/graphics/DisplayManager.h>
#include <orvane/input/InputManager.h>
#include <orvane/network/NetworkManager.h>
#include <orvane/resources/ResourceManager.h>
#include <orvane/world/PathManager.h>
#include <orvane/world/WorldManager.h>
#include "core/log_internal.h"
#include "core/loop_state.h"
#include "graphics/ScreenshotWriter.h"
#include "platform/platform.h"
#include "replay/Replay.h"
#include "world/step_interests.h"

namespace ov {

namespace {
const char *const STARS = "****************************************************";
const int TIMER_REFUSED = 97;  // The answer of a timer that cannot give 1 ms.

// The end of both signal handlers: the engine stopped in order, the process ended.
[[noreturn]] void shutDownAndExit(int signal) {
  GameManager::getInstance().shutDown();
  std::exit(signal);
}

// Of the lines written while start-up failed, the one that says why: the
// manager's own explanation rather than the library's, a warning only when
// there is nothing else, and never the closing "Error starting ..." line.
std::string failureReason(const std::vector<std::string> &lines) {
  if (lines.empty())
    return "";
  size_t last = lines.size() - 1;
  for (int pass = 0; pass < 3; pass++)
    for (size_t i = 0; i < last; i++) {
      bool library = lines[i].rfind("SFML: ", 0) == 0;
      bool warning = lines[i].find("Warning") != std::string::npos;
      if ((pass == 0 && !library && !warning) || (pass == 1 && !library) || pass == 2)
        return lines[i];
    }
  return "";
}

// Where the log went, as a user would open it.
std::string logFilePath() {
  const char *p_name = std::getenv("ORVANE_LOG");
  std::string name = p_name ? p_name : Config::getInstance().getLogfile();
  if (name.empty() || name[0] == '/')
    return name;
  char directory[4096];
  return getcwd(directory, sizeof directory) ? std::string(directory) + "/" + name : name;
}

// A failed start-up says so on the terminal, in one line: why, and where the
// log is. The log holds the rest.
int startUpFailed(bool log_open) {
  std::vector<std::string> lines = log_internal::notedLines();
  log_internal::noteUnlevelledLines(false);
  std::string reason = failureReason(lines);
  std::string error = lines.empty() ? "Error starting the engine!" : lines.back();
  std::string where = log_open ? "see " + logFilePath() : "no log file could be opened";
  std::fprintf(stderr, "%s: %s%s%s (%s)\n", program_invocation_short_name, error.c_str(),
               reason.empty() ? "" : " ", reason.c_str(), where.c_str());
  return -1;
}

}  // namespace

// The flags and counters start cleared in the loop state, which a module below
// may have set before the first call here (a window closed): they are not reset.
GameManager::GameManager() { setType("GameManager"); }

GameManager::~GameManager() {}

GameManager &GameManager::getInstance() {
  static GameManager game_manager;
  return game_manager;
}

bool GameManager::isValid(std::string event_type) const { return event_type == STEP_EVENT; }

int GameManager::onEvent(const Event *p_event) const {
  int count = Manager::onEvent(p_event);
  if (p_event->getType() == STEP_EVENT)
    count += stepInterests().onEvent(p_event);
  return count;
}

int GameManager::startUp() {
  LogManager &log = LogManager::getInstance();
  if (isStarted()) {
    log.writeLog("GameManager::startup(): Already started.");
    return 0;
  }
  Config &config = Config::getInstance();
  config.loadConfig("");

  log_internal::noteUnlevelledLines(true);  // For the terminal, should start-up fail.
  if (log.startUp() != 0) {
    log.writeLog("Error starting log manager!");
    return startUpFailed(false);
  }
  log.writeLog(STARS);
  log.writeLog("** Orvane version %.2f **", ORVANE_VERSION);
  log.writeLog("** Game engine started **");
  log.writeLog(STARS);
  log.writeLog(1, "Log Manager started.");
  log_internal::noteUnlevelledLines(true);   // Not the banner.
  if (Replay::getInstance().startUp() != 0)  // A replay brings its own settings.
    return startUpFailed(true);
  config.writeToLog();

  int frame_time = config.getFrameTime();
  loop_state::setFrameTime(frame_time);
  log.writeLog(5, "GameManager::startUp(): frame time is %d", frame_time);

  if (startManagers() != 0)
    return startUpFailed(true);
  log_internal::noteUnlevelledLines(false);

  WorldManager &world_manager = WorldManager::getInstance();
  DisplayManager &display_manager = DisplayManager::getInstance();
  Box window_box(Vector(0, 0), (float)display_manager.getHorizontalChars(),
                 (float)display_manager.getVerticalChars());
  world_manager.setBoundary(window_box);
  world_manager.setView(window_box);
  world_manager.setViewSlack(Vector(1.0f / 3.0f, 1.0f / 3.0f));

  seedRandom();

  if (platform::timeBeginPeriod(1) == TIMER_REFUSED)
    log.writeLog(1, "GameManager()::startUp(): Warning!  timeBeginPeriod() cannot accept 1 msec.");

  setGameOver(false);
  Manager::startUp();
  log.writeLog(5, "GameManager::startUp(): successfully started.");
  return 0;
}

namespace {

// Starts one manager, writing its success line or its error line.
bool startManager(Manager &manager, const char *error_line, const char *started_line) {
  LogManager &log = LogManager::getInstance();
  if (manager.startUp() != 0) {
    log.writeLog("%s", error_line);
    return false;
  }
  log.writeLog(1, "%s", started_line);
  return true;
}

void stopManager(Manager &manager, const char *stopped_line) {
  manager.shutDown();
  LogManager::getInstance().writeLog(1, "%s", stopped_line);
}

}  // namespace

// Starts the managers in order; the first failure stops start-up. The display
// comes first: the input manager reads its window.
int GameManager::startManagers() {
  if (!startManager(DisplayManager::getInstance(), "Error starting display manager!",
                    "Display manager started."))
    return -1;
  if (!startManager(InputManager::getInstance(), "Error starting input manager!",
                    "Input manager started."))
    return -1;
  if (Config::getInstance().getNetworking() &&
      !startManager(NetworkManager::getInstance(), "Error starting network manager!",
                    "Network manager started."))
    return -1;
  if (!startManager(ResourceManager::getInstance(), "Error starting resource manager!",
                    "Resource manager started."))
    return -1;
  if (!startManager(WorldManager::getInstance(), "Error starting world manager!",
                    "World manager started."))
    return -1;
  if (!startManager(PathManager::getInstance(), "Error starting path manager!",
                    "Path manager started."))
    return -1;
  return 0;
}

void GameManager::seedRandom() {
  int seed = Config::getInstance().getRandomSeed();
  if (seed == 0) {
    seed = (int)platform::secondsSinceEpoch();
    std::srand((unsigned int)seed);
  } else if (seed != -1) {
    std::srand((unsigned int)seed);
  }
  LogManager::getInstance().writeLog(10, "GameManager()::startUp(): seed is %d", seed);
  Replay::getInstance().noteSeed(seed);
}

void GameManager::run() {
  LogManager &log = LogManager::getInstance();
  WorldManager &world_manager = WorldManager::getInstance();
  DisplayManager &display_manager = DisplayManager::getInstance();
  Replay &replay = Replay::getInstance();
  Clock game_clock;
  std::int64_t adjust_time = 0;  // 64-bit: a long frame in microseconds overflows an int.
  const int frame_time = getFrameTime();
  log.writeLog(1, "GameManager::run(): starting game loop");

  setGameOver(false);
  int step_count = 0;
  loop_state::setStepCount(step_count);
  while (!getGameOver()) {
    replay.beginStep();
    game_clock.delta();
    display_manager.swapBuffers();  // Shows the last iteration's picture.
    InputManager::getInstance().getInput();
    if (!getGameOver())
      replay.deliverInputs();

    EventStep step(step_count);
    onEvent(&step);
    if (Config::getInstance().getNetworking())
      pollNetwork(game_clock);

    world_manager.update();
    world_manager.draw();
    replay.endStep();

    // Path finding gets most of what is left of the frame (nothing, or less, when late).
    std::int64_t left_time = (std::int64_t)frame_time * 1000 - game_clock.split() - adjust_time;
    int path_budget_ms = (int)(0.95f * (float)left_time / 1000.0f);
    PathManager::getInstance().cycle(path_budget_ms);

    std::int64_t loop_time = game_clock.split();
    display_manager.setFrameWorkTime(loop_time);  // Shown with the frame's statistics.
    std::int64_t sleep_time = (std::int64_t)frame_time * 1000 - loop_time - adjust_time;
    if (sleep_time > 0) {
      std::int64_t before = game_clock.split();
      platform::sleepMilliseconds((int)(sleep_time / 1000));
      std::int64_t after = game_clock.split();
      adjust_time = (after - before) - sleep_time;  // The sleep's overshoot.
      if (adjust_time < 0)
        adjust_time = 0;
    } else {
      // The first iteration, and one late only because of the last oversleep, are not news;
      // nor is a replay's lateness: its clock readings are the recorded run's, not this one's.
      if (adjust_time == 0 && frame_time > 0 && step_count > 0 && !replay.isReplaying())
        log.writeLog("GameManager::run(): Can't keep up! frame_time %d ms, split %d ms", frame_time,
                     (int)(loop_time / 1000));
      adjust_time = 0;
    }
    loop_state::setStepCount(++step_count);
  }
  log.writeLog(1, "GameManager::run(): end of game loop");
}

// Takes one waiting client, then turns whole messages into events, pass after
// pass, for at most a fifth of the frame; what is left waits for the next one.
void GameManager::pollNetwork(const Clock &game_clock) {
  NetworkManager &network_manager = NetworkManager::getInstance();
  if (network_manager.isServer())
    network_manager.accept();
  int network_budget = (int)(0.2f * (float)getFrameTime() * 1000.0f);
  int deadline = (int)game_clock.split() + network_budget;
  bool had_data;
  do {
    had_data = false;
    // The count is read each time round: a handler may close connections.
    for (int i = 0; i < network_manager.getNumConnections(); i++)
      if (network_manager.genDataEvents(i) > 0)
        had_data = true;
  } while (had_data && (int)game_clock.split() < deadline);
  if (had_data)  // Only the deadline ends the passes with data still coming.
    LogManager::getInstance().writeLog("GameManager::run(): Warning! Residual network data.");
}

void GameManager::shutDown() {
  LogManager &log = LogManager::getInstance();
  setGameOver(true);
  if (platform::timeEndPeriod(1) == TIMER_REFUSED)
    log.writeLog(1, "GameManager()::shutDown(): Warning! timeEndPeriod() cannot accept 1 msec.");

  ScreenshotWriter::getInstance()
      .finish();  // Shots still being written reach the disk and the log.
  stopManager(PathManager::getInstance(), "Path manager stopped");
  stopManager(WorldManager::getInstance(), "World manager stopped");
  stopManager(ResourceManager::getInstance(), "Resource manager stopped");
  if (Config::getInstance().getNetworking())
    stopManager(NetworkManager::getInstance(), "Network manager stopped");
  stopManager(InputManager::getInstance(), "Input manager stopped");
  stopManager(DisplayManager::getInstance(), "Display manager stopped");
  Replay::getInstance().shutDown();

  log_internal::forgetLastLine();  // The stars are written even right after the opening ones.
  log.writeLog(STARS);
  log.writeLog("** Game engine stopped **");
  log.shutDown();
  Manager::shutDown();
}

void GameManager::setGameOver(bool new_game_over) { loop_state::setGameOver(new_game_over); }
bool GameManager::getGameOver() const { return loop_state::gameOver(); }
int GameManager::getFrameTime() const { return loop_state::frameTime(); }
int GameManager::getStepCount() const { return loop_state::stepCount(); }

void doShutDown(int signal) {
  LogManager::getInstance().writeLog(1, "doShutDown(): Signal is %d.  Shutting down.", signal);
  shutDownAndExit(signal);
}

// Declared with the network manager, where games look for it; defined here,
// since it stops the whole engine the way doShutDown() does.
void cleanUp(int signal) {
  LogManager &log = LogManager::getInstance();
  log.writeLog("NetworkManager cleanUp(): Signal is %d. Shutting down.", signal);
  NetworkManager::getInstance().shutDown();
  log.writeLog("NetworkManager cleanUp(): Calling game manager shutdown.");
  shutDownAndExit(signal);
}

}  // namespace ov
