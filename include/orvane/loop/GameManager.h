#ifndef OV_LOOP_GAME_MANAGER_H
#define OV_LOOP_GAME_MANAGER_H

#include <string>

#include <orvane/core/Manager.h>
#include <orvane/core/version.h>

namespace ov {

class Clock;

/// Starts and stops every other manager in a fixed order and runs the
/// fixed-rate game loop.
class GameManager : public Manager {
 public:
  static GameManager &getInstance();
  ~GameManager();

  bool isValid(std::string event_type) const override;  ///< Only step events.
  int startUp() override;
  void shutDown() override;

  /// Runs the game loop until the game-over flag is set.
  void run();

  void setGameOver(bool new_game_over = true);
  bool getGameOver() const;
  int getFrameTime() const;  ///< Milliseconds.
  int getStepCount() const;

 private:
  GameManager();
  GameManager(const GameManager &) = delete;
  void operator=(const GameManager &) = delete;

  int startManagers();
  void pollNetwork(const Clock &game_clock);
  void seedRandom();
};

/// Has the shape of a signal handler: shuts the engine down and exits with the
/// signal number. The engine installs no handler itself; a game may.
void doShutDown(int signal);

}  // namespace ov

#endif
