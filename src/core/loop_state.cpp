#include "core/loop_state.h"

#include <atomic>

namespace ov {
namespace loop_state {

namespace {
// Constant-initialized: set before any constructor of another file can run.
bool game_over = false;
// Atomic: the log manager stamps lines written on other threads with it.
std::atomic<int> step_count{0};
int frame_time = 0;
}  // namespace

bool gameOver() { return game_over; }
void setGameOver(bool new_game_over) { game_over = new_game_over; }
int stepCount() { return step_count.load(std::memory_order_relaxed); }
void setStepCount(int new_step_count) {
  step_count.store(new_step_count, std::memory_order_relaxed);
}
int frameTime() { return frame_time; }
void setFrameTime(int new_frame_time) { frame_time = new_frame_time; }

}  // namespace loop_state
}  // namespace ov
