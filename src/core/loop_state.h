#ifndef OV_CORE_LOOP_STATE_H
#define OV_CORE_LOOP_STATE_H

// What the modules below the game loop know of it. The game manager sits on
// top of the managers it drives, yet the log stamps lines with its step
// count, the input manager ends the game when the window closes, and the
// path manager paces itself by the frame time: so its flags and counters live
// here, and GameManager's getters and setters read and write these.
//
// Two things only the loop's module can do are reached through hooks it
// installs when it is linked in: the manager that keeps step-event interests
// (objects register with it) and shutting the whole engine down. Until then
// there is no step-event manager (null) and shutting down does nothing.

namespace ov {

class Manager;

namespace loop_state {

bool gameOver();
void setGameOver(bool game_over);
int stepCount();
void setStepCount(int step_count);
int frameTime();  // Milliseconds.
void setFrameTime(int frame_time);

using StepManagerSource = Manager *(*)();
void setStepManagerSource(StepManagerSource source);
Manager *stepManager();

using ShutDownAction = void (*)();
void setShutDownAction(ShutDownAction action);
void shutDownEngine();

}  // namespace loop_state
}  // namespace ov

#endif
