/*
 * Runs the engine. startUp() reads the configuration, starts the log and then the world manager,
 * sizes the world's boundary and view to the window in characters, and seeds rand(). run() is the
 * fixed-rate loop: it sends a step event, updates and draws the world, then sleeps for the rest of
 * the frame. shutDown() ends the loop and stops the world and then the log. game_over is shared by
 * run(), setGameOver() and shutDown(), and startUp() must come before run().
 */
#include "GameManager.h"

#include <cstdlib>

#include "Clock.h"
#include "Config.h"
#include "EventStep.h"
#include "LogManager.h"
#include "WorldManager.h"
#include "platform.h"

namespace ov {

namespace {
const char *const STARS = "****************************************************";
const int TIMER_REFUSED = 97;  // The answer of a timer that cannot give 1 ms.
}  // namespace

GameManager::GameManager() : game_over(false), frame_time(0), step_count(0) {
  setType("GameManager");
}

GameManager::~GameManager() {}

GameManager &GameManager::getInstance() {
  static GameManager game_manager;
  return game_manager;
}

// Only step events can be registered for with this manager.
bool GameManager::isValid(std::string event_type) const { return event_type == STEP_EVENT; }

int GameManager::startUp() {
  LogManager &log = LogManager::getInstance();
  // A second call returns 0 without reloading the configuration or restarting anything.
  if (isStarted()) {
    log.writeLog("GameManager::startup(): Already started.");
    return 0;
  }
  Config &config = Config::getInstance();
  config.loadConfig("");

  if (log.startUp() != 0) {
    log.writeLog("Error starting log manager!");
    return -1;
  }
  log.writeLog(STARS);
  log.writeLog("** Orvane version %.2f **", ORVANE_VERSION);
  log.writeLog("** Game engine started **");
  log.writeLog(STARS);
  log.writeLog(1, "Log Manager started.");
  config.writeToLog();

  // frame_time is in milliseconds; run() multiplies it by 1000 to compare it with the clock's
  // microseconds.
  frame_time = config.getFrameTime();
  log.writeLog(5, "GameManager::startUp(): frame time is %d", frame_time);

  if (startManagers() != 0)
    return -1;

  // The world manager has started by now, so its boundary and view can be set: both become the
  // window's size in characters, for example 80 x 50 cells from the origin.
  WorldManager &world_manager = WorldManager::getInstance();
  Box window_box(Vector(0, 0), (float)config.getWindowHorizontalChars(),
                 (float)config.getWindowVerticalChars());
  world_manager.setBoundary(window_box);
  world_manager.setView(window_box);
  world_manager.setViewSlack(Vector(1.0f / 3.0f, 1.0f / 3.0f));

  seedRandom();

  if (platform::timeBeginPeriod(1) == TIMER_REFUSED)
    log.writeLog(1, "GameManager()::startUp(): Warning!  timeBeginPeriod() cannot accept 1 msec.");

  game_over = false;
  // Reached only when every earlier step has succeeded; a failed start returns -1 before this
  // line.
  Manager::startUp();
  log.writeLog(5, "GameManager::startUp(): successfully started.");
  return 0;
}

// Starts the managers in order; the first failure stops start-up.
int GameManager::startManagers() {
  LogManager &log = LogManager::getInstance();
  if (WorldManager::getInstance().startUp() != 0) {
    log.writeLog("Error starting world manager!");
    return -1;
  }
  log.writeLog(1, "World manager started.");
  return 0;
}

void GameManager::seedRandom() {
  int seed = Config::getInstance().getRandomSeed();
  // 0 seeds from the calendar time, so each run differs; -1 leaves rand() unseeded; any other
  // value is itself the seed, so runs repeat. For 0, the logged value is that time.
  if (seed == 0) {
    seed = (int)platform::secondsSinceEpoch();
    std::srand((unsigned int)seed);
  } else if (seed != -1) {
    std::srand((unsigned int)seed);
  }
  LogManager::getInstance().writeLog(10, "GameManager()::startUp(): seed is %d", seed);
}

void GameManager::run() {
  LogManager &log = LogManager::getInstance();
  WorldManager &world_manager = WorldManager::getInstance();
  Clock game_clock;
  int adjust_time = 0;
  log.writeLog(1, "GameManager::run(): starting game loop");

  game_over = false;
  step_count = 0;
  while (!game_over) {
    // delta() restarts the clock, so the split() calls below measure only this frame.
    game_clock.delta();

    EventStep step(step_count);
    onEvent(&step);

    world_manager.update();
    world_manager.draw();

    int loop_time = (int)game_clock.split();
    // All values are in microseconds. With frame_time 33, loop_time 5000 and adjust_time 1000,
    // this gives 33000 - 5000 - 1000 = 27000, a 27 ms sleep; if the sleep takes 28000, adjust_time
    // becomes 1000 for the next frame.
    int sleep_time = frame_time * 1000 - loop_time - adjust_time;
    if (sleep_time > 0) {
      int before = (int)game_clock.split();
      // The sleep is in whole milliseconds: the division drops any remainder below 1 ms.
      platform::sleepMilliseconds(sleep_time / 1000);
      int after = (int)game_clock.split();
      adjust_time = (after - before) - sleep_time;  // The sleep's overshoot.
      if (adjust_time < 0)
        adjust_time = 0;
    } else {
      // The first iteration, and one late only because of the last oversleep, are not news.
      if (adjust_time == 0 && frame_time > 0 && step_count > 0)
        log.writeLog("GameManager::run(): Can't keep up! frame_time %d ms, split %d ms", frame_time,
                     loop_time / 1000);
      // A late frame clears the correction, so the next frame is not shortened further.
      adjust_time = 0;
    }
    step_count++;
  }
  log.writeLog(1, "GameManager::run(): end of game loop");
}

void GameManager::shutDown() {
  LogManager &log = LogManager::getInstance();
  // Setting game_over first ends run()'s loop at its next test.
  game_over = true;
  if (platform::timeEndPeriod(1) == TIMER_REFUSED)
    log.writeLog(1, "GameManager()::shutDown(): Warning! timeEndPeriod() cannot accept 1 msec.");

  // The world stops before the log, so its shutdown can still be logged.
  WorldManager::getInstance().shutDown();
  log.writeLog(1, "World manager stopped");

  log.writeLog(STARS);
  log.writeLog("** Game engine stopped **");
  log.shutDown();
  Manager::shutDown();
}

void GameManager::setGameOver(bool new_game_over) { game_over = new_game_over; }
bool GameManager::getGameOver() const { return game_over; }
int GameManager::getFrameTime() const { return frame_time; }
int GameManager::getStepCount() const { return step_count; }

void doShutDown(int signal) {
  LogManager::getInstance().writeLog(1, "doShutDown(): Signal is %d.  Shutting down.", signal);
  GameManager::getInstance().shutDown();
  // The signal number becomes the process's exit status.
  std::exit(signal);
}

}  // namespace ov
