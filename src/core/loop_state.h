#ifndef OV_CORE_LOOP_STATE_H
#define OV_CORE_LOOP_STATE_H

// What the modules below the game loop know of it. The game manager sits on
// top of the managers it drives, yet the log stamps lines with its step
// count, the input manager ends the game when the window closes, and the
// path manager paces itself by the frame time: so its flags and counters live
// here, and GameManager's getters and setters read and write these.

namespace ov {

namespace loop_state {

bool gameOver();
void setGameOver(bool game_over);
int stepCount();
void setStepCount(int step_count);
int frameTime();  // Milliseconds.
void setFrameTime(int frame_time);

}  // namespace loop_state
}  // namespace ov

#endif
