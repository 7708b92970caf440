#ifndef GRAVITY_FLIP_PLAYER_H
#define GRAVITY_FLIP_PLAYER_H

#include <string>

#include <orvane/core/Clock.h>
#include <orvane/events/Event.h>
#include <orvane/events/EventJoystick.h>
#include <orvane/events/EventKeyboard.h>
#include <orvane/geometry/Vector.h>
#include <orvane/world/Object.h>

// The charge display's label; the player's view events carry it as their tag.
const std::string CHARGE_TAG = "Anti-Gravity Charge: ";
// A full charge: this many steps of flipped gravity.
constexpr int MAX_ANTI_GRAVITY_CHARGE = 300;
// The labels of the deaths and play-time displays; the player's view events
// carry them as their tags.
const std::string DEATHS_TAG = "Deaths:";
const std::string TIME_TAG = "Time (s):";
// What the banner says while the game is paused.
const std::string PAUSED_TEXT = "PAUSED";
// The gamepad's start button (as numbered for the common pads), which pauses.
constexpr int PAUSE_BUTTON = 7;

// The character the user steers: A and D walk, W jumps off a wall, SPACE flips
// gravity. On a gamepad the left stick or the d-pad walks, button 0 jumps and
// buttons 1 and 2 flip gravity. P or Escape (or the pad's start button)
// pauses and resumes; R sends the player back to the start, as a spike does,
// and counts as a death. It does its own vertical physics and wall handling, in whole-cell
// approaches, rather than use the engine's velocity.
//
// Velocities are in cells per step: a step moves the player by them. The
// speeds below scale with the step's length in seconds (the step time), so
// that a slow frame moves the player further.
class Player : public ov::Object {
 public:
  // Cells walked per second of step time while A or D is held.
  static constexpr double WALK_CELLS_PER_SECOND = 30.0;
  // A jump's vertical velocity, in cells per step for each second of step
  // time (about 0.53 cells per 33 ms step); negative is up.
  static constexpr double JUMP_SPEED = -16.0;
  // Cells per step that falling gains per second of step time.
  static constexpr double GRAVITY = 1.0;
  // Falling (or rising, flipped) never goes faster than this, cells per step.
  static constexpr double MAX_FALL_CELLS_PER_STEP = 4.0;
  // Where the player starts, and where a spike or R sends it back (cells).
  static constexpr float SPAWN_X = 10;
  static constexpr float SPAWN_Y = 5;

  // Which way a walk goes, as a step along x in cells.
  enum class Direction { LEFT = -1, RIGHT = 1 };

  Player();

  int eventHandler(const ov::Event *p_e) override;
  // Draws the sprite at the nearest place on the pixel grid (the player moves
  // by fractions of a cell), and holds its animation still while paused.
  int draw() override;

  // Read-outs of the physics state, for the tests and tools.
  // GRAVITY, or -GRAVITY while flipped.
  double getGravity() const;
  bool isGravityFlipped() const;
  int getAntiGravityCharge() const;
  bool isOnGround() const;
  double getTimeStep() const;
  double getHorizontalVelocity() const;
  double getVerticalVelocity() const;
  bool getVictoryReached() const;
  bool isPaused() const;
  // Spikes met and restarts asked for.
  int getDeaths() const;
  // Seconds of play since the start, pauses left out.
  double getPlayTime() const;

  // Everything about the player that changes as it plays, so that a tool can
  // try a move and take it back (the level solver searches this way). Pausing
  // is left out: it puts up a banner in the world, which a state cannot hold.
  struct State {
    // The player's place. The world keeps it while the game runs: the
    // player's own copy of the state leaves this field alone, and getState()
    // fills it in.
    ov::Vector position;
    bool gravity_flipped = false;
    int anti_gravity_charge = MAX_ANTI_GRAVITY_CHARGE;
    bool on_ground = false;
    ov::Clock step_clock;
    double time_step = 0;  // Seconds the last step spanned.
    int horizontal_direction = 1;
    int vertical_direction = 1;
    double horizontal_velocity = 0;  // Cells, the last walk.
    double vertical_velocity = 0;    // Cells per step.
    bool victory_reached = false;
    float stick_x = 0;  // Last positions of the left stick and the d-pad, -100 ... 100.
    float pad_x = 0;
    bool walked_by_key = false;      // A held A or D walked since the last step.
    bool restart_requested = false;  // R was pressed; the next step sends the player back.
    int deaths = 0;
    double play_time = 0;  // Seconds.
  };
  State getState() const;
  // Puts the player back as it was; its place is set directly, as a respawn does.
  void setState(const State &state);

 private:
  void handleKeyboard(const ov::EventKeyboard *p_keyboard_event);
  void handleJoystick(const ov::EventJoystick *p_joystick_event);
  // -1, 0 or +1: where the stick or the d-pad (which wins) points.
  int gamepadDirection() const;
  void handleStep();
  void walk(Direction way);
  void jump();
  void flipGravity();
  void approachX(int towards, const ov::Object *p_other);
  void approachY(int towards, const ov::Object *p_other);
  void approach(bool along_x, int towards, const ov::Object *p_other);
  void scrollView() const;
  void updateCharge();
  void togglePause();
  void countDeath();
  void countTime();
  void reachVictory();
  void showFinalScore() const;

  State state;
  bool paused;
  ov::Object *p_pause_banner;  // Shown while paused; the world owns it.
};

#endif
