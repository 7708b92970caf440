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
const int MAX_ANTI_GRAVITY_CHARGE = 300;
// The labels of the deaths and play-time displays; the player's view events
// carry them as their tags.
const std::string DEATHS_TAG = "Deaths:";
const std::string TIME_TAG = "Time (s):";
// What the banner says while the game is paused.
const std::string PAUSED_TEXT = "PAUSED";
// The gamepad's start button (as numbered for the common pads), which pauses.
const int PAUSE_BUTTON = 7;

// The character the user steers: A and D walk, W jumps off a wall, SPACE flips
// gravity. On a gamepad the left stick or the d-pad walks, button 0 jumps and
// buttons 1 and 2 flip gravity. P or Escape (or the pad's start button)
// pauses and resumes; R sends the player back to the start, as a spike does,
// and counts as a death. It does its own vertical physics and wall handling, in whole-cell
// approaches, rather than use the engine's velocity.
class Player : public ov::Object {
 public:
  Player();

  int eventHandler(const ov::Event *p_e) override;
  // Draws the sprite at the nearest place on the pixel grid (the player moves
  // by fractions of a cell), and holds its animation still while paused.
  int draw() override;

  // Read-outs of the physics state, for the tests and tools.
  double getGravity() const;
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
  // try a move and take it back (the level solver searches this way).
  struct State {
    ov::Vector position;
    double gravity;
    int anti_gravity_charge;
    bool on_ground;
    ov::Clock step_clock;
    double time_step;
    int horizontal_direction;
    int vertical_direction;
    double horizontal_velocity;
    double vertical_velocity;
    bool victory_reached;
    float stick_x;
    float pad_x;
    bool walked_by_key;
    bool restart_requested;
    int deaths;
    double play_time;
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
  void moveHorizontally(ov::Keyboard::Key key);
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
  void showFinalScore() const;

  double horizontal_speed;
  double jump_speed;
  double gravity;
  double max_fall_speed;
  int anti_gravity_charge;
  bool on_ground;
  float spawn_x;
  float spawn_y;
  ov::Clock step_clock;
  double time_step;
  int horizontal_direction;
  int vertical_direction;
  double horizontal_velocity;
  double vertical_velocity;
  double normal_gravity;
  bool victory_reached;
  float stick_x;  // Last positions of the left stick and the d-pad, -100 ... 100.
  float pad_x;
  bool walked_by_key;  // A held A or D walked since the last step.
  bool paused;
  bool restart_requested;  // R was pressed; the next step sends the player back.
  int deaths;
  double play_time;
  ov::Object *p_pause_banner;  // Shown while paused; the world owns it.
};

#endif
