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
  /// The one game manager, made on first use.
  static GameManager &getInstance();
  /// Does nothing; shutDown() stops the engine.
  ~GameManager();

  /// Only step events ("ov-step"): objects register for them here.
  bool isValid(std::string event_type) const override;
  /// Hands the event to the active objects registered for its type, as Manager::onEvent(),
  /// and a step event also to the objects that registered for steps through
  /// Object::registerInterest() (the world keeps that list). Returns how many were handed it.
  int onEvent(const Event *p_event) const override;
  /// Starts the engine: reads the configuration, starts the log, starts recording or
  /// replaying when ORVANE_RECORD or ORVANE_REPLAY is set, then the display, input,
  /// network (with the `networking` setting), resource, world and path managers. Sets the
  /// world's boundary and view to the window's size in cells and seeds the random
  /// generator. 0, or -1 at the first manager that fails (the log says which). Starting it
  /// again only logs and returns 0.
  int startUp() override;
  /// Stops the managers in the reverse order (destroying every object in the world), ends
  /// the recording or gives the replay's verdict, and stops the log last.
  void shutDown() override;

  /// Runs the game loop until the game-over flag is set: each iteration shows the last
  /// picture, reads input, sends "ov-step", updates and draws the world, gives path
  /// searches the spare time and sleeps the rest of the frame. It clears the flag first
  /// and counts steps from 0.
  void run();

  ///@{
  /// The game-over flag: setting it ends run() after the current iteration. Closing the
  /// window sets it.
  void setGameOver(bool new_game_over = true);
  bool getGameOver() const;
  ///@}
  /// The target length of one loop iteration, in milliseconds (the `frame_time` setting).
  int getFrameTime() const;
  /// The number of iterations the current (or last) run() has completed.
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
