/*
 * Runs one worker thread that takes at most one job at a time, with every flag guarded by one
 * mutex and signalled on one condition variable. start() posts a job; work() claims it, clearing
 * posted and setting working while it runs the job; finish() either withdraws a job still
 * unclaimed or waits for working to clear. The destructor sets stopping and joins.
 */
#include "graphics/HelperThread.h"

#include <system_error>

namespace ov {

HelperThread::HelperThread() : posted(false), working(false), stopping(false) {
  try {
    thread = std::thread([this] { work(); });
  } catch (const std::system_error &) {
    // No thread to be had: the caller does all the work itself.
  }
}

HelperThread::~HelperThread() {
  if (!thread.joinable())
    return;
  {
    std::lock_guard<std::mutex> lock(mutex);
    stopping = true;
  }
  changed.notify_all();
  thread.join();
}

bool HelperThread::running() const { return thread.joinable(); }

void HelperThread::start(std::function<void()> new_job) {
  if (!running())
    return;
  {
    std::lock_guard<std::mutex> lock(mutex);
    job = std::move(new_job);
    posted = true;
  }
  changed.notify_all();
}

void HelperThread::awaitBegun() {
  std::unique_lock<std::mutex> lock(mutex);
  changed.wait(lock, [this] { return !posted; });
}

void HelperThread::finish() {
  std::unique_lock<std::mutex> lock(mutex);
  if (posted) {  // Not begun: the caller has done its work.
    posted = false;
    job = nullptr;
    return;
  }
  changed.wait(lock, [this] { return !working; });
}

void HelperThread::work() {
  std::unique_lock<std::mutex> lock(mutex);
  for (;;) {
    changed.wait(lock, [this] { return posted || stopping; });
    // A job posted before stopping is still run; the loop exits only when nothing waits.
    if (!posted)
      return;  // Stopping, with nothing handed over.
    std::function<void()> current = std::move(job);
    job = nullptr;
    // Clearing posted under the lock lets finish() tell a claimed job from one it may drop.
    posted = false;
    working = true;
    changed.notify_all();
    lock.unlock();
    current();
    lock.lock();
    working = false;
    changed.notify_all();
  }
}

}  // namespace ov
